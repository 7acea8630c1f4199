/*
 * Holds a disc's tracks in a general list of persistent objects and gives them out as tracks.
 * Because the list can hold other types, loading passes it through a type filter and GetTrack
 * checks each entry again before casting. Saving, loading, copying and cleaning are left to the
 * list.
 */
#include "mediadata/CAudioCdReader2.h"

#include "mediadata/UMediaData.h"

CMetaClass CAudioCdReader2::sMetaClass;
bool CAudioCdReader2::sInitialized = CAudioCdReader2::Initialize();

bool CAudioCdReader2::Initialize() {
    return InitializeMetaClass<CAudioCdReader2>(sMetaClass, kAudioCdReaderType);
}

CAudioCdReader2::CAudioCdReader2() : mTracks(true) {}

CAudioCdReader2::CAudioCdReader2(const CAudioCdReader2& other)
    : CPersistObject(other), mTracks(other.mTracks) {}

CAudioCdReader2& CAudioCdReader2::operator=(const CAudioCdReader2& other) {
    CPersistObject::operator=(other);
    mTracks = other.mTracks;
    return *this;
}

CAudioCdReader2::~CAudioCdReader2() {}

bool CAudioCdReader2::IsInstanceOf(LONG type) const {
    return type == kAudioCdReaderType || CPersistObject::IsInstanceOf(type);
}

// Pointers obtained earlier from GetTrack must not be used after this, as the tracks are deleted.
void CAudioCdReader2::Clean() { mTracks.Clean(); }

CPersistObject* CAudioCdReader2::Clone() const { return ClonePersistObject(*this); }

// From here on the reader owns the track, so the caller must not delete it.
void CAudioCdReader2::AddTrack(CAudioCdTrack2* track) { mTracks.Add(track); }

void CAudioCdReader2::RemoveTrack(CAudioCdTrack2* track) { mTracks.Remove(track); }

CAudioCdTrack2* CAudioCdReader2::GetTrack(int index) const {
    CPersistObject* item = mTracks.GetAt(index);
    // IsInstanceOf also accepts classes derived from the track, which a comparison of
    // GetObjectType would turn away.
    return item && item->IsInstanceOf(CAudioCdTrack2::kAudioCdTrackType) ? static_cast<CAudioCdTrack2*>(item)
                                                                         : nullptr;
}

// Entries for which GetTrack gives null are skipped: a checked track, an unchecked one and a
// foreign entry count as 1.
int CAudioCdReader2::GetCheckedTrackCount() const {
    int count = 0;
    for (int i = 0; i < GetTrackCount(); ++i)
        if (CAudioCdTrack2* track = GetTrack(i))
            count += track->GetChecked() ? 1 : 0;
    return count;
}

void CAudioCdReader2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mTracks.Save(kAudioCdReaderTracksTag, storage);
}

void CAudioCdReader2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mTracks.Load(kAudioCdReaderTracksTag, storage);
    // Runs after the load because only then are the stored entries in the list.
    UMediaData::DropForeignItems(mTracks, CAudioCdTrack2::kAudioCdTrackType);
}
