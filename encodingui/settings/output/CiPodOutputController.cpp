/*
 * Connects two check boxes and a play list field to a CiPodConversion. Enter methods write a
 * control's state to the conversion, and its change broadcasts come back through Respond to the
 * matching Reflect method. Visibility is nested: the second box shows only while the first option
 * is on, and the field only while both are.
 */
#include "encodingui/settings/output/CiPodOutputController.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CiPodConversion.h"
#include "mfcutils/app/UWindowsUtils.h"

namespace {

// An unchecked cast that relies on the type set in the constructor. Null stays null, so callers
// can test the result.
CiPodConversion* AsiPod(CPersistObject* object) { return static_cast<CiPodConversion*>(object); }

} // namespace

CiPodOutputController::CiPodOutputController()
    : mAddToiTunes(nullptr), mAddToPlayList(nullptr), mPlayList(nullptr) {
    SetExpectedType(CiPodConversion::kiPodConversionType);
}

CiPodOutputController::~CiPodOutputController() { SetControls(nullptr, nullptr, nullptr); }

void CiPodOutputController::SetControls(CButton* addToiTunes, CButton* addToPlayList, CEntryField* playList) {
    mAddToiTunes = addToiTunes;
    mAddToPlayList = addToPlayList;
    // FollowEntry also gets this controller and the old field, because committed text arrives as a
    // message to ListenToMessage. The check boxes need only their pointers.
    UControlUtils::FollowEntry(this, mPlayList, playList);
}

bool CiPodOutputController::ListenToMessage(LONG message, void* p, void* q) {
    // The sender is compared too, so a commit from some other field goes on to the base class.
    if (message == CEntryField::kEntryCommitted && UControlUtils::IsSender(p, mPlayList)) {
        EnterPlayList();
        return true;
    }
    if (message == kMessageBroadcasterDied)
        UControlUtils::ForgetEntry(p, mPlayList);
    return CObjectController2::ListenToMessage(message, p, q);
}

// Needs a bound object, which both callers test for. With the first option off and the second on,
// false && true hides the field while the stored second choice stays on.
void CiPodOutputController::ShowPlayList() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    UWindowsUtils::ShowWindow(mPlayList, ipod->GetAddToiTunes() && ipod->GetAddToPlayList());
}

void CiPodOutputController::ReflectAddToiTunes() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    if (!ipod || !UControlUtils::HasWindow(mAddToiTunes))
        return;
    UWindowsUtils::SetCheck(mAddToiTunes, ipod->GetAddToiTunes());
    // Hiding the second box does not hide the field, so ShowPlayList has to follow.
    UWindowsUtils::ShowWindow(mAddToPlayList, ipod->GetAddToiTunes());
    ShowPlayList();
}

void CiPodOutputController::ReflectAddToPlayList() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    if (!ipod || !UControlUtils::HasWindow(mAddToPlayList))
        return;
    UWindowsUtils::SetCheck(mAddToPlayList, ipod->GetAddToPlayList());
    ShowPlayList();
}

void CiPodOutputController::ReflectPlayList() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    if (ipod)
        UControlUtils::SetText(mPlayList, ipod->GetPlayList());
}

void CiPodOutputController::EnterAddToiTunes() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    // If the setter returns false, the box is put back to the stored value, so it does not show a
    // state the conversion did not take.
    if (ipod && UControlUtils::HasWindow(mAddToiTunes) &&
        !ipod->SetAddToiTunes(UWindowsUtils::GetCheck(mAddToiTunes)))
        ReflectAddToiTunes();
}

void CiPodOutputController::EnterAddToPlayList() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    if (ipod && UControlUtils::HasWindow(mAddToPlayList) &&
        !ipod->SetAddToPlayList(UWindowsUtils::GetCheck(mAddToPlayList)))
        ReflectAddToPlayList();
}

void CiPodOutputController::EnterPlayList() {
    CiPodConversion* ipod = AsiPod(GetObjectA());
    if (ipod && UControlUtils::HasWindow(mPlayList) && !ipod->SetPlayList(UControlUtils::GetText(mPlayList)))
        ReflectPlayList();
}

void CiPodOutputController::Refresh() {
    // Each of the three calls tests for a missing object itself, so this also runs with nothing
    // bound.
    ReflectAddToiTunes();
    ReflectAddToPlayList();
    ReflectPlayList();
}

bool CiPodOutputController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Without the first test, a null sender would equal a null object and count as a match.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CiPodConversion::kiPodConversionAddToiTunesChanged:
            ReflectAddToiTunes();
            return true;
        case CiPodConversion::kiPodConversionAddToPlayListChanged:
            ReflectAddToPlayList();
            return true;
        case CiPodConversion::kiPodConversionPlayListChanged:
            ReflectPlayList();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
