/*
 * Copies a video track's size, crop and aspect ratio into a playback administrator and keeps them
 * in step. SetVideoTrack and SetAspectRatio subscribe to the objects and write all their values;
 * afterwards Respond carries over single changes. Both ways arm a delayed call that refreshes the
 * administrator. The track and ratio are only listened to, not owned, and their pointers are
 * dropped when they die. Without an administrator nothing is copied.
 */
#include "encodingui/conversion/loops/CAspectRatioPlaybackMonitor.h"

#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/admin/CAdjustedFilePlaybackAdministrator2.h"
#include "mediadata/CVideoTrack.h"

namespace {

// The data model and the engine number the scaling modes alike.
TVideoScaling EngineScaling(CAspectRatioInfo2::TVideoScaling scaling) {
    // The cast is unchecked, so renumbering either enum would silently select the wrong scaling.
    return static_cast<TVideoScaling>(static_cast<LONG>(scaling));
}

} // namespace

CAspectRatioPlaybackMonitor::CAspectRatioPlaybackMonitor(CAdjustedFilePlaybackAdministrator2* administrator)
    : mAdministrator(administrator), mTrack(nullptr), mAspectRatio(nullptr), mRefresh(false) {}

// The listener base starts fresh and both pointers start null, so the assignment subscribes this
// object anew and has no earlier subscription to end. A pending refresh of the other monitor is
// not taken over.
CAspectRatioPlaybackMonitor::CAspectRatioPlaybackMonitor(const CAspectRatioPlaybackMonitor& other)
    : CListener(), mAdministrator(other.mAdministrator), mTrack(nullptr), mAspectRatio(nullptr),
      mRefresh(false) {
    *this = other;
}

CAspectRatioPlaybackMonitor&
CAspectRatioPlaybackMonitor::operator=(const CAspectRatioPlaybackMonitor& other) {
    if (this == &other)
        return *this;
    mAdministrator = other.mAdministrator;
    // Moves only the subscriptions: no values are written to the administrator and no refresh is
    // armed.
    UListenerUtils::Relisten(this, mTrack, other.mTrack);
    UListenerUtils::Relisten(this, mAspectRatio, other.mAspectRatio);
    return *this;
}

CAspectRatioPlaybackMonitor::~CAspectRatioPlaybackMonitor() {
    // The delayed call holds a bare pointer to this monitor, so it is disarmed first. The null
    // setters below return before they could arm it again.
    mRefresh.SetFunction(nullptr, 0, 0);
    SetVideoTrack(nullptr);
    SetAspectRatio(nullptr);
}

bool CAspectRatioPlaybackMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied) {
        // Either object may be the one that died, so both pointers are checked against it.
        UListenerUtils::Forget(mTrack, p);
        UListenerUtils::Forget(mAspectRatio, p);
    }
    return CListener::ListenToMessage(message, p, q);
}

// Static, because the delayed function takes a plain function pointer; ArmRefresh passes the
// monitor itself as the first argument.
int CAspectRatioPlaybackMonitor::RefreshLater(LPARAM self, LPARAM) {
    reinterpret_cast<CAspectRatioPlaybackMonitor*>(self)->Refresh();
    return 0;
}

void CAspectRatioPlaybackMonitor::ArmRefresh(DWORD delay) {
    mRefresh.SetFunction(RefreshLater, reinterpret_cast<LPARAM>(this), 0);
    mRefresh.Activate(delay);
}

void CAspectRatioPlaybackMonitor::Refresh() {
    if (mAdministrator)
        mAdministrator->Refresh();
}

// A null track only ends listening to the old one. The aspect ratio stays subscribed, which is why
// the destructor clears both.
void CAspectRatioPlaybackMonitor::SetVideoTrack(CVideoTrack* track) {
    UListenerUtils::Relisten(this, mTrack, track);
    if (!mTrack)
        return;
    if (mAdministrator) {
        // Nothing between this and StartListening may return early, or later changes would go
        // unheard.
        StopListening();
        CVideoInfo2& info = mTrack->GetVideoInfo();
        mAdministrator->SetWidth(info.GetWidth());
        mAdministrator->SetHeight(info.GetHeight());
        mAdministrator->SetCropLeft(mTrack->GetCropLeft());
        mAdministrator->SetCropRight(mTrack->GetCropRight());
        mAdministrator->SetCropTop(mTrack->GetCropTop());
        mAdministrator->SetCropBottom(mTrack->GetCropBottom());
        StartListening();
    }
    // The ratio object belongs to the track, so changing the track must change this subscription
    // too.
    SetAspectRatio(&mTrack->GetAspectRatio());
    ArmRefresh(kRefreshDelay);
}

void CAspectRatioPlaybackMonitor::SetAspectRatio(CAspectRatioInfo2* info) {
    UListenerUtils::Relisten(this, mAspectRatio, info);
    if (!mAspectRatio)
        return;
    if (mAdministrator) {
        mAdministrator->SetInputAspectRatio(mAspectRatio->GetInput());
        mAdministrator->SetOutputAspectRatio(mAspectRatio->GetOutput());
        mAdministrator->SetScaling(EngineScaling(mAspectRatio->GetScaling()));
    }
    ArmRefresh(kRefreshDelay);
}

// Values are read from the watched objects, not from the message. Codes not handled here go to the
// base class, as does everything when there is no administrator.
bool CAspectRatioPlaybackMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (!mAdministrator)
        return CListener::Respond(code, sender, p1, p2);
    switch (code) {
    case CAspectRatioInfo2::kAspectRatioInputChanged:
        if (mAspectRatio)
            mAdministrator->SetInputAspectRatio(mAspectRatio->GetInput());
        break;
    case CAspectRatioInfo2::kAspectRatioOutputChanged:
        if (mAspectRatio)
            mAdministrator->SetOutputAspectRatio(mAspectRatio->GetOutput());
        break;
    case CAspectRatioInfo2::kAspectRatioScalingChanged:
        if (mAspectRatio)
            mAdministrator->SetScaling(EngineScaling(mAspectRatio->GetScaling()));
        break;
    case CVideoTrack::kVideoTrackCropLeftChanged:
    case CVideoTrack::kVideoTrackCropTopChanged:
    case CVideoTrack::kVideoTrackCropRightChanged:
    case CVideoTrack::kVideoTrackCropBottomChanged:
        if (!mTrack)
            break;
        // Sends only the side that changed; the other three were written by SetVideoTrack or by
        // their own messages.
        if (code == CVideoTrack::kVideoTrackCropLeftChanged)
            mAdministrator->SetCropLeft(mTrack->GetCropLeft());
        else if (code == CVideoTrack::kVideoTrackCropTopChanged)
            mAdministrator->SetCropTop(mTrack->GetCropTop());
        else if (code == CVideoTrack::kVideoTrackCropRightChanged)
            mAdministrator->SetCropRight(mTrack->GetCropRight());
        else
            mAdministrator->SetCropBottom(mTrack->GetCropBottom());
        mAdministrator->SetRefresh(true);
        break;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
    // Several values usually change together: one refresh follows them all.
    ArmRefresh(CDelayedFunction::kRunDelay);
    return true;
}
