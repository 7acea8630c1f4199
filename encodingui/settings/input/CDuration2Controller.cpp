/*
 * Keeps two timecode fields in step with the start and end of a duration and, for a slice, two
 * check boxes with the links to its neighbours. A committed field goes through ListenToMessage to
 * an Enter method, which parses the text and hands the time to the model. Change codes sent by the
 * object come back through Respond to a Reflect method, which rewrites the control. The Enter
 * methods for times are virtual, so the same dispatch sends a slice's times through its media file
 * instead of straight to the object.
 */
#include "encodingui/settings/input/CDuration2Controller.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "datacommon/CDuration.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/app/UWindowsUtils.h"

namespace {

// The cast checks nothing at run time, so the object must be of the type the constructor gives to
// SetExpectedType. Null stays null, and callers test for it.
CDuration* AsDuration(CPersistObject* object) { return static_cast<CDuration*>(object); }
CSliceDuration2* AsSlice(CPersistObject* object) { return static_cast<CSliceDuration2*>(object); }

// To the nearest hundredth: the formatter cuts the fraction, and a cut text
// committed again (leaving the field commits it) would move the time back.
const char* TimeText(double seconds) { return UTimecodeUtils::Format(seconds + 0.005); }

} // namespace

CDuration2Controller::CDuration2Controller() : mStartField(nullptr), mEndField(nullptr) {
    SetExpectedType(CDuration::kDurationType);
}

// Swaps both fields for null through the call SetControls uses, so that they no longer report to a
// controller that is gone.
CDuration2Controller::~CDuration2Controller() {
    UControlUtils::FollowEntry(this, mStartField, static_cast<CEntryField*>(nullptr));
    UControlUtils::FollowEntry(this, mEndField, static_cast<CEntryField*>(nullptr));
}

// Ends with the virtual Refresh. For a slice this also reaches the link buttons, which are still
// null until SetMoreControls has run.
void CDuration2Controller::SetControls(CEntryField* startField, CEntryField* endField) {
    UControlUtils::FollowEntry(this, mStartField, startField);
    UControlUtils::FollowEntry(this, mEndField, endField);
    Refresh();
}

bool CDuration2Controller::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mStartField)) {
            EnterStartTime();
            return true;
        }
        if (UControlUtils::IsSender(p, mEndField)) {
            EnterEndTime();
            return true;
        }
    }
    // Drops the pointer to a field that has died, so that later Reflect calls don't use it. There
    // is no return here: the base class has to see the message too.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mStartField);
        UControlUtils::ForgetEntry(p, mEndField);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

void CDuration2Controller::ReflectStartTime() {
    if (!UControlUtils::HasWindow(mStartField))
        return;
    CDuration* duration = AsDuration(GetObjectA());
    UWindowsUtils::EnableWindow(mStartField, true);
    // A start of 1.239 seconds becomes 1.244 in TimeText and is cut to 1.24. Without an object the
    // field stays enabled but is emptied.
    UControlUtils::SetText(mStartField, duration ? TimeText(duration->GetStart()) : "");
}

void CDuration2Controller::ReflectEndTime() {
    if (!UControlUtils::HasWindow(mEndField))
        return;
    CDuration* duration = AsDuration(GetObjectA());
    UWindowsUtils::EnableWindow(mEndField, true);
    UControlUtils::SetText(mEndField, duration ? TimeText(duration->GetEnd()) : "");
}

// A false result from SetStart puts the object's own time back over the typed text. After a
// success the field is rewritten when the object's change code reaches Respond.
void CDuration2Controller::EnterStartTime() {
    CDuration* duration = AsDuration(GetObjectA());
    if (duration && UControlUtils::HasWindow(mStartField) &&
        !duration->SetStart(UTimecodeUtils::Parse(UControlUtils::GetText(mStartField))))
        ReflectStartTime();
}

void CDuration2Controller::EnterEndTime() {
    CDuration* duration = AsDuration(GetObjectA());
    if (duration && UControlUtils::HasWindow(mEndField) &&
        !duration->SetEnd(UTimecodeUtils::Parse(UControlUtils::GetText(mEndField))))
        ReflectEndTime();
}

void CDuration2Controller::Refresh() {
    ReflectStartTime();
    ReflectEndTime();
}

bool CDuration2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CDuration::kDurationStartChanged:
            ReflectStartTime();
            return true;
        case CDuration::kDurationEndChanged:
            ReflectEndTime();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// The base constructor has already set the plain duration type; the slice type set here comes
// later and is the one AsSlice depends on.
CSliceDuration2Controller::CSliceDuration2Controller()
    : mMediaFile(nullptr), mLinkPrevious(nullptr), mLinkNext(nullptr) {
    SetExpectedType(CSliceDuration2::kSliceDurationType);
}

CSliceDuration2Controller::~CSliceDuration2Controller() {}

void CSliceDuration2Controller::SetMoreControls(CButton* linkPrevious, CButton* linkNext) {
    mLinkPrevious = linkPrevious;
    mLinkNext = linkNext;
    Refresh();
}

// Needs the media file as well as the slice: until SetMediaFile has been called, a committed time
// is not passed on.
void CSliceDuration2Controller::EnterStartTime() {
    CSliceDuration2* slice = AsSlice(GetObjectA());
    if (slice && mMediaFile && UControlUtils::HasWindow(mStartField) &&
        !mMediaFile->SetStart(slice, UTimecodeUtils::Parse(UControlUtils::GetText(mStartField))))
        ReflectStartTime();
}

void CSliceDuration2Controller::EnterEndTime() {
    CSliceDuration2* slice = AsSlice(GetObjectA());
    if (slice && mMediaFile && UControlUtils::HasWindow(mEndField) &&
        !mMediaFile->SetEnd(slice, UTimecodeUtils::Parse(UControlUtils::GetText(mEndField))))
        ReflectEndTime();
}

// A link is stored in the earlier slice of a pair. With slices A, B and C and B shown, this box
// reads the flag of A, while the next box reads B's own. The first slice has no predecessor, so
// its box is hidden.
void CSliceDuration2Controller::ReflectLinkPrevious() {
    if (!UControlUtils::HasWindow(mLinkPrevious))
        return;
    CSliceDuration2* slice = AsSlice(GetObjectA());
    CSliceDuration2* previous = slice && mMediaFile ? mMediaFile->GetPrevious(slice) : nullptr;
    UWindowsUtils::ShowWindow(mLinkPrevious, previous != nullptr);
    if (previous)
        UWindowsUtils::SetCheck(mLinkPrevious, previous->GetLinkNext());
}

void CSliceDuration2Controller::ReflectLinkNext() {
    if (!UControlUtils::HasWindow(mLinkNext))
        return;
    CSliceDuration2* slice = AsSlice(GetObjectA());
    CSliceDuration2* next = slice && mMediaFile ? mMediaFile->GetNext(slice) : nullptr;
    UWindowsUtils::ShowWindow(mLinkNext, next != nullptr);
    if (next)
        UWindowsUtils::SetCheck(mLinkNext, slice->GetLinkNext());
}

void CSliceDuration2Controller::EnterLinkPrevious() {
    CSliceDuration2* slice = AsSlice(GetObjectA());
    if (!slice || !mMediaFile || !UControlUtils::HasWindow(mLinkPrevious))
        return;
    mMediaFile->SetLinkPrevious(slice, UWindowsUtils::GetCheck(mLinkPrevious));
    // Reflects whatever the outcome, since the flag belongs to the previous slice and Respond only
    // takes codes sent by the slice shown.
    ReflectLinkPrevious();
}

void CSliceDuration2Controller::EnterLinkNext() {
    CSliceDuration2* slice = AsSlice(GetObjectA());
    if (!slice || !mMediaFile || !UControlUtils::HasWindow(mLinkNext))
        return;
    mMediaFile->SetLinkNext(slice, UWindowsUtils::GetCheck(mLinkNext));
    ReflectLinkNext();
}

void CSliceDuration2Controller::Refresh() {
    CDuration2Controller::Refresh();
    ReflectLinkPrevious();
    ReflectLinkNext();
}

// Takes just the link code; start and end changes are left to the base class, which reflects them
// in the fields.
bool CSliceDuration2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && code == CSliceDuration2::kSliceDurationLinkNextChanged) {
        ReflectLinkNext();
        return true;
    }
    return CDuration2Controller::Respond(code, sender, p1, p2);
}
