/*
 * Keeps the video, audio and subtitle tracks of an input in three lists, with one selected index
 * for each. Tracks are looked up through TrackAt, which checks range and kind, and the selected
 * ones through Selected, which falls back to the first entry. The select setters check an index
 * against the present length of its list, so tracks have to be added before they can be selected.
 * Removing a track runs that check again, and Close empties the lists and resets the indexes.
 */
#include "mediadata/CMediaStream.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CMediaStream::sMetaClass;
bool CMediaStream::sInitialized = CMediaStream::Initialize();

bool CMediaStream::Initialize() { return InitializeMetaClass<CMediaStream>(sMetaClass, kMediaStreamType); }

CMediaStream::CMediaStream() : mSelectVideo(0), mSelectAudio(0), mShowSubtitle(false), mSelectSubtitle(0) {}

CMediaStream::CMediaStream(const CMediaStream& other)
    : CMediaInfo2(other), mVideoTracks(other.mVideoTracks), mAudioTracks(other.mAudioTracks),
      mSubtitleTracks(other.mSubtitleTracks), mSelectVideo(other.mSelectVideo),
      mSelectAudio(other.mSelectAudio), mShowSubtitle(other.mShowSubtitle),
      mSelectSubtitle(other.mSelectSubtitle) {}

CMediaStream& CMediaStream::operator=(const CMediaStream& other) {
    CMediaInfo2::operator=(other);
    mVideoTracks = other.mVideoTracks;
    mAudioTracks = other.mAudioTracks;
    mSubtitleTracks = other.mSubtitleTracks;
    mSelectVideo = other.mSelectVideo;
    mSelectAudio = other.mSelectAudio;
    mShowSubtitle = other.mShowSubtitle;
    mSelectSubtitle = other.mSelectSubtitle;
    return *this;
}

CMediaStream::~CMediaStream() {}

bool CMediaStream::IsInstanceOf(LONG type) const {
    return type == kMediaStreamType || CMediaInfo2::IsInstanceOf(type);
}

CPersistObject* CMediaStream::Clone() const { return ClonePersistObject(*this); }

void CMediaStream::DeleteAll(CPersistList& list) {
    // Going from the end keeps the lower indexes valid while items leave: three tracks go as 2, 1,
    // 0. Each is taken out before it is deleted, so the list is not left with a pointer to a dead
    // object.
    for (int i = list.GetItemCount() - 1; i >= 0; --i) {
        CPersistObject* item = list.GetAt(i);
        list.Remove(item);
        delete item;
    }
}

void CMediaStream::Close() {
    CMediaInfo2::Close();
    DeleteAll(mSubtitleTracks);
    DeleteAll(mAudioTracks);
    DeleteAll(mVideoTracks);
    // Written directly and not through the setters, so no side effect hook is run for them.
    // mShowSubtitle keeps its value.
    mSelectVideo = 0;
    mSelectAudio = 0;
    mSelectSubtitle = 0;
}

void CMediaStream::RemoveVideoTrack(CVideoTrack* track) {
    mVideoTracks.Remove(track);
    // The track has to be out of the list first, as the check uses the new count. With three
    // tracks and index 2 selected, removal leaves two, 2 >= 2 holds and the selection becomes 0;
    // an index still in range stays as it is.
    SetSelectVideo(mSelectVideo);
}

void CMediaStream::RemoveAudioTrack(CAudioTrack* track) {
    mAudioTracks.Remove(track);
    SetSelectAudio(mSelectAudio);
}

void CMediaStream::RemoveSubtitleTrack(CSubtitleTrack* track) {
    mSubtitleTracks.Remove(track);
    SetSelectSubtitle(mSelectSubtitle);
}

namespace {

// Declared without a body, so a track class that has no specialisation below fails to build
// instead of getting a wrong id.
template <class T> LONG TypeOf();
template <> LONG TypeOf<CVideoTrack>() { return CVideoTrack::kVideoTrackType; }
template <> LONG TypeOf<CAudioTrack>() { return CAudioTrack::kAudioTrackType; }
template <> LONG TypeOf<CSubtitleTrack>() { return CSubtitleTrack::kSubtitleTrackType; }

// A loaded document may hold anything in a list: an item of another kind
// is not taken for a track of this one.
template <class T> T* TrackAt(const CPersistList& list, int index) {
    if (index < 0 || index >= list.GetItemCount())
        return nullptr;
    CPersistObject* item = list.GetAt(index);
    // static_cast checks nothing itself, so the type test has to come first. A null entry gives
    // null too.
    return item && item->IsInstanceOf(TypeOf<T>()) ? static_cast<T*>(item) : nullptr;
}

// The track at the index, else the first.
template <class T> T* Selected(const CPersistList& list, int index) {
    // In a list of two, index 5 gives null and then entry 0 is tried. If entry 0 is of another
    // kind the result is null, even when a later entry would fit.
    T* track = TrackAt<T>(list, index);
    return track ? track : TrackAt<T>(list, 0);
}

} // namespace

CVideoTrack* CMediaStream::GetVideoTrack(int index) const {
    return TrackAt<CVideoTrack>(mVideoTracks, index);
}

CAudioTrack* CMediaStream::GetAudioTrack(int index) const {
    return TrackAt<CAudioTrack>(mAudioTracks, index);
}

CSubtitleTrack* CMediaStream::GetSubtitleTrack(int index) const {
    return TrackAt<CSubtitleTrack>(mSubtitleTracks, index);
}

CVideoTrack* CMediaStream::GetSelectedVideo() const {
    return Selected<CVideoTrack>(mVideoTracks, mSelectVideo);
}

CAudioTrack* CMediaStream::GetSelectedAudio() const {
    return Selected<CAudioTrack>(mAudioTracks, mSelectAudio);
}

CSubtitleTrack* CMediaStream::GetSelectedSubtitle() const {
    return mShowSubtitle ? Selected<CSubtitleTrack>(mSubtitleTracks, mSelectSubtitle) : nullptr;
}

CString CMediaStream::GetVideoSummary() const {
    CVideoTrack* track = GetSelectedVideo();
    return track ? track->GetSummary() : CString();
}

CString CMediaStream::GetAudioSummary() const {
    CAudioTrack* track = GetSelectedAudio();
    return track ? track->GetSummary() : CString();
}

bool CMediaStream::SetSelectVideo(unsigned char index) {
    // The hook runs before Change, so with two tracks a request for 5 arrives there as 0.
    return UDataCommon::Change(*this, mSelectVideo, ValidateSelectVideo(index),
                               kMediaStreamSelectVideoChanged, &CMediaStream::SideEffectSelectVideoChanged);
}

bool CMediaStream::SetSelectAudio(unsigned char index) {
    return UDataCommon::Change(*this, mSelectAudio, ValidateSelectAudio(index),
                               kMediaStreamSelectAudioChanged, &CMediaStream::SideEffectSelectAudioChanged);
}

bool CMediaStream::SetShowSubtitle(bool show) {
    return UDataCommon::Change(*this, mShowSubtitle, ValidateShowSubtitle(show),
                               kMediaStreamShowSubtitleChanged, &CMediaStream::SideEffectShowSubtitleChanged);
}

bool CMediaStream::SetSelectSubtitle(unsigned char index) {
    return UDataCommon::Change(*this, mSelectSubtitle, ValidateSelectSubtitle(index),
                               kMediaStreamSelectSubtitleChanged,
                               &CMediaStream::SideEffectSelectSubtitleChanged);
}

void CMediaStream::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaInfo2::SaveSelf(key, storage);
    mVideoTracks.Save(kMediaStreamVideoTracksTag, storage);
    mAudioTracks.Save(kMediaStreamAudioTracksTag, storage);
    mSubtitleTracks.Save(kMediaStreamSubtitleTracksTag, storage);
    storage.Save(kMediaStreamSelectVideoTag, mSelectVideo);
    storage.Save(kMediaStreamSelectAudioTag, mSelectAudio);
    storage.Save(kMediaStreamShowSubtitleTag, mShowSubtitle);
    storage.Save(kMediaStreamSelectSubtitleTag, mSelectSubtitle);
}

void CMediaStream::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaInfo2::LoadSelf(key, storage);
    mVideoTracks.Load(kMediaStreamVideoTracksTag, storage);
    mAudioTracks.Load(kMediaStreamAudioTracksTag, storage);
    mSubtitleTracks.Load(kMediaStreamSubtitleTracksTag, storage);
    // The indexes are taken as stored, without a check against the lists. GetSelectedVideo and its
    // siblings cope with one out of range by using the first track.
    storage.Load(kMediaStreamSelectVideoTag, mSelectVideo);
    storage.Load(kMediaStreamSelectAudioTag, mSelectAudio);
    storage.Load(kMediaStreamShowSubtitleTag, mShowSubtitle);
    storage.Load(kMediaStreamSelectSubtitleTag, mSelectSubtitle);
}
