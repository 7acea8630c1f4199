#pragma once

#include "basicutils/framework/CPointerList.h"
#include "graphengine/codecs/EOutputType.h"

#include <afx.h>

class CDirectShowGraph;
class CFilterPin;
class CInputFilters2;

// The last stage of a job's graph for one output kind: it terminates the pins
// that the input side offers for that kind. The error text keeps the first
// failure.
class COutputFilters2 {
public:
    explicit COutputFilters2(CDirectShowGraph* graph);
    // A copy carries the kind and the graph, never live filters.
    COutputFilters2(const COutputFilters2& other);
    COutputFilters2& operator=(const COutputFilters2& other);
    virtual ~COutputFilters2();

    virtual bool Connect(CInputFilters2* input);
    virtual void Disconnect();
    virtual void Release();
    virtual void Snap(unsigned short width, unsigned short height);
    virtual void Snap();
    virtual CString GetStatus();

    void SetOutputType(EOutputType kind) { mOutputType = kind; }
    EOutputType GetOutputType() const { return mOutputType; }
    CDirectShowGraph* GetGraph() const { return mGraph; }
    CString& GetErrorText() { return mErrorText; }
    void SetErrorText(const char* text);
    void ResetErrorText() { mErrorText.Empty(); }

protected:
    EOutputType mOutputType;
    CDirectShowGraph* mGraph;
    CString mErrorText;
};

// Ends every pin in an untimed null renderer; the nil and streaming stages,
// and the base of the other chains, which override the pin calls.
class CNilOutputFilters2 : public COutputFilters2 {
public:
    explicit CNilOutputFilters2(CDirectShowGraph* graph);
    CNilOutputFilters2(const CNilOutputFilters2& other);
    CNilOutputFilters2& operator=(const CNilOutputFilters2& other);
    ~CNilOutputFilters2() override;

    // The streaming stage takes the stream pins only; every other stage the
    // subtitle pins, then the video and audio pins of its kind. True when at
    // least one video, audio or stream pin was taken.
    bool Connect(CInputFilters2* input) override;
    void Disconnect() override;

    virtual bool ConnectVideoPin(CFilterPin* pin, int index);
    virtual bool ConnectAudioPin(CFilterPin* pin, int index);
    virtual bool ConnectSubtitlePin(CFilterPin* pin, int index);
    virtual bool ConnectStreamPin(CFilterPin* pin, int index);
    virtual bool ConnectNilRenderer(CFilterPin* pin);

    int GetNilRendererCount() const { return mNilRenderers.GetItemCount(); }

private:
    CPointerList mNilRenderers;
};
