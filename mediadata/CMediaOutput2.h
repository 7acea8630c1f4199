/*
 * Gathers the output settings of a conversion in one persistent object built on COutputType2.
 * Simple choices sit behind setters with virtual validate and side effect hooks, while the
 * settings of the separate outputs live in member objects handed out by reference. The two track
 * switches depend on each other through their hooks, so the order of calls matters when both
 * change.
 */
#pragma once

#include "mediadata/COutputType2.h"
#include "mediadata/CSnapshotOutput.h"
#include "mediadata/CTrackOutput.h"
#include "mediadata/CVideoOutput2.h"
#include "mediadata/CWmOutput2.h"

// The complete output description of one conversion: the output type, which
// tracks are written, the TV standard and one of each track output. Video
// and audio are never both switched off through the setters.
class CMediaOutput2 : public COutputType2 {
public:
    using ETvType = CVideoOutput2::ETvType;
    enum : LONG {
        kMediaOutputType = 'mdo2',
        kMediaOutputWantsVideoChanged = 'mdo3',
        kMediaOutputWantsAudioChanged = 'mdo4',
        kMediaOutputTvTypeChanged = 'mdo5',
        kMediaOutputLoopChanged = 'mdo7'
    };
    // The tags are the keys under which values are stored, so a renamed tag no longer finds what
    // was saved under the old one. "tv" is also the property name that GetEnumText answers to.
    static constexpr const char* kMediaOutputWantsVideoTag = "wants video";
    static constexpr const char* kMediaOutputWantsAudioTag = "wants audio";
    static constexpr const char* kMediaOutputTvTypeTag = "tv";
    static constexpr const char* kMediaOutputVideoTag = "video";
    static constexpr const char* kMediaOutputAudioTag = "audio";
    static constexpr const char* kMediaOutputWmTag = "wm";
    static constexpr const char* kMediaOutputRealTag = "real";
    static constexpr const char* kMediaOutputSnapshotTag = "snap";
    static constexpr const char* kMediaOutputLoopTag = "loop";
    static constexpr const char* kVbrProfileMark = "VBR";

    CMediaOutput2();
    CMediaOutput2(const CMediaOutput2& other);
    CMediaOutput2& operator=(const CMediaOutput2& other);
    ~CMediaOutput2() override;

    LONG GetObjectType() const override { return kMediaOutputType; }
    bool IsInstanceOf(LONG type) const override;
    // "tv" gives the TV standards; other names as the output type.
    bool GetEnumText(const char* property, CEnumMap& map) override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Replaces the base class's reaction to a new splitter type with none; a subclass may add one.
    void SideEffectSplitterTypeChanged() override {}
    // RealMedia outputs with a variable-bit-rate profile.
    bool UseVbrExtension() override;

    // Reads the other switch: audio on lets the wish through, audio off forces true. Starting with
    // both on, false is accepted for video; a following false for audio is then turned into true
    // by ValidateWantsAudio.
    virtual bool ValidateWantsVideo(bool wants) { return mWantsAudio ? wants : true; }
    virtual void SideEffectWantsVideoChanged() {}
    virtual bool ValidateWantsAudio(bool wants) { return mWantsVideo ? wants : true; }
    virtual void SideEffectWantsAudioChanged() {}
    virtual ETvType ValidateTvType(ETvType tv) { return tv; }
    virtual void SideEffectTvTypeChanged() {}
    virtual bool ValidateLoop(bool loop) { return loop; }
    virtual void SideEffectLoopChanged() {}

    bool SetWantsVideo(bool wants);
    bool SetWantsAudio(bool wants);
    bool SetTvType(ETvType tv);
    bool SetLoop(bool loop);
    bool GetWantsVideo() const { return mWantsVideo; }
    bool GetWantsAudio() const { return mWantsAudio; }
    ETvType GetTvType() const { return mTvType; }
    bool GetLoop() const { return mLoop; }

    // Changes made through these references go straight to the part and do not pass the setters of
    // this class.
    CVideoOutput2& GetVideoOutput() { return mVideoOutput; }
    CAudioOutput2& GetAudioOutput() { return mAudioOutput; }
    CWmOutput2& GetWmOutput() { return mWmOutput; }
    CRealOutput& GetRealOutput() { return mRealOutput; }
    CSnapshotOutput& GetSnapshotOutput() { return mSnapshotOutput; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mWantsVideo;
    bool mWantsAudio;
    ETvType mTvType;
    CVideoOutput2 mVideoOutput;
    CAudioOutput2 mAudioOutput;
    CWmOutput2 mWmOutput;
    CRealOutput mRealOutput;
    CSnapshotOutput mSnapshotOutput;
    bool mLoop;
};
