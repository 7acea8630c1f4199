#pragma once

#include "graphengine/bridges/CBridgeFilters.h"

class CSmartTeeFilter;
class CSplitterFilter;

// A raw DV stream split into its video and audio for the render stage.
class CDvBridge : public CBridgeFilters {
public:
    explicit CDvBridge(CDirectShowGraph* graph);
    CDvBridge(const CDvBridge& other);
    CDvBridge& operator=(const CDvBridge& other);
    ~CDvBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;
    bool VerifyInput() override;

    CSplitterFilter* GetSplitter() const { return mSplitter; }

protected:
    CSplitterFilter* mSplitter;
};

// The DV stream recorded from a Smart Tee's capture pin and previewed from its preview pin.
class CDvCaptureBridge : public CDvBridge {
public:
    explicit CDvCaptureBridge(CDirectShowGraph* graph);
    CDvCaptureBridge(const CDvCaptureBridge& other);
    CDvCaptureBridge& operator=(const CDvCaptureBridge& other);
    ~CDvCaptureBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetStreamPinCount() override;
    CFilterPin* GetStreamPin(int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;

    CSmartTeeFilter* GetTee() const { return mTee; }

protected:
    CSmartTeeFilter* mTee;
};

// Both sides of the tee split: the preview side for rendering, the capture
// side as processing video and audio.
class CDvAviBridge : public CDvCaptureBridge {
public:
    explicit CDvAviBridge(CDirectShowGraph* graph);
    CDvAviBridge(const CDvAviBridge& other);
    CDvAviBridge& operator=(const CDvAviBridge& other);
    ~CDvAviBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    int GetStreamPinCount() override { return 0; }
    CFilterPin* GetStreamPin(int) override { return nullptr; }
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;

    CSplitterFilter* GetSplitter2() const { return mSplitter2; }

protected:
    CSplitterFilter* mSplitter2;
};

// The platform's DV splitter.
extern const GUID kDvSplitterId;
