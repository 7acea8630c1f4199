#pragma once

#include "basicutils/framework/CPersistList.h"
#include "mediadata/CAudioCdTrack2.h"

// The tracks of one audio disc, in disc order. The reader owns the tracks it
// holds; a track taken out with RemoveTrack belongs to the caller again,
// who deletes it.
class CAudioCdReader2 : public CPersistObject {
public:
    enum : LONG { kAudioCdReaderType = 'acd2' };
    static constexpr const char* kAudioCdReaderTracksTag = "tracks";

    CAudioCdReader2();
    // Copies hold clones of the tracks.
    CAudioCdReader2(const CAudioCdReader2& other);
    CAudioCdReader2& operator=(const CAudioCdReader2& other);
    ~CAudioCdReader2() override;

    LONG GetObjectType() const override { return kAudioCdReaderType; }
    bool IsInstanceOf(LONG type) const override;
    // Empties the list and deletes its tracks, so a loaded reader holds the stored tracks only.
    void Clean() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    void AddTrack(CAudioCdTrack2* track);
    void RemoveTrack(CAudioCdTrack2* track);
    int GetTrackCount() const { return mTracks.GetItemCount(); }
    // Null outside the list and for an entry that is not a track.
    CAudioCdTrack2* GetTrack(int index) const;
    int GetTrackIndex(CAudioCdTrack2* track) const { return mTracks.GetIndex(track); }
    CPersistList& GetTracks() { return mTracks; }
    int GetCheckedTrackCount() const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mTracks;
};
