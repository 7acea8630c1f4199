/*
 * Shows the path of the current media file, keeps the preview button enabled only while there is a
 * file, and lets the user edit the file's settings in a modal dialog. The dialog gets the file's
 * data, and after OK CopyBack carries the accepted values from the dialog's copy into the file
 * through its setters. The methods that need the file read it afresh from the controller's object,
 * so they have to cope with none being set.
 */
#include "encodingui/conversion/dialogs/CMediaFile2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/conversion/dialogs/CVideoDetailDialog.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CVideoTrack.h"
#include "mfcutils/app/UWindowsUtils.h"

namespace {

// The cast checks nothing at run time; a null object stays null, which is what the callers test
// for.
CMediaFile2* AsFile(CPersistObject* object) { return static_cast<CMediaFile2*>(object); }

} // namespace

CMediaFile2Controller::CMediaFile2Controller() : mPathEdit(nullptr), mPreviewButton(nullptr) {
    SetExpectedType(CMediaFile2::kMediaFileType);
}

CMediaFile2Controller::~CMediaFile2Controller() {}

// The refresh at the end fills the new controls at once from the object already set, if there is
// one.
void CMediaFile2Controller::SetControls(CEdit* pathEdit, CButton* previewButton) {
    mPathEdit = pathEdit;
    mPreviewButton = previewButton;
    Refresh();
}

void CMediaFile2Controller::ReflectFile() {
    CMediaFile2* file = AsFile(GetObjectA());
    UControlUtils::SetText(mPathEdit,
                           file ? static_cast<const char*>(file->GetFilePath().GetFilePath()) : "-");
}

void CMediaFile2Controller::ReflectPreview() {
    UWindowsUtils::EnableWindow(mPreviewButton, GetObjectA() != nullptr);
}

void CMediaFile2Controller::Refresh() {
    ReflectFile();
    ReflectPreview();
}

const char* CMediaFile2Controller::GetText() {
    CMediaFile2* file = AsFile(GetObjectA());
    if (!file)
        return CObjectController2::GetText();
    return UStringBuffer::Text(file->GetFilePath().GetFileNameOnly());
}

void CMediaFile2Controller::Prompt() {
    CMediaFile2* file = AsFile(GetObjectA());
    if (!file)
        return;
    CVideoDetailDialog dialog;
    dialog.SetData(*file);
    if (dialog.DoModal() == IDOK)
        CopyBack(dialog.GetData());
}

void CMediaFile2Controller::CopyBack(CMediaFile2& copy) {
    CMediaFile2* file = AsFile(GetObjectA());
    if (!file)
        return;
    // The shorter list sets the limit: with two tracks in the file and one in the copy, only track
    // 0 is changed.
    for (int i = 0; i < file->GetVideoTrackCount() && i < copy.GetVideoTrackCount(); ++i) {
        CVideoTrack* track = file->GetVideoTrack(i);
        CVideoTrack* edited = copy.GetVideoTrack(i);
        if (!track || !edited)
            continue;
        // The crop first: a changed edge recomputes the track's ratios, which
        // would overwrite the edited aspect ratio taken before it.
        track->SetCropLeft(edited->GetCropLeft());
        track->SetCropRight(edited->GetCropRight());
        track->SetCropTop(edited->GetCropTop());
        track->SetCropBottom(edited->GetCropBottom());
        track->GetAspectRatio() = edited->GetAspectRatio();
    }
    // A file without slices gets its first one, so the edited times are kept.
    CSliceDuration2* editedSlice = copy.GetSlice(0);
    CSliceDuration2* slice = editedSlice ? file->GetSlice() : nullptr;
    if (slice) {
        // A start beyond the current end would be refused: the end moves first then.
        if (editedSlice->GetStart() > slice->GetEnd())
            slice->SetEnd(editedSlice->GetEnd());
        // With 0 to 10 s in the file and 20 to 30 s edited, 20 lies beyond 10, so the end is
        // already 30 here and the start fits. With 20 to 30 s in the file and 0 to 10 s edited,
        // the start moves first and the end follows.
        slice->SetStart(editedSlice->GetStart());
        slice->SetEnd(editedSlice->GetEnd());
    }
    file->SetSelectVideo(copy.GetSelectVideo());
    file->SetSelectAudio(copy.GetSelectAudio());
    file->SetShowSubtitle(copy.GetShowSubtitle());
    file->SetSelectSubtitle(copy.GetSelectSubtitle());
}
