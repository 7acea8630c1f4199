/*
 * Adds tracks and their selection to the status and size kept by CMediaInfo2. Callers add tracks,
 * choose one per kind by index and read the choice back through the GetSelected methods, which
 * return a pointer to a track the list still owns. An index alone does not prove that a track
 * exists, so the pointer is the thing to test. Showing subtitles is a separate switch on top of
 * the chosen subtitle index.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "mediadata/CMediaInfo2.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/CVideoTrack.h"

// The tracks of an input, by kind, with the user's choice of each kind.
class CMediaStream : public CMediaInfo2 {
public:
    // The first value is the type id; the others tell UDataCommon::Change which value is being
    // set, so they must differ from each other.
    enum : LONG {
        kMediaStreamType = 'mdst',
        kMediaStreamSelectVideoChanged = 'mdsu',
        kMediaStreamSelectAudioChanged = 'mdsv',
        kMediaStreamShowSubtitleChanged = 'mdsw',
        kMediaStreamSelectSubtitleChanged = 'mdsx'
    };
    static constexpr const char* kMediaStreamVideoTracksTag = "video tracks";
    static constexpr const char* kMediaStreamAudioTracksTag = "audio tracks";
    static constexpr const char* kMediaStreamSubtitleTracksTag = "subtitle tracks";
    static constexpr const char* kMediaStreamSelectVideoTag = "select video";
    static constexpr const char* kMediaStreamSelectAudioTag = "select audio";
    static constexpr const char* kMediaStreamShowSubtitleTag = "show subtitle";
    static constexpr const char* kMediaStreamSelectSubtitleTag = "select subtitle";

    CMediaStream();
    CMediaStream(const CMediaStream& other);
    CMediaStream& operator=(const CMediaStream& other);
    ~CMediaStream() override;

    LONG GetObjectType() const override { return kMediaStreamType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // An index past its list becomes 0.
    virtual unsigned char ValidateSelectVideo(unsigned char index) { return Valid(index, mVideoTracks); }
    virtual void SideEffectSelectVideoChanged() {}
    virtual unsigned char ValidateSelectAudio(unsigned char index) { return Valid(index, mAudioTracks); }
    virtual void SideEffectSelectAudioChanged() {}
    virtual bool ValidateShowSubtitle(bool show) { return show; }
    virtual void SideEffectShowSubtitleChanged() {}
    virtual unsigned char ValidateSelectSubtitle(unsigned char index) {
        return Valid(index, mSubtitleTracks);
    }
    virtual void SideEffectSelectSubtitleChanged() {}
    // Also deletes every track.
    void Close() override;

    // The list owns an added track.
    void AddVideoTrack(CVideoTrack* track) { mVideoTracks.Add(track); }
    void AddAudioTrack(CAudioTrack* track) { mAudioTracks.Add(track); }
    void AddSubtitleTrack(CSubtitleTrack* track) { mSubtitleTracks.Add(track); }
    // The caller owns a removed track; the selection is checked again.
    void RemoveVideoTrack(CVideoTrack* track);
    void RemoveAudioTrack(CAudioTrack* track);
    void RemoveSubtitleTrack(CSubtitleTrack* track);
    // Counts entries of whatever kind, so an index below the count can still give null from
    // GetVideoTrack.
    int GetVideoTrackCount() const { return mVideoTracks.GetItemCount(); }
    int GetAudioTrackCount() const { return mAudioTracks.GetItemCount(); }
    int GetSubtitleTrackCount() const { return mSubtitleTracks.GetItemCount(); }
    CVideoTrack* GetVideoTrack(int index) const;
    CAudioTrack* GetAudioTrack(int index) const;
    CSubtitleTrack* GetSubtitleTrack(int index) const;
    bool HasVideo() const { return GetVideoTrackCount() > 0; }
    bool HasAudio() const { return GetAudioTrackCount() > 0; }
    bool HasSubtitle() const { return GetSubtitleTrackCount() > 0; }

    bool SetSelectVideo(unsigned char index);
    bool SetSelectAudio(unsigned char index);
    bool SetShowSubtitle(bool show);
    bool SetSelectSubtitle(unsigned char index);
    // 0 can mean the first track or an empty list.
    unsigned char GetSelectVideo() const { return mSelectVideo; }
    unsigned char GetSelectAudio() const { return mSelectAudio; }
    bool GetShowSubtitle() const { return mShowSubtitle; }
    unsigned char GetSelectSubtitle() const { return mSelectSubtitle; }

    // The chosen track, else the first; null for an empty list (and for
    // subtitles that are not shown).
    CVideoTrack* GetSelectedVideo() const;
    CAudioTrack* GetSelectedAudio() const;
    CSubtitleTrack* GetSelectedSubtitle() const;
    // Empty text when GetSelectedVideo finds no track; otherwise the text comes from the track's
    // own virtual GetSummary.
    CString GetVideoSummary() const;
    CString GetAudioSummary() const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    static unsigned char Valid(unsigned char index, const CPersistList& list) {
        // With two tracks, 1 stays 1 and 2 becomes 0. An empty list turns every index into 0, so
        // the result is not always a usable position.
        return index >= list.GetItemCount() ? 0 : index;
    }
    static void DeleteAll(CPersistList& list);

    // The lists hand out CPersistObject pointers and not tracks of one class, which is why the
    // getters test the type of an entry.
    CPersistList mVideoTracks;
    CPersistList mAudioTracks;
    CPersistList mSubtitleTracks;
    // One byte holds 0 to 255, so a track beyond entry 255 can be listed but not selected.
    unsigned char mSelectVideo;
    unsigned char mSelectAudio;
    bool mShowSubtitle;
    unsigned char mSelectSubtitle;
};
