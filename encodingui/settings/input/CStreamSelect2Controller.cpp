/*
 * Lets the user choose the video, audio and subtitle tracks of a media file and switch subtitles
 * on or off. Tracks are numbered from 0 in the file and from 1 on screen, with GetSelectText and
 * GetSelect converting between the two. Refresh fills the lists and then shows the file's choices,
 * Enter methods store a new choice, and Respond shows changes the file reports. A choice the file
 * refuses is replaced on screen by the stored one.
 */
#include "encodingui/settings/input/CStreamSelect2Controller.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cstdlib>

namespace {

// The unchecked cast relies on the type given to SetExpectedType; null stays null.
CMediaFile2* AsFile(CPersistObject* object) { return static_cast<CMediaFile2*>(object); }

} // namespace

CStreamSelect2Controller::CStreamSelect2Controller()
    : mVideoCombo(nullptr), mAudioCombo(nullptr), mShowSubtitle(nullptr), mSubtitleCombo(nullptr) {
    SetExpectedType(CMediaFile2::kMediaFileType);
}

CStreamSelect2Controller::~CStreamSelect2Controller() {}

CString CStreamSelect2Controller::GetSelectText(unsigned char index) {
    CString text;
    // Index 0 is shown as "1", and 255 as "256"; widening to int before adding keeps 255 from
    // wrapping.
    text.Format("%d", static_cast<int>(index) + 1);
    return text;
}

unsigned char CStreamSelect2Controller::GetSelect(const char* text) {
    // "3" gives 2. Text that does not start with a number makes atoi return 0, and the cast turns
    // the resulting -1 into 255.
    return static_cast<unsigned char>(atoi(text ? text : "") - 1);
}

void CStreamSelect2Controller::SetControls(CComboBox* videoCombo, CComboBox* audioCombo,
                                           CButton* showSubtitle, CComboBox* subtitleCombo) {
    mVideoCombo = videoCombo;
    mAudioCombo = audioCombo;
    mShowSubtitle = showSubtitle;
    mSubtitleCombo = subtitleCombo;
    // Comes last because it works on all four controls, which must be stored by then.
    Refresh();
}

void CStreamSelect2Controller::Populate(CComboBox* combo, int count) {
    if (!UControlUtils::HasWindow(combo))
        return;
    UControlUtils::ResetContent(combo);
    // With no file bound the list stays empty, which differs from a file without tracks: that one
    // gets the kNoTrackText entry.
    if (!GetObjectA())
        return;
    if (count <= 0) {
        UControlUtils::AddItem(combo, kNoTrackText);
        return;
    }
    // A track index has to fit in an unsigned char, so a file with 300 tracks would list "1" to
    // "256".
    for (int i = 0; i < count && i < 256; ++i)
        UControlUtils::AddItem(combo, GetSelectText(static_cast<unsigned char>(i)));
}

void CStreamSelect2Controller::PopulateSelectVideoCombo() {
    CMediaFile2* file = AsFile(GetObjectA());
    Populate(mVideoCombo, file ? file->GetVideoTrackCount() : 0);
}

void CStreamSelect2Controller::PopulateSelectAudioCombo() {
    CMediaFile2* file = AsFile(GetObjectA());
    Populate(mAudioCombo, file ? file->GetAudioTrackCount() : 0);
}

void CStreamSelect2Controller::PopulateSelectSubtitleCombo() {
    CMediaFile2* file = AsFile(GetObjectA());
    Populate(mSubtitleCombo, file ? file->GetSubtitleTrackCount() : 0);
}

// With hide set, the combo disappears when there are no tracks and comes back when there are.
// Otherwise its visibility is left to another method.
void CStreamSelect2Controller::ReflectSelect(CComboBox* combo, int count, unsigned char index, bool hide) {
    if (!UControlUtils::HasWindow(combo))
        return;
    if (GetObjectA() && count > 0) {
        if (hide)
            UWindowsUtils::ShowWindow(combo, true);
        // The match has to be exact, as "1" is also the beginning of "10".
        UControlUtils::SelectExact(combo, GetSelectText(index));
    } else if (hide) {
        UWindowsUtils::ShowWindow(combo, false);
    }
}

void CStreamSelect2Controller::ReflectSelectVideo() {
    CMediaFile2* file = AsFile(GetObjectA());
    // Without a file the count is 0, so the combo gets hidden.
    ReflectSelect(mVideoCombo, file ? file->GetVideoTrackCount() : 0, file ? file->GetSelectVideo() : 0,
                  true);
}

void CStreamSelect2Controller::ReflectSelectAudio() {
    CMediaFile2* file = AsFile(GetObjectA());
    ReflectSelect(mAudioCombo, file ? file->GetAudioTrackCount() : 0, file ? file->GetSelectAudio() : 0,
                  true);
}

void CStreamSelect2Controller::ReflectSelectSubtitle() {
    CMediaFile2* file = AsFile(GetObjectA());
    if (file)
        ReflectSelect(mSubtitleCombo, file->GetSubtitleTrackCount(), file->GetSelectSubtitle(), false);
}

void CStreamSelect2Controller::ReflectShowSubtitle() {
    CMediaFile2* file = AsFile(GetObjectA());
    // The file is tested first, so the later calls are skipped when it is null. The checkbox and
    // combo appear only if the file has subtitles and the system supports them.
    bool offered = file && file->HasSubtitle() && CDirectShowSystem2::SupportSubtitle();
    UWindowsUtils::ShowWindow(mShowSubtitle, offered);
    UWindowsUtils::ShowWindow(mSubtitleCombo, offered);
    if (!offered)
        return;
    UWindowsUtils::SetCheck(mShowSubtitle, file->GetShowSubtitle());
    // While subtitles are switched off the combo stays visible but cannot be used.
    UWindowsUtils::EnableWindow(mSubtitleCombo, file->GetShowSubtitle());
}

void CStreamSelect2Controller::EnterSelectVideo() {
    CMediaFile2* file = AsFile(GetObjectA());
    // A refused index, as one that matches no track may be, leads to the stored track being
    // selected again.
    if (file && UControlUtils::HasWindow(mVideoCombo) &&
        !file->SetSelectVideo(GetSelect(UControlUtils::GetSelectedText(mVideoCombo))))
        ReflectSelectVideo();
}

void CStreamSelect2Controller::EnterSelectAudio() {
    CMediaFile2* file = AsFile(GetObjectA());
    if (file && UControlUtils::HasWindow(mAudioCombo) &&
        !file->SetSelectAudio(GetSelect(UControlUtils::GetSelectedText(mAudioCombo))))
        ReflectSelectAudio();
}

void CStreamSelect2Controller::EnterSelectSubtitle() {
    CMediaFile2* file = AsFile(GetObjectA());
    if (file && UControlUtils::HasWindow(mSubtitleCombo) &&
        !file->SetSelectSubtitle(GetSelect(UControlUtils::GetSelectedText(mSubtitleCombo))))
        ReflectSelectSubtitle();
}

void CStreamSelect2Controller::EnterShowSubtitle() {
    CMediaFile2* file = AsFile(GetObjectA());
    // On refusal ReflectShowSubtitle resets the checkbox and also the enabled state of the combo
    // that depends on it.
    if (file && UControlUtils::HasWindow(mShowSubtitle) &&
        !file->SetShowSubtitle(UWindowsUtils::GetCheck(mShowSubtitle)))
        ReflectShowSubtitle();
}

// The lists are filled before the Reflect calls, since emptying a combo drops its selection and
// SelectExact needs the items to be there.
void CStreamSelect2Controller::Refresh() {
    PopulateSelectVideoCombo();
    PopulateSelectAudioCombo();
    PopulateSelectSubtitleCombo();
    ReflectSelectVideo();
    ReflectSelectAudio();
    ReflectShowSubtitle();
    ReflectSelectSubtitle();
}

bool CStreamSelect2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test matters when no file is bound, as a null sender would then equal GetObjectA.
    if (sender && sender == GetObjectA()) {
        // These cases update selections and the subtitle controls but do not rebuild the lists,
        // which Refresh does.
        switch (code) {
        case CMediaStream::kMediaStreamSelectVideoChanged:
            ReflectSelectVideo();
            return true;
        case CMediaStream::kMediaStreamSelectAudioChanged:
            ReflectSelectAudio();
            return true;
        case CMediaStream::kMediaStreamShowSubtitleChanged:
            ReflectShowSubtitle();
            return true;
        case CMediaStream::kMediaStreamSelectSubtitleChanged:
            ReflectSelectSubtitle();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
