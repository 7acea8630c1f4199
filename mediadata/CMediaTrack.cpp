/*
 * Implements the common part of a track and its audio and subtitle kinds. A track's own values are
 * set through methods that validate them and pass them to UDataCommon::Change with a message code
 * and a side effect hook. Save, load and copy work from the base outward: the audio kind calls the
 * CMediaTrack version and then deals with its format, while the subtitle kind has no fields and
 * inherits the storing unchanged.
 */
#include "mediadata/CMediaTrack.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CMediaTrack::sMetaClass;
bool CMediaTrack::sInitialized = CMediaTrack::Initialize();

bool CMediaTrack::Initialize() { return InitializeMetaClass<CMediaTrack>(sMetaClass, kMediaTrackType); }

// The empty brackets zero the three GUIDs. Without them they would hold leftover bytes, and
// IsDecoded, which compares mDecoder with a zero GUID, could report a decoder that was never set.
CMediaTrack::CMediaTrack() : mSubtype(), mFourcc(0), mUncompressed(false), mDecoder(), mDecoder2() {}

CMediaTrack::CMediaTrack(const CMediaTrack& other)
    : CPersistObject(other), mSubtype(other.mSubtype), mFourcc(other.mFourcc),
      mUncompressed(other.mUncompressed), mDecoder(other.mDecoder), mDecoder2(other.mDecoder2) {}

CMediaTrack& CMediaTrack::operator=(const CMediaTrack& other) {
    CPersistObject::operator=(other);
    mSubtype = other.mSubtype;
    mFourcc = other.mFourcc;
    mUncompressed = other.mUncompressed;
    mDecoder = other.mDecoder;
    mDecoder2 = other.mDecoder2;
    return *this;
}

CMediaTrack::~CMediaTrack() {}

bool CMediaTrack::IsInstanceOf(LONG type) const {
    return type == kMediaTrackType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMediaTrack::Clone() const { return ClonePersistObject(*this); }

bool CMediaTrack::SetSubtype(const GUID& subtype) {
    // ValidateSubtype returns its GUID by value, so Change is given a copy and not the caller's
    // own object.
    return UDataCommon::Change(*this, mSubtype, ValidateSubtype(subtype), kMediaTrackSubtypeChanged,
                               &CMediaTrack::SideEffectSubtypeChanged);
}

bool CMediaTrack::SetFourcc(ULONG fourcc) {
    return UDataCommon::Change(*this, mFourcc, ValidateFourcc(fourcc), kMediaTrackFourccChanged,
                               &CMediaTrack::SideEffectFourccChanged);
}

bool CMediaTrack::SetUncompressed(bool uncompressed) {
    return UDataCommon::Change(*this, mUncompressed, ValidateUncompressed(uncompressed),
                               kMediaTrackUncompressedChanged, &CMediaTrack::SideEffectUncompressedChanged);
}

bool CMediaTrack::SetDecoder(const GUID& decoder) {
    return UDataCommon::Change(*this, mDecoder, ValidateDecoder(decoder), kMediaTrackDecoderChanged,
                               &CMediaTrack::SideEffectDecoderChanged);
}

bool CMediaTrack::SetDecoder2(const GUID& decoder) {
    return UDataCommon::Change(*this, mDecoder2, ValidateDecoder2(decoder), kMediaTrackDecoder2Changed,
                               &CMediaTrack::SideEffectDecoder2Changed);
}

// mDecoder2 is not looked at: a compressed track with only the second decoder set counts as not
// decoded. An uncompressed one counts as decoded whatever its decoders are.
bool CMediaTrack::IsDecoded() const { return mUncompressed || mDecoder != GUID(); }

void CMediaTrack::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kMediaTrackSubtypeTag, mSubtype);
    storage.Save(kMediaTrackFourccTag, mFourcc);
    storage.Save(kMediaTrackUncompressedTag, mUncompressed);
    storage.Save(kMediaTrackDecoderTag, mDecoder);
    storage.Save(kMediaTrackDecoder2Tag, mDecoder2);
}

void CMediaTrack::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Values go directly into the fields and no hooks run. The tags must match those in SaveSelf.
    storage.Load(kMediaTrackSubtypeTag, mSubtype);
    storage.Load(kMediaTrackFourccTag, mFourcc);
    storage.Load(kMediaTrackUncompressedTag, mUncompressed);
    storage.Load(kMediaTrackDecoderTag, mDecoder);
    storage.Load(kMediaTrackDecoder2Tag, mDecoder2);
}

CMetaClass CAudioTrack::sMetaClass;
bool CAudioTrack::sInitialized = CAudioTrack::Initialize();

bool CAudioTrack::Initialize() { return InitializeMetaClass<CAudioTrack>(sMetaClass, kAudioTrackType); }

CAudioTrack::CAudioTrack() {}

CAudioTrack::CAudioTrack(const CAudioTrack& other) : CMediaTrack(other), mAudioInfo(other.mAudioInfo) {}

CAudioTrack& CAudioTrack::operator=(const CAudioTrack& other) {
    CMediaTrack::operator=(other);
    mAudioInfo = other.mAudioInfo;
    return *this;
}

CAudioTrack::~CAudioTrack() {}

bool CAudioTrack::IsInstanceOf(LONG type) const {
    // Answers for its own id and then asks upward, so an audio track also passes as a CMediaTrack.
    return type == kAudioTrackType || CMediaTrack::IsInstanceOf(type);
}

CPersistObject* CAudioTrack::Clone() const { return ClonePersistObject(*this); }

CString CAudioTrack::GetSummary() {
    CString text;
    // Format does not convert its arguments, so the casts make each one the int that %d expects. A
    // rate of 48000 and 6 channels give "48000hz, 6ch".
    text.Format("%dhz, %dch", static_cast<int>(mAudioInfo.GetSampleRate()),
                static_cast<int>(mAudioInfo.GetChannel()));
    return text;
}

void CAudioTrack::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaTrack::SaveSelf(key, storage);
    // The format is stored as an object of its own under "info", after the fields of CMediaTrack.
    mAudioInfo.Save(kAudioTrackInfoTag, storage);
}

void CAudioTrack::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaTrack::LoadSelf(key, storage);
    mAudioInfo.Load(kAudioTrackInfoTag, storage);
}

CMetaClass CSubtitleTrack::sMetaClass;
bool CSubtitleTrack::sInitialized = CSubtitleTrack::Initialize();

bool CSubtitleTrack::Initialize() {
    return InitializeMetaClass<CSubtitleTrack>(sMetaClass, kSubtitleTrackType);
}

bool CSubtitleTrack::IsInstanceOf(LONG type) const {
    return type == kSubtitleTrackType || CMediaTrack::IsInstanceOf(type);
}

// *this has the type CSubtitleTrack here; without this override the inherited Clone would hand
// ClonePersistObject a CMediaTrack.
CPersistObject* CSubtitleTrack::Clone() const { return ClonePersistObject(*this); }
