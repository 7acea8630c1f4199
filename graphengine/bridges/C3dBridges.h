/*
 * Declares three bridges in one line of inheritance, each rerouting the filters of the one before.
 * A caller passes the upstream chain to the inherited Connect overload, which stores it and runs
 * VerifyInput before building, and then asks for pins by output kind. The derived classes reuse
 * the protected mixer and tees but override creation, linking and release, so these must be
 * changed together.
 */
#pragma once

#include "graphengine/bridges/CBridgeFilters.h"
#include "mediadata/C3dInfo2.h"

// Forward declarations are enough because only pointers are held here; code that uses the returned
// wrappers needs their own headers.
class C3dMixerFilter;
class CDecoderFilter;
class CSmartTeeFilter;
class CSplitterFilter;

// Two cameras mixed to one stereo picture, previewed and recorded from a tee.
class C3dMixBridge : public CBridgeFilters {
public:
    explicit C3dMixBridge(CDirectShowGraph* graph);
    C3dMixBridge(const C3dMixBridge& other);
    C3dMixBridge& operator=(const C3dMixBridge& other);
    ~C3dMixBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;
    bool VerifyInput() override;

    // Reach a running mixer at once.
    void SetAnaglyphColor(EAnaglyphColor color);
    void SetAnaglyphFilter(EAnaglyphFilter filter);

    C3dMixerFilter* GetMixer() const { return mMixer; }
    CSmartTeeFilter* GetTee() const { return mTee; }

protected:
    // Owned by the bridge: made in each constructor and deleted in the destructor, so neither is
    // null in between and methods use them unchecked. A copy gets wrappers of its own.
    C3dMixerFilter* mMixer;
    CSmartTeeFilter* mTee;
};

// Each camera recorded from its own tee; the mixed picture only previewed.
class C3dPreviewBridge : public C3dMixBridge {
public:
    explicit C3dPreviewBridge(CDirectShowGraph* graph);
    C3dPreviewBridge(const C3dPreviewBridge& other);
    C3dPreviewBridge& operator=(const C3dPreviewBridge& other);
    ~C3dPreviewBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;

    CSmartTeeFilter* GetTee2() const { return mTee2; }

protected:
    CSmartTeeFilter* mTee2;
};

// Two DV camcorders: each raw stream recorded, their decoded pictures mixed for preview.
class CDv3dPreviewBridge : public C3dPreviewBridge {
public:
    explicit CDv3dPreviewBridge(CDirectShowGraph* graph);
    CDv3dPreviewBridge(const CDv3dPreviewBridge& other);
    CDv3dPreviewBridge& operator=(const CDv3dPreviewBridge& other);
    ~CDv3dPreviewBridge() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    int GetStreamPinCount() override;
    CFilterPin* GetStreamPin(int index) override;
    bool Connect() override;
    void Disconnect() override;
    using CBridgeFilters::Connect;
    // Asks for stream pins, where the inherited check asks for two processing video pins.
    bool VerifyInput() override;

    CSplitterFilter* GetSplitter() const { return mSplitter; }
    CSplitterFilter* GetSplitter2() const { return mSplitter2; }
    CDecoderFilter* GetDecoder() const { return mDecoder; }
    CDecoderFilter* GetDecoder2() const { return mDecoder2; }

protected:
    // The plain names belong to the first stream and those ending in 2 to the second: mSplitter
    // feeds mTee and then mDecoder, mSplitter2 feeds mTee2 and then mDecoder2.
    CSplitterFilter* mSplitter;
    CSplitterFilter* mSplitter2;
    CDecoderFilter* mDecoder;
    CDecoderFilter* mDecoder2;
};

// The platform's DV video decoder.
extern const GUID kDvVideoDecoderId;
