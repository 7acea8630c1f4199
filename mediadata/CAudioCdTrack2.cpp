/*
 * Stores the place, kind and pick state of a disc track together with its output file. Setters
 * validate first and then go through UDataCommon::Change; setting the audio flag also sets the
 * pick through its side effect. Saving and loading bypass the setters and work on the members
 * directly.
 */
#include "mediadata/CAudioCdTrack2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CAudioCdTrack2::sMetaClass;
bool CAudioCdTrack2::sInitialized = CAudioCdTrack2::Initialize();

bool CAudioCdTrack2::Initialize() {
    return InitializeMetaClass<CAudioCdTrack2>(sMetaClass, kAudioCdTrackType);
}

// Starts as an unpicked track without audio, which agrees with the rule in ValidateChecked.
CAudioCdTrack2::CAudioCdTrack2()
    : mTrackNumber(0), mIsAudioTrack(false), mStartAddress(0), mBlockCount(0), mChecked(false) {}

// Members are copied by hand here and in operator=. A new one has to be added to both, or copies
// silently start with its default and assignments keep the old value.
CAudioCdTrack2::CAudioCdTrack2(const CAudioCdTrack2& other)
    : CMediaInfo2(other), mTrackNumber(other.mTrackNumber), mIsAudioTrack(other.mIsAudioTrack),
      mStartAddress(other.mStartAddress), mBlockCount(other.mBlockCount), mChecked(other.mChecked),
      mOutputFile(other.mOutputFile) {}

CAudioCdTrack2& CAudioCdTrack2::operator=(const CAudioCdTrack2& other) {
    CMediaInfo2::operator=(other);
    mTrackNumber = other.mTrackNumber;
    mIsAudioTrack = other.mIsAudioTrack;
    mStartAddress = other.mStartAddress;
    mBlockCount = other.mBlockCount;
    mChecked = other.mChecked;
    mOutputFile = other.mOutputFile;
    return *this;
}

CAudioCdTrack2::~CAudioCdTrack2() {}

bool CAudioCdTrack2::IsInstanceOf(LONG type) const {
    return type == kAudioCdTrackType || CMediaInfo2::IsInstanceOf(type);
}

CPersistObject* CAudioCdTrack2::Clone() const { return ClonePersistObject(*this); }

// Relies on mIsAudioTrack already holding the new value, because ValidateChecked reads it. With
// true the request passes and the track is picked; with false the pick is cleared.
void CAudioCdTrack2::SideEffectIsAudioTrackChanged() { SetChecked(mIsAudioTrack); }

bool CAudioCdTrack2::SetTrackNumber(unsigned char number) {
    return UDataCommon::Change(*this, mTrackNumber, ValidateTrackNumber(number), kAudioCdTrackNumberChanged,
                               &CAudioCdTrack2::SideEffectTrackNumberChanged);
}

bool CAudioCdTrack2::SetIsAudioTrack(bool audio) {
    return UDataCommon::Change(*this, mIsAudioTrack, ValidateIsAudioTrack(audio), kAudioCdTrackIsAudioChanged,
                               &CAudioCdTrack2::SideEffectIsAudioTrackChanged);
}

bool CAudioCdTrack2::SetStartAddress(ULONG address) {
    return UDataCommon::Change(*this, mStartAddress, ValidateStartAddress(address), kAudioCdTrackStartChanged,
                               &CAudioCdTrack2::SideEffectStartAddressChanged);
}

// The playing time follows from this count: 13500 blocks at 75 a second give 180 seconds.
bool CAudioCdTrack2::SetBlockCount(ULONG count) {
    return UDataCommon::Change(*this, mBlockCount, ValidateBlockCount(count), kAudioCdTrackBlockCountChanged,
                               &CAudioCdTrack2::SideEffectBlockCountChanged);
}

// On a track without audio a request for true is validated to false, so the track stays unpicked.
// Set the audio flag before the pick.
bool CAudioCdTrack2::SetChecked(bool checked) {
    return UDataCommon::Change(*this, mChecked, ValidateChecked(checked), kAudioCdTrackCheckedChanged,
                               &CAudioCdTrack2::SideEffectCheckedChanged);
}

void CAudioCdTrack2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kAudioCdTrackNumberTag, mTrackNumber);
    storage.Save(kAudioCdTrackIsAudioTag, mIsAudioTrack);
    storage.Save(kAudioCdTrackStartTag, mStartAddress);
    storage.Save(kAudioCdTrackBlockCountTag, mBlockCount);
    storage.Save(kAudioCdTrackCheckedTag, mChecked);
    mOutputFile.Save(kAudioCdTrackOutputTag, storage);
}

void CAudioCdTrack2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Loading into the members keeps the user's choice. SetIsAudioTrack would run its side effect
    // and could pick an audio track that was stored as unpicked.
    storage.Load(kAudioCdTrackNumberTag, mTrackNumber);
    storage.Load(kAudioCdTrackIsAudioTag, mIsAudioTrack);
    storage.Load(kAudioCdTrackStartTag, mStartAddress);
    storage.Load(kAudioCdTrackBlockCountTag, mBlockCount);
    storage.Load(kAudioCdTrackCheckedTag, mChecked);
    mOutputFile.Load(kAudioCdTrackOutputTag, storage);
}
