/*
 * Lists files that could not be added and explains the one selected. OnInitDialog connects the
 * list control, listens to it and gives it mFailList, whose entries become rows with file name and
 * path. A selection message then comes back through ListenToMessage to RefreshDescription, which
 * asks UFailureExplanation for the text. The flags from the constructor choose the heading and are
 * passed on for the explanation.
 */
#include "encodingui/conversion/lists/CFailedFilesDialog.h"

#include "encodingui/conversion/lists/CMediaFileListDisplay.h"
#include "encodingui/conversion/lists/UFailureExplanation.h"
#include "mediadata/CMediaFile2.h"

namespace {

CMediaFile2* AsMediaFile(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CMediaFile2::kMediaFileType))
        return nullptr;
    return static_cast<CMediaFile2*>(object);
}

} // namespace

// Here the displayed object is itself the list, so a type check and a cast are enough.
CPersistList* CFailedFilesListControl::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CPersistList::kPersistListType))
        return nullptr;
    return static_cast<CPersistList*>(object);
}

// Makes a row for any non-null object, not just media files; one of another type shows "Error" in
// its columns and the kNothingImage icon.
CObjectDisplay* CFailedFilesListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CMediaFileListDisplay(this) : nullptr;
}

void CFailedFilesListControl::CreateListHeaders() {
    InsertColumn(kFileColumn, "File", LVCFMT_LEFT, kFileWidth);
    InsertColumn(kPathColumn, "Path", LVCFMT_LEFT, kPathWidth);
}

UINT CFailedFilesListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

CString CFailedFilesListControl::GetObjectText(CPersistObject* object, int column, bool) {
    CMediaFile2* file = AsMediaFile(object);
    if (file && column == kFileColumn)
        return file->GetFilePath().GetFileNameOnly();
    if (file && column == kPathColumn)
        return file->GetFilePath().GetFilePath();
    return "Error";
}

// Video takes precedence: a file with one video and two audio tracks gets the video image. Without
// tracks of either kind it gets kNothingImage.
LONG CFailedFilesListControl::GetObjectImage(CPersistObject* object) {
    CMediaFile2* file = AsMediaFile(object);
    if (!file)
        return kNothingImage;
    if (file->GetVideoTrackCount() > 0)
        return kVideoImage;
    return file->GetAudioTrackCount() > 0 ? kAudioImage : kNothingImage;
}

// mFailList starts out null and is read once, in OnInitDialog, so the list has to be in place
// before the dialog is shown.
CFailedFilesDialog::CFailedFilesDialog(bool addAudio, bool addVideo, bool requireAudio, CWnd* parent)
    : CDialog(kTemplateId, parent), mAddAudio(addAudio), mAddVideo(addVideo), mRequireAudio(requireAudio),
      mFailList(nullptr) {}

// The members outlive this body, so the dialog stops listening first; otherwise mList could still
// report to a dialog already being destroyed.
CFailedFilesDialog::~CFailedFilesDialog() { mList.RemoveListener(this); }

void CFailedFilesDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, mList);
}

// Both flags are tested before either alone, or a request for audio and video would get the
// audio-only text. With neither set the result is "Unexpected error."
const char* CFailedFilesDialog::GetHeading(bool addAudio, bool addVideo) {
    if (addAudio && addVideo)
        return "The following files do not contain recognizable video or audio. Please select individual "
               "files to "
               "see more information.";
    if (addAudio)
        return "The following files do not contain recognizable audio. Please select individual files to see "
               "more "
               "information.";
    if (addVideo)
        return "The following files do not contain recognizable video. Please select individual files to see "
               "more "
               "information.";
    return "Unexpected error.";
}

BOOL CFailedFilesDialog::OnInitDialog() {
    // Runs DoDataExchange, which attaches mList to its window; the list calls below depend on
    // that.
    CDialog::OnInitDialog();
    SetDlgItemTextA(kHeadingId, GetHeading(mAddAudio, mAddVideo));
    mList.SetupImageList();
    mList.SetExtendedStyle(mList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Listening starts before the list is filled, so a selection made while filling is noticed as
    // well.
    mList.AddListener(this);
    mList.SetObject(mFailList);
    RefreshDescription();
    return TRUE;
}

// Starts from the prompt text and replaces it only if exactly one media file is selected. With no
// row or two rows selected the prompt remains.
void CFailedFilesDialog::RefreshDescription() {
    CString text = kSelectText;
    if (mList.GetSelectionCount() == 1) {
        CObjectDisplay* row = mList.GetSelection();
        CMediaFile2* file = AsMediaFile(row ? row->GetObjectA() : nullptr);
        if (file)
            text = UFailureExplanation::GetFailureExplanation(file, mAddAudio, mAddVideo, mRequireAudio);
    }
    // A selection message may arrive while the dialog has no window, and then there is no control
    // to write to.
    if (GetSafeHwnd())
        SetDlgItemTextA(kDescriptionId, text);
}

// Handles the selection message itself and leaves every other one to CListener.
bool CFailedFilesDialog::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CObjectDisplay::kObjectDisplaySelected) {
        RefreshDescription();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
