/*
 * Carries the output settings of a conversion through change, copy, save and load. Each setter
 * passes the wanted value through its validate hook and hands the result, the field, a message
 * code and a side effect hook to UDataCommon::Change. Saving and loading run the base class first
 * and then use the same keys, with the five part outputs stored as nested objects under keys of
 * their own.
 */
#include "mediadata/CMediaOutput2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

#include <cstring>

CMetaClass CMediaOutput2::sMetaClass;
bool CMediaOutput2::sInitialized = CMediaOutput2::Initialize();

bool CMediaOutput2::Initialize() { return InitializeMetaClass<CMediaOutput2>(sMetaClass, kMediaOutputType); }

CMediaOutput2::CMediaOutput2()
    : mWantsVideo(true), mWantsAudio(true), mTvType(CVideoOutput2::kTvNone), mLoop(false) {}

// The base must be named here, or it would be default constructed and the copy would lose its
// output type. A new field needs a line here and in operator=, SaveSelf and LoadSelf.
CMediaOutput2::CMediaOutput2(const CMediaOutput2& other)
    : COutputType2(other), mWantsVideo(other.mWantsVideo), mWantsAudio(other.mWantsAudio),
      mTvType(other.mTvType), mVideoOutput(other.mVideoOutput), mAudioOutput(other.mAudioOutput),
      mWmOutput(other.mWmOutput), mRealOutput(other.mRealOutput), mSnapshotOutput(other.mSnapshotOutput),
      mLoop(other.mLoop) {}

CMediaOutput2& CMediaOutput2::operator=(const CMediaOutput2& other) {
    COutputType2::operator=(other);
    mWantsVideo = other.mWantsVideo;
    mWantsAudio = other.mWantsAudio;
    mTvType = other.mTvType;
    mVideoOutput = other.mVideoOutput;
    mAudioOutput = other.mAudioOutput;
    mWmOutput = other.mWmOutput;
    mRealOutput = other.mRealOutput;
    mSnapshotOutput = other.mSnapshotOutput;
    mLoop = other.mLoop;
    return *this;
}

CMediaOutput2::~CMediaOutput2() {}

bool CMediaOutput2::IsInstanceOf(LONG type) const {
    return type == kMediaOutputType || COutputType2::IsInstanceOf(type);
}

CPersistObject* CMediaOutput2::Clone() const { return ClonePersistObject(*this); }

bool CMediaOutput2::GetEnumText(const char* property, CEnumMap& map) {
    // A null name skips strcmp, which needs a real string, and goes on to the base class.
    if (property && std::strcmp(property, kMediaOutputTvTypeTag) == 0) {
        map.Add(CVideoOutput2::kTvNone, "-");
        map.Add(CVideoOutput2::kTvNtsc, "NTSC");
        map.Add(CVideoOutput2::kTvPal, "PAL");
        return true;
    }
    return COutputType2::GetEnumText(property, map);
}

bool CMediaOutput2::UseVbrExtension() {
    // The mark may stand anywhere in the profile, but case counts: "Audio VBR 5" matches, "vbr"
    // does not. The splitter type is tested first, so a VBR profile left in mRealOutput has no
    // effect on other types.
    return GetSplitterType() == kSplitterRealMedia &&
           std::strstr(static_cast<LPCSTR>(mRealOutput.GetProfile()), kVbrProfileMark) != nullptr;
}

bool CMediaOutput2::SetWantsVideo(bool wants) {
    // With audio off, a request for false reaches Change as true. To go from video only to audio
    // only, call SetWantsAudio(true) first and then SetWantsVideo(false).
    return UDataCommon::Change(*this, mWantsVideo, ValidateWantsVideo(wants), kMediaOutputWantsVideoChanged,
                               &CMediaOutput2::SideEffectWantsVideoChanged);
}

bool CMediaOutput2::SetWantsAudio(bool wants) {
    return UDataCommon::Change(*this, mWantsAudio, ValidateWantsAudio(wants), kMediaOutputWantsAudioChanged,
                               &CMediaOutput2::SideEffectWantsAudioChanged);
}

bool CMediaOutput2::SetTvType(ETvType tv) {
    return UDataCommon::Change(*this, mTvType, ValidateTvType(tv), kMediaOutputTvTypeChanged,
                               &CMediaOutput2::SideEffectTvTypeChanged);
}

bool CMediaOutput2::SetLoop(bool loop) {
    return UDataCommon::Change(*this, mLoop, ValidateLoop(loop), kMediaOutputLoopChanged,
                               &CMediaOutput2::SideEffectLoopChanged);
}

void CMediaOutput2::SaveSelf(const char* key, CPersistStorage& storage) {
    COutputType2::SaveSelf(key, storage);
    storage.Save(kMediaOutputWantsVideoTag, mWantsVideo);
    storage.Save(kMediaOutputWantsAudioTag, mWantsAudio);
    storage.Save(kMediaOutputTvTypeTag, static_cast<LONG>(mTvType));
    mVideoOutput.Save(kMediaOutputVideoTag, storage);
    mAudioOutput.Save(kMediaOutputAudioTag, storage);
    mWmOutput.Save(kMediaOutputWmTag, storage);
    mRealOutput.Save(kMediaOutputRealTag, storage);
    mSnapshotOutput.Save(kMediaOutputSnapshotTag, storage);
    storage.Save(kMediaOutputLoopTag, mLoop);
}

void CMediaOutput2::LoadSelf(const char* key, CPersistStorage& storage) {
    COutputType2::LoadSelf(key, storage);
    // Fields are filled directly, so the validate and side effect hooks of the setters do not run
    // during a load.
    storage.Load(kMediaOutputWantsVideoTag, mWantsVideo);
    storage.Load(kMediaOutputWantsAudioTag, mWantsAudio);
    // Starts from the current standard, so mTvType keeps it if Load leaves tv untouched. The LONG
    // matches the form SaveSelf writes.
    LONG tv = mTvType;
    storage.Load(kMediaOutputTvTypeTag, tv);
    mTvType = static_cast<ETvType>(tv);
    mVideoOutput.Load(kMediaOutputVideoTag, storage);
    mAudioOutput.Load(kMediaOutputAudioTag, storage);
    mWmOutput.Load(kMediaOutputWmTag, storage);
    mRealOutput.Load(kMediaOutputRealTag, storage);
    mSnapshotOutput.Load(kMediaOutputSnapshotTag, storage);
    storage.Load(kMediaOutputLoopTag, mLoop);
}
