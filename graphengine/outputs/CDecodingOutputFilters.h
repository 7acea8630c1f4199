#pragma once

#include "graphengine/outputs/COutputFilters2.h"

class CAudioTransformChain;
class CVideoTransformChain;

// Decodes each accepted video and audio pin in a transform chain of its own
// and collects the subtitle pins; the base of the processing chains.
class CDecodingOutputFilters : public CNilOutputFilters2 {
public:
    explicit CDecodingOutputFilters(CDirectShowGraph* graph);
    // A copy carries the settings only.
    CDecodingOutputFilters(const CDecodingOutputFilters& other);
    CDecodingOutputFilters& operator=(const CDecodingOutputFilters& other);
    ~CDecodingOutputFilters() override;

    // The chains' filters leave the graph; the chains stay listed.
    void Disconnect() override;
    // Disconnect, then the chains and the subtitle pins go.
    void Release() override;
    // A pin whose chain fails is left out and answers false; the stage
    // connects while another pin succeeds.
    bool ConnectVideoPin(CFilterPin* pin, int index) override;
    bool ConnectAudioPin(CFilterPin* pin, int index) override;
    bool ConnectSubtitlePin(CFilterPin* pin, int index) override;

    virtual bool ConnectVideoChain(CVideoTransformChain* chain, int index);
    virtual bool ConnectVideoDecoder(CVideoTransformChain* chain);
    virtual bool ConnectAudioChain(CAudioTransformChain* chain);
    virtual bool ConnectAudioDecoder(CAudioTransformChain* chain);

    void SetWantsVideo(bool wants) { mWantsVideo = wants; }
    void SetWantsAudio(bool wants) { mWantsAudio = wants; }
    void SetWantsSubtitle(bool wants) { mWantsSubtitle = wants; }
    bool GetWantsVideo() const { return mWantsVideo; }
    bool GetWantsAudio() const { return mWantsAudio; }
    void SetPickVideo(bool pick, int index) {
        mPickVideo = pick;
        mPickedVideo = index;
    }
    void SetPickAudio(bool pick, int index) {
        mPickAudio = pick;
        mPickedAudio = index;
    }
    void SetPickSubtitle(bool pick, int index) {
        mPickSubtitle = pick;
        mPickedSubtitle = index;
    }

    // Null when subtitles are not wanted; the picked pin (or the first when
    // the index is beyond the list).
    CFilterPin* GetSubtitlePin();
    int GetVideoChainCount() const { return mVideoChains.GetItemCount(); }
    CVideoTransformChain* GetVideoChain(int index) const;
    int GetAudioChainCount() const { return mAudioChains.GetItemCount(); }
    CAudioTransformChain* GetAudioChain(int index) const;
    int GetSubtitleTrackCount() const { return mSubtitlePins.GetItemCount(); }

protected:
    // The chain that takes a pin; the stage owns it.
    virtual CVideoTransformChain* NewVideoChain(CFilterPin* pin);
    virtual CAudioTransformChain* NewAudioChain(CFilterPin* pin);

private:
    void CopySettings(const CDecodingOutputFilters& other);
    void ReleaseChains();

    bool mWantsVideo;
    bool mWantsAudio;
    bool mWantsSubtitle;
    bool mPickVideo;
    int mPickedVideo;
    bool mPickAudio;
    int mPickedAudio;
    bool mPickSubtitle;
    int mPickedSubtitle;
    CPointerList mVideoChains;
    CPointerList mAudioChains;
    CPointerList mSubtitlePins;
};

// Decodes each stream into an untimed renderer: proves a file can be decoded.
class CDecodingTestOutputFilters2 : public CDecodingOutputFilters {
public:
    explicit CDecodingTestOutputFilters2(CDirectShowGraph* graph);
    CDecodingTestOutputFilters2(const CDecodingTestOutputFilters2& other);
    CDecodingTestOutputFilters2& operator=(const CDecodingTestOutputFilters2& other);
    ~CDecodingTestOutputFilters2() override;

    void Disconnect() override;
    // Here a stream that cannot be decoded into the renderer fails its pin.
    bool ConnectVideoChain(CVideoTransformChain* chain, int index) override;
    bool ConnectAudioChain(CAudioTransformChain* chain) override;

    int GetTestRendererCount() const { return mTestRenderers.GetItemCount(); }

private:
    bool ConnectTestRenderer(CFilterPin* end);

    CPointerList mTestRenderers;
};
