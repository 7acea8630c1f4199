#pragma once

#include "graphengine/codecs/EOutputType.h"

#include <afx.h>

class CDirectShowGraph;
class CFilterPin;

// The first stage of a job's graph: puts its source filters into the graph,
// connects them and offers their output pins by output stage. The error text
// keeps the first, innermost failure since the last success.
class CInputFilters2 {
public:
    explicit CInputFilters2(CDirectShowGraph* graph);
    // A copy carries the graph and the settings, never live filters.
    CInputFilters2(const CInputFilters2& other);
    CInputFilters2& operator=(const CInputFilters2& other);
    virtual ~CInputFilters2();

    virtual void SetFilePath(const char* path);
    virtual bool CreateAndConnect();
    virtual bool Create();
    virtual bool Prepare();
    virtual bool CreateSelf();
    virtual void Release();
    // The render, processing and nil stages; the streaming stage is not counted.
    virtual int GetTotalVideoPinCount();
    virtual int GetTotalAudioPinCount();
    virtual int GetTotalSubtitlePinCount();
    virtual int GetTotalStreamPinCount();
    virtual int GetVideoPinCount(EOutputType kind);
    virtual CFilterPin* GetVideoPin(EOutputType kind, int index);
    virtual int GetAudioPinCount(EOutputType kind);
    virtual CFilterPin* GetAudioPin(EOutputType kind, int index);
    virtual int GetStreamPinCount();
    virtual CFilterPin* GetStreamPin(int index);
    virtual CFilterPin* GetSubtitlePin(int index);
    virtual bool Connect();
    virtual void Disconnect();

    // Stored only while no text is kept.
    void SetErrorText(const char* text);
    CString& GetErrorText() { return mErrorText; }
    void ResetErrorText() { mErrorText.Empty(); }

    CDirectShowGraph* GetGraph() const { return mGraph; }

protected:
    CDirectShowGraph* mGraph;
    CString mErrorText;
};
