/*
 * Runs a list control over the media files of a batch. The verifier checks picked or dropped files
 * and broadcasts when it is done; AddFiles then moves the accepted ones into the CMediaList2 that
 * is the control's object, and the list owns them from there. Rows get their text from
 * GetObjectText, which the audio and video subclasses answer column by column. Removal first
 * collects the files, then takes each out of the list and deletes it. Actions on a single file go
 * through GetSelectedFile and do nothing unless exactly one row is selected.
 */
#include "encodingui/conversion/lists/CMediaFileListControl.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "encodingui/conversion/lists/CMediaConversionListControl.h"
#include "encodingui/conversion/lists/CMediaFileListDisplay.h"
#include "encodingui/conversion/lists/UMediaFileOpener.h"
#include "mediadata/CMediaList2.h"

namespace {

// One column heading. Its place in the array becomes the column number that GetObjectText
// receives.
struct SColumn {
    const char* title;
    int format;
    int width;
};

// The order must match the cases of the audio GetObjectText: entry 4 is "Channel", and case 4
// there returns "Stereo" or "Mono". Moving an entry alone would put values under the wrong
// heading.
const SColumn kAudioColumns[CAudioMediaFileListControl::kColumnCount] = {
    {"Convert from", LVCFMT_LEFT, 160},    {"Convert to", LVCFMT_LEFT, 160},
    {"Duration", LVCFMT_RIGHT, 80},        {"Sample Rate", LVCFMT_RIGHT, 80},
    {"Channel", LVCFMT_RIGHT, 60},         {"Bits/Sample", LVCFMT_RIGHT, 80},
    {"Estimated Size", LVCFMT_RIGHT, 100}, {"Status", LVCFMT_RIGHT, 80},
};

// Tied in the same way to the cases of the video GetObjectText. The bound is kColumnCount, so an
// entry too many does not compile, but a missing one leaves a column with a null title and zero
// width.
const SColumn kVideoColumns[CVideoMediaFileListControl::kColumnCount] = {
    {"Convert from", LVCFMT_LEFT, 160}, {"Convert to", LVCFMT_LEFT, 160}, {"Duration", LVCFMT_RIGHT, 70},
    {"Size", LVCFMT_RIGHT, 60},         {"Frame Rate", LVCFMT_RIGHT, 70}, {"Audio", LVCFMT_RIGHT, 80},
    {"Status", LVCFMT_RIGHT, 80},
};

const char* const kNotAvailable = "N/A";

// N is deduced from the table, so the loop cannot run past it when a column is added.
template <size_t N> void InsertColumns(CListCtrl& list, const SColumn (&columns)[N]) {
    for (size_t i = 0; i < N; ++i)
        list.InsertColumn(static_cast<int>(i), columns[i].title, columns[i].format, columns[i].width);
}

// Checked downcast: null for a null object and for one of another type, so callers need to test
// only the result.
CMediaFile2* AsFile(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CMediaFile2::kMediaFileType))
        return nullptr;
    return static_cast<CMediaFile2*>(object);
}

// Format takes variadic arguments and converts nothing, so the value's type must fit the format:
// this overload is for "%.2f", the int one for "%d". Callers cast to int to pick the right one.
CString Number(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString Number(const char* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CMediaFileListControl, CFastObjectListControl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

CMediaFileListControl::CMediaFileListControl(bool addAudio, bool addVideo, bool requireAudio)
    : mVerifier(addAudio, addVideo, requireAudio, true), mAddAudio(addAudio), mAddVideo(addVideo) {
    // The verifier's broadcast is what leads to AddFiles; without this registration checked files
    // would never reach the list.
    mVerifier.AddListener(this);
}

// The verifier is a member, so its destructor runs after this body and may still dispatch messages
// while it waits for a running check. Unregistering first keeps it from calling into a
// half-destroyed control. The object is let go here while this class's overrides still apply,
// which they no longer do in the base destructor.
CMediaFileListControl::~CMediaFileListControl() {
    mVerifier.RemoveListener(this);
    SetObject(nullptr);
}

int CMediaFileListControl::OnCreate(LPCREATESTRUCTA create) {
    if (CFastObjectListControl::OnCreate(create) == -1)
        return -1;
    // Needs the window handle, so it comes after the base class has created the window.
    DragAcceptFiles(TRUE);
    EnableToolTips(TRUE);
    return 0;
}

void CMediaFileListControl::OnDblclk(NMHDR*, LRESULT* result) {
    ShellOpen();
    *result = 0;
}

// The verifier ignores a drop that comes during a check, but the handle is freed in that case too.
void CMediaFileListControl::OnDropFiles(HDROP drop) {
    mVerifier.AddFiles(drop);
    // The names are copied: the drop is ours to free, as for any drop target.
    ::DragFinish(drop);
}

CMediaList2* CMediaFileListControl::GetMediaList() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CMediaList2::kMediaListType))
        return nullptr;
    return static_cast<CMediaList2*>(object);
}

// The pointer leads into the media list itself, so it is good only as long as that object lives.
CPersistList* CMediaFileListControl::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CMediaList2::kMediaListType))
        return nullptr;
    return &static_cast<CMediaList2*>(object)->GetFiles();
}

CObjectDisplay* CMediaFileListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CMediaFileListDisplay(this) : nullptr;
}

UINT CMediaFileListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

// A file with both video and sound gets the video image; a null object or one of another type
// falls back to the audio image.
LONG CMediaFileListControl::GetObjectImage(CPersistObject* object) {
    CMediaFile2* file = AsFile(object);
    return file && file->HasVideo() ? kVideoImage : kAudioImage;
}

CString CMediaFileListControl::GetInputText(CMediaFile2* file, bool full) {
    if (!file)
        return "";
    return full ? file->GetFilePath().GetFilePath() : file->GetFilePath().GetFileNameOnly();
}

void CMediaFileListControl::Add() { mVerifier.Add(); }

// Each file leaves the list before it is deleted, so the list never holds a dead pointer. The
// pointers in the argument are dead afterwards, which is why callers pass a local array and drop
// it.
void CMediaFileListControl::DeleteFiles(CPointerList& files) {
    CMediaList2* list = GetMediaList();
    if (!list)
        return;
    for (int i = 0; i < files.GetItemCount(); ++i) {
        CMediaFile2* file = static_cast<CMediaFile2*>(files.GetAt(i));
        list->RemoveFile(file);
        delete file;
    }
}

// The selected rows are turned into file pointers before any file is deleted, so the deletion does
// not depend on rows that may go away along with their files.
void CMediaFileListControl::Remove() {
    CPointerList selection;
    GetSelection(selection);
    CPointerList files;
    for (int i = 0; i < selection.GetItemCount(); ++i) {
        CObjectDisplay* row = static_cast<CObjectDisplay*>(selection.GetAt(i));
        if (CMediaFile2* file = AsFile(row ? row->GetObjectA() : nullptr))
            files.Add(file);
    }
    SelectAll(false);
    DeleteFiles(files);
}

void CMediaFileListControl::Clear() {
    SelectAll(false);
    CMediaList2* list = GetMediaList();
    if (!list)
        return;
    CPointerList files;
    // Collected into a separate array because DeleteFiles shrinks the list. Going from last to
    // first means files leave from the end: of three, 2 goes first, then 1, then 0.
    for (int i = list->GetFileCount() - 1; i >= 0; --i)
        files.Add(list->GetFile(i));
    DeleteFiles(files);
}

void CMediaFileListControl::RemoveCompleted() {
    CMediaList2* list = GetMediaList();
    if (!list)
        return;
    CPointerList files;
    // Files with a status other than converted stay in the list and are not touched.
    for (int i = list->GetFileCount() - 1; i >= 0; --i) {
        CMediaFile2* file = list->GetFile(i);
        if (file && file->GetStatus() == kStatusConverted)
            files.Add(file);
    }
    DeleteFiles(files);
}

// Two selected rows give null just as none does, so callers never act on an arbitrary one of
// several.
CMediaFile2* CMediaFileListControl::GetSelectedFile() {
    if (GetSelectionCount() != 1)
        return nullptr;
    CObjectDisplay* row = GetSelection();
    return AsFile(row ? row->GetObjectA() : nullptr);
}

void CMediaFileListControl::ShellOpen() {
    if (CMediaFile2* file = GetSelectedFile())
        UMediaFileOpener::Open(file->GetFilePath().GetFilePath());
}

void CMediaFileListControl::RunPropertiesDialog() {
    if (CMediaFile2* file = GetSelectedFile())
        CMediaConversionListControl::ShowProperties(*file);
}

// On false the text is left as the caller passed it; the three getters below do the same.
bool CMediaFileListControl::GetFileName(CString& text) {
    CMediaFile2* file = GetSelectedFile();
    if (!file)
        return false;
    text = file->GetFilePath().GetFileNameOnly();
    return true;
}

bool CMediaFileListControl::GetFileTypeText(CString& text) {
    CMediaFile2* file = GetSelectedFile();
    if (!file)
        return false;
    text = file->GetFileType();
    return true;
}

bool CMediaFileListControl::GetVideoTrackText(CString& text) {
    CMediaFile2* file = GetSelectedFile();
    if (!file)
        return false;
    // The selected index goes into the text one higher, so index 0 is shown as 1.
    text.Format(CMediaConversionListControl::kVideoTrackFormat, file->GetSelectVideo() + 1);
    return true;
}

bool CMediaFileListControl::GetAudioTrackText(CString& text) {
    CMediaFile2* file = GetSelectedFile();
    if (!file)
        return false;
    text.Format(CMediaConversionListControl::kAudioTrackFormat, file->GetSelectAudio() + 1);
    return true;
}

void CMediaFileListControl::AddFiles() {
    CPointerList& files = mVerifier.GetMediaList();
    CMediaList2* list = GetMediaList();
    // Without a list the files stay with the verifier, which deletes them.
    for (int i = 0; list && i < files.GetItemCount(); ++i) {
        CMediaFile2* file = static_cast<CMediaFile2*>(files.GetAt(i));
        if (file)
            list->AddFile(file);
        // Removing the pointer hands ownership to the list; otherwise Reset below would delete a
        // file the list holds. The index steps back because the rest move down: with three files
        // it is 0 on each pass until none are left. Null entries are dropped too.
        files.RemoveAt(i--);
    }
    // The accepted files are already in the list while the failures are explained. Reset must come
    // last, since it empties the fail list that the prompt reads.
    mVerifier.PromptFailedFiles();
    mVerifier.Reset();
}

bool CMediaFileListControl::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CMediaFileVerifier::kMediaFilesVerified) {
        // The files have to be taken during this call, because the verifier deletes what is left
        // once its broadcast returns.
        AddFiles();
        return true;
    }
    return CFastObjectListControl::ListenToMessage(message, p, q);
}

// With these flags a file is accepted when it has an audio track, so a video file with sound
// passes as well.
CAudioMediaFileListControl::CAudioMediaFileListControl() : CMediaFileListControl(true, false, false) {}

void CAudioMediaFileListControl::CreateListHeaders() { InsertColumns(*this, kAudioColumns); }

// The columns describe the first audio track only. A file without one still gets a row, with "N/A"
// in columns 3 to 5.
CString CAudioMediaFileListControl::GetObjectText(CPersistObject* object, int column, bool full) {
    if (column < 0 || column >= kColumnCount)
        return "Error";
    CMediaFile2* file = AsFile(object);
    if (!file)
        return "";
    CAudioTrack* audio = file->GetAudioTrack(0);
    switch (column) {
    case 0:
        return GetInputText(file, full);
    case 1:
        return file->GetOutputFile().GetFileNameOnly();
    case 2:
        return UTimecodeUtils::Format(CMediaConversionListControl::GetSliceMax(*file));
    case 3:
        return audio ? Number("%d", static_cast<int>(audio->GetAudioInfo().GetSampleRate()))
                     : CString(kNotAvailable);
    case 4:
        if (!audio)
            return kNotAvailable;
        if (audio->GetAudioInfo().GetChannel() == 2)
            return "Stereo";
        if (audio->GetAudioInfo().GetChannel() == 1)
            return "Mono";
        // Counts other than one and two are shown as a bare number, so six channels read "6".
        return Number("%d", static_cast<int>(audio->GetAudioInfo().GetChannel()));
    case 5:
        return audio ? Number("%d bits", static_cast<int>(audio->GetAudioInfo().GetBitsPerSample()))
                     : CString(kNotAvailable);
    case 6:
        return CMediaConversionListControl::GetEstimateText(*file);
    // The range check above leaves only column 7, the status, for this case.
    default:
        return CMediaConversionListControl::GetStatusText(*file);
    }
}

// With these flags any file with video is accepted, with or without sound, and a file with audio
// alone is refused.
CVideoMediaFileListControl::CVideoMediaFileListControl() : CMediaFileListControl(false, true, false) {}

void CVideoMediaFileListControl::CreateListHeaders() { InsertColumns(*this, kVideoColumns); }

// Unlike the audio list, the output column shows the whole path, whatever the value of full.
CString CVideoMediaFileListControl::GetObjectText(CPersistObject* object, int column, bool full) {
    if (column < 0 || column >= kColumnCount)
        return "Error";
    CMediaFile2* file = AsFile(object);
    if (!file)
        return "";
    CVideoTrack* video = file->GetVideoTrack(0);
    CAudioTrack* audio = file->GetAudioTrack(0);
    switch (column) {
    case 0:
        return GetInputText(file, full);
    case 1:
        return file->GetOutputFile().GetFilePath();
    case 2:
        return UTimecodeUtils::Format(CMediaConversionListControl::GetSliceMax(*file));
    case 3: {
        if (!video)
            return kNotAvailable;
        CString size;
        size.Format("%dx%d", static_cast<int>(video->GetVideoInfo().GetWidth()),
                    static_cast<int>(video->GetVideoInfo().GetHeight()));
        return size;
    }
    case 4:
        // A rate of 0 is treated as unknown, so the cell does not read "0.00".
        if (!video || video->GetVideoInfo().GetFrameRate() == 0)
            return kNotAvailable;
        return Number("%.2f", video->GetVideoInfo().GetFrameRate());
    case 5:
        // Scaled from hertz: 44100 becomes "44.10khz". Missing sound reads "None" here, as a video
        // without audio is accepted in this list.
        return audio ? Number("%.2fkhz", audio->GetAudioInfo().GetSampleRate() * 0.001) : CString("None");
    default:
        return CMediaConversionListControl::GetStatusText(*file);
    }
}
