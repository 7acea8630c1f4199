#pragma once

#include "graphengine/inputs/CInputFilters2.h"

// A stage between a job's input chain and its output stages: it takes the
// upstream chain's pins, may run them through filters of its own and offers
// the result by output stage, as an input chain would.
class CBridgeFilters : public CInputFilters2 {
public:
    explicit CBridgeFilters(CDirectShowGraph* graph);
    // A copy carries the graph, the error text and the upstream chain; each
    // bridge makes its own wrappers, so two never delete the same one.
    CBridgeFilters(const CBridgeFilters& other);
    CBridgeFilters& operator=(const CBridgeFilters& other);
    ~CBridgeFilters() override;

    bool CreateSelf() override;
    void Release() override;
    int GetTotalSubtitlePinCount() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    int GetStreamPinCount() override;
    CFilterPin* GetStreamPin(int index) override;
    CFilterPin* GetSubtitlePin(int index) override;
    bool Connect() override;
    void Disconnect() override;

    // Keeps the upstream chain (not owned); builds the bridge only when the
    // chain has the shape the bridge needs, else creates nothing.
    virtual bool Connect(CInputFilters2* upstream);
    virtual bool VerifyInput();

    CInputFilters2* GetUpstream() const { return mUpstream; }

protected:
    CInputFilters2* mUpstream;
};

// Adds no filter: the upstream's processing pins are offered to the render stage too.
class CPreviewBridge : public CBridgeFilters {
public:
    explicit CPreviewBridge(CDirectShowGraph* graph) : CBridgeFilters(graph) {}

    bool CreateSelf() override { return true; }
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override { return true; }
    using CBridgeFilters::Connect;
    bool VerifyInput() override;
};
