/*
 * Keeps four entry fields in step with the crop edges of the bound video track. A committed field
 * arrives in ListenToMessage, whose Enter method passes the number to the track; a change
 * announced by the track arrives in Respond, whose Reflect method writes the number back into its
 * field. No crop value is stored here: the track held by the base class is the single source, and
 * its setters decide whether a number is taken. GetText sums the rectangle up in words.
 */
#include "encodingui/settings/input/CVideoCropController.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CVideoTrack.h"

#include <cstdlib>

namespace {

// The cast is unchecked, so the bound object must be a CVideoTrack, the type the constructor names
// as expected. A null object stays null, which the callers test.
CVideoTrack* AsTrack(CPersistObject* object) { return static_cast<CVideoTrack*>(object); }

// A text that does not start with a number reads as 0. The cast keeps the low 16 bits, so 65546
// becomes 10.
unsigned short Edge(CEntryField* field) {
    return static_cast<unsigned short>(atoi(UControlUtils::GetText(field)));
}

} // namespace

CVideoCropController::CVideoCropController()
    : mLeft(nullptr), mTop(nullptr), mRight(nullptr), mBottom(nullptr) {
    SetExpectedType(CVideoTrack::kVideoTrackType);
}

CVideoCropController::~CVideoCropController() { SetControls(nullptr, nullptr, nullptr, nullptr); }

void CVideoCropController::SetControls(CEntryField* left, CEntryField* top, CEntryField* right,
                                       CEntryField* bottom) {
    UControlUtils::FollowEntry(this, mLeft, left);
    UControlUtils::FollowEntry(this, mTop, top);
    UControlUtils::FollowEntry(this, mRight, right);
    UControlUtils::FollowEntry(this, mBottom, bottom);
}

// A commit from one of the four fields is used up here; one from another sender falls through to
// the base class.
bool CVideoCropController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mLeft)) {
            EnterLeft();
            return true;
        }
        if (UControlUtils::IsSender(p, mTop)) {
            EnterTop();
            return true;
        }
        if (UControlUtils::IsSender(p, mRight)) {
            EnterRight();
            return true;
        }
        if (UControlUtils::IsSender(p, mBottom)) {
            EnterBottom();
            return true;
        }
    }
    // There is no return in this branch: after the fields are checked the message still goes on to
    // the base class.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mLeft);
        UControlUtils::ForgetEntry(p, mTop);
        UControlUtils::ForgetEntry(p, mRight);
        UControlUtils::ForgetEntry(p, mBottom);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

void CVideoCropController::ReflectLeft() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track)
        UControlUtils::SetNumber(mLeft, track->GetCropLeft());
}

void CVideoCropController::ReflectTop() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track)
        UControlUtils::SetNumber(mTop, track->GetCropTop());
}

void CVideoCropController::ReflectRight() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track)
        UControlUtils::SetNumber(mRight, track->GetCropRight());
}

void CVideoCropController::ReflectBottom() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track)
        UControlUtils::SetNumber(mBottom, track->GetCropBottom());
}

void CVideoCropController::EnterLeft() {
    CVideoTrack* track = AsTrack(GetObjectA());
    // When SetCropLeft returns false the field is rewritten from the track, so a number that was
    // not taken does not stay on screen. When it returns true the field waits for the track's
    // change message. The window is tested before Edge reads the text.
    if (track && UControlUtils::HasWindow(mLeft) && !track->SetCropLeft(Edge(mLeft)))
        ReflectLeft();
}

void CVideoCropController::EnterTop() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track && UControlUtils::HasWindow(mTop) && !track->SetCropTop(Edge(mTop)))
        ReflectTop();
}

void CVideoCropController::EnterRight() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track && UControlUtils::HasWindow(mRight) && !track->SetCropRight(Edge(mRight)))
        ReflectRight();
}

void CVideoCropController::EnterBottom() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (track && UControlUtils::HasWindow(mBottom) && !track->SetCropBottom(Edge(mBottom)))
        ReflectBottom();
}

void CVideoCropController::ResetCrop() {
    CVideoTrack* track = AsTrack(GetObjectA());
    // Only the track is touched; the fields are rewritten when its crop messages reach Respond.
    if (track)
        track->ResetCrop();
}

// With no track bound each call returns early and the fields keep their text.
void CVideoCropController::Refresh() {
    ReflectLeft();
    ReflectTop();
    ReflectRight();
    ReflectBottom();
}

bool CVideoCropController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test matters because GetObjectA is null while nothing is bound, and a null sender
    // would then match it.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CVideoTrack::kVideoTrackCropLeftChanged:
            ReflectLeft();
            return true;
        case CVideoTrack::kVideoTrackCropTopChanged:
            ReflectTop();
            return true;
        case CVideoTrack::kVideoTrackCropRightChanged:
            ReflectRight();
            return true;
        case CVideoTrack::kVideoTrackCropBottomChanged:
            ReflectBottom();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

const char* CVideoCropController::GetText() {
    CVideoTrack* track = AsTrack(GetObjectA());
    if (!track)
        return CObjectController2::GetText();
    int left = track->GetCropLeft(), top = track->GetCropTop();
    int right = track->GetCropRight(), bottom = track->GetCropBottom();
    const CVideoInfo2& info = track->GetVideoInfo();
    // A right or bottom of 0 counts as no crop, as does the whole frame. In a 720 x 480 video 0,
    // 0, 720, 480 gives the base text, while 8, 0, 712, 480 gives "Cropping 8, 0, 712, 480".
    if (right == 0 || bottom == 0 ||
        (left == 0 && top == 0 && right == info.GetWidth() && bottom == info.GetHeight()))
        return CObjectController2::GetText();
    CString text;
    text.Format("Cropping %d, %d, %d, %d", left, top, right, bottom);
    // The local string ends with this method, so the returned pointer comes from UStringBuffer and
    // not from it.
    return UStringBuffer::Text(text);
}
