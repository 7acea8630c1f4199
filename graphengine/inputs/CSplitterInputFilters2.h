#pragma once

#include "graphengine/inputs/CInputFilters2.h"

#include <windows.h>

class CFilterData;
class CSourceFilter;
class CSplitterFilter;

// A source filter given by class id with up to four splitters, chained one
// behind the other (at most two) or in parallel on the source's stream pins.
// With no ids it discovers a working combination through the file-type
// registry; the ids then describe that combination.
class CSplitterInputFilters2 : public CInputFilters2 {
public:
    enum { kMaxSplitters = 4 };

    explicit CSplitterInputFilters2(CDirectShowGraph* graph);
    // A copy carries the ids and the chain flag, never live filters.
    CSplitterInputFilters2(const CSplitterInputFilters2& other);
    CSplitterInputFilters2& operator=(const CSplitterInputFilters2& other);
    ~CSplitterInputFilters2() override;

    bool CreateAndConnect() override;
    bool CreateSelf() override;
    void Release() override;
    int GetTotalSubtitlePinCount() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    CFilterPin* GetSubtitlePin(int index) override;
    // Every splitter is connected; one that fails makes the whole fail.
    bool Connect() override;
    void Disconnect() override;

    virtual bool CreateInput();
    virtual bool CreateSplitter(int index);
    virtual void ReleaseSplitter(int index);
    virtual bool ConnectSplitter(int index);
    virtual void DisconnectSplitter(int index);
    virtual bool DynamicConnectInput() = 0;
    virtual bool DynamicConnectFileSource(CFilterData* source);
    virtual bool DynamicConnectSplitter(CFilterData* source);
    virtual bool DynamicConnectStreamSplitter(CFilterData* source, int index);
    virtual bool DynamicConnectSingleSplitter(int index, CFilterData* entry);
    virtual bool DynamicConnectSplitter1(CFilterData* entry);
    virtual bool DynamicConnectSplitter2(CFilterData* entry);

    void SetInputId(GUID id) { mInputId = id; }
    GUID& GetInputId() { return mInputId; }
    // Indexes above 3 are ignored (set) or give the null id (get).
    void SetSplitterId(GUID id, int index);
    GUID GetSplitterId(int index) const;
    void SetChainSplitter(bool chain) { mChainSplitter = chain; }
    bool GetChainSplitter() const { return mChainSplitter; }

    CSourceFilter* GetInputFilter() const { return mInputFilter; }
    CSplitterFilter* GetSplitterFilter(int index) const;

protected:
    // The id of a splitter whose attempt failed does not describe the chain.
    void ClearIds();
    void DeleteInputFilter();
    // Whether the discovery may keep the splitter: it offers sound or
    // pictures, and no stream it cannot type unless untyped ones are taken.
    bool Delivers(CSplitterFilter* splitter);
    // The filter whose pins the chain offers in the chained layout.
    CSplitterFilter* LastChainedSplitter() const;

    GUID mInputId;
    CSourceFilter* mInputFilter;
    GUID mSplitterIds[kMaxSplitters];
    CSplitterFilter* mSplitters[kMaxSplitters];
    bool mChainSplitter;
    // Set for the last pass of a search that found no chain delivering every
    // stream: what the file still gives is then better than nothing.
    bool mTakeUntyped;
};
