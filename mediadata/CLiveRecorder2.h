/*
 * Declares the settings of a live recording and their screen variant. The base class pairs an
 * audio switch with an audio source that exists whether or not the switch is on; the derived class
 * adds a screen source and a check that includes it. The switch changes through SetCaptureAudio,
 * while the sources are changed through references.
 */
#pragma once

#include "mediadata/CCaptureSource2.h"
#include "mediadata/CScreenSource2.h"

// What every live recording has: whether it takes sound, and from where.
class CLiveRecorder2 : public CPersistObject {
public:
    // The first code identifies the class; the second goes to UDataCommon::Change when the audio
    // switch is set.
    enum : LONG { kLiveRecorderType = 'lvr2', kLiveRecorderCaptureAudioChanged = 'lvr3' };
    static constexpr const char* kLiveRecorderCaptureAudioTag = "capture audio";
    static constexpr const char* kLiveRecorderAudioSourceTag = "audio source";

    CLiveRecorder2();
    CLiveRecorder2(const CLiveRecorder2& other);
    CLiveRecorder2& operator=(const CLiveRecorder2& other);
    ~CLiveRecorder2() override;

    LONG GetObjectType() const override { return kLiveRecorderType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The value returned is the one SetCaptureAudio passes on, so an override that returns false
    // keeps that setter from turning sound on.
    virtual bool ValidateCaptureAudio(bool on) { return on; }
    virtual void SideEffectCaptureAudioChanged() {}

    bool SetCaptureAudio(bool on);
    bool GetCaptureAudio() const { return mCaptureAudio; }
    // Doesn't look at mCaptureAudio; a caller that needs to know whether sound is wanted must ask
    // GetCaptureAudio.
    CAudioSource2& GetAudioSource() { return mAudioSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mCaptureAudio;
    CAudioSource2 mAudioSource;
};

// A recording of the screen.
class CScreenRecorder2 : public CLiveRecorder2 {
public:
    enum : LONG { kScreenRecorderType = 'scr2' };
    // Written to the same storage as the base class's two tags, so the three texts must differ.
    static constexpr const char* kScreenRecorderScreenSourceTag = "screen source";

    CScreenRecorder2();
    CScreenRecorder2(const CScreenRecorder2& other);
    CScreenRecorder2& operator=(const CScreenRecorder2& other);
    ~CScreenRecorder2() override;

    LONG GetObjectType() const override { return kScreenRecorderType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    using CLiveRecorder2::Validate;
    // The recorder's own check, then its screen source's, each announcing a failure.
    virtual const char* Validate();

    CScreenSource2& GetScreenSource() { return mScreenSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CScreenSource2 mScreenSource;
};
