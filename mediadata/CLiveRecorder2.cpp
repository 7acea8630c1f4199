/*
 * Persists live recording settings in two layers. CLiveRecorder2 keeps the audio switch and the
 * audio source; CScreenRecorder2 adds a screen source and runs the base part first when it copies,
 * saves or loads. Each layer registers its own meta class during static initialization, and
 * validating a screen recorder takes in its screen source.
 */
#include "mediadata/CLiveRecorder2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "mediadata/UMediaData.h"

CMetaClass CLiveRecorder2::sMetaClass;
bool CLiveRecorder2::sInitialized = CLiveRecorder2::Initialize();

bool CLiveRecorder2::Initialize() {
    return InitializeMetaClass<CLiveRecorder2>(sMetaClass, kLiveRecorderType);
}

// Sound is off until it is switched on or a load turns it on.
CLiveRecorder2::CLiveRecorder2() : mCaptureAudio(false) {}

CLiveRecorder2::CLiveRecorder2(const CLiveRecorder2& other)
    : CPersistObject(other), mCaptureAudio(other.mCaptureAudio), mAudioSource(other.mAudioSource) {}

CLiveRecorder2& CLiveRecorder2::operator=(const CLiveRecorder2& other) {
    CPersistObject::operator=(other);
    mCaptureAudio = other.mCaptureAudio;
    mAudioSource = other.mAudioSource;
    return *this;
}

CLiveRecorder2::~CLiveRecorder2() {}

bool CLiveRecorder2::IsInstanceOf(LONG type) const {
    return type == kLiveRecorderType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CLiveRecorder2::Clone() const { return ClonePersistObject(*this); }

bool CLiveRecorder2::SetCaptureAudio(bool on) {
    // The hook's answer goes to Change, so an override of ValidateCaptureAudio can refuse sound by
    // returning false for true.
    return UDataCommon::Change(*this, mCaptureAudio, ValidateCaptureAudio(on),
                               kLiveRecorderCaptureAudioChanged,
                               &CLiveRecorder2::SideEffectCaptureAudioChanged);
}

void CLiveRecorder2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kLiveRecorderCaptureAudioTag, mCaptureAudio);
    // Saved whatever mCaptureAudio says, so the chosen source is kept while sound is off.
    mAudioSource.Save(kLiveRecorderAudioSourceTag, storage);
}

void CLiveRecorder2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Writes the field without SetCaptureAudio, so the stored switch isn't put to
    // ValidateCaptureAudio.
    storage.Load(kLiveRecorderCaptureAudioTag, mCaptureAudio);
    mAudioSource.Load(kLiveRecorderAudioSourceTag, storage);
}

CMetaClass CScreenRecorder2::sMetaClass;
bool CScreenRecorder2::sInitialized = CScreenRecorder2::Initialize();

bool CScreenRecorder2::Initialize() {
    return InitializeMetaClass<CScreenRecorder2>(sMetaClass, kScreenRecorderType);
}

CScreenRecorder2::CScreenRecorder2() {}

CScreenRecorder2::CScreenRecorder2(const CScreenRecorder2& other)
    : CLiveRecorder2(other), mScreenSource(other.mScreenSource) {}

CScreenRecorder2& CScreenRecorder2::operator=(const CScreenRecorder2& other) {
    CLiveRecorder2::operator=(other);
    mScreenSource = other.mScreenSource;
    return *this;
}

CScreenRecorder2::~CScreenRecorder2() {}

bool CScreenRecorder2::IsInstanceOf(LONG type) const {
    // Answers for both layers: 'scr2' matches here, and 'lvr2' is passed up and matches in
    // CLiveRecorder2.
    return type == kScreenRecorderType || CLiveRecorder2::IsInstanceOf(type);
}

CPersistObject* CScreenRecorder2::Clone() const { return ClonePersistObject(*this); }

// Hands over the recorder and its screen source; the audio source isn't passed.
const char* CScreenRecorder2::Validate() { return UMediaData::ValidateWithMember(*this, mScreenSource); }

void CScreenRecorder2::SaveSelf(const char* key, CPersistStorage& storage) {
    CLiveRecorder2::SaveSelf(key, storage);
    mScreenSource.Save(kScreenRecorderScreenSourceTag, storage);
}

void CScreenRecorder2::LoadSelf(const char* key, CPersistStorage& storage) {
    CLiveRecorder2::LoadSelf(key, storage);
    mScreenSource.Load(kScreenRecorderScreenSourceTag, storage);
}
