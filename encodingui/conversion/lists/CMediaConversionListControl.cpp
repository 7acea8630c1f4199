/*
 * Shows the items of a conversion list as rows and carries out the user's commands on them. New
 * files pass through the verifier; its broadcast reaches ListenToMessage, and AddFiles copies each
 * file into a new item, lets the format decision configure it and appends it to the list. Each row
 * display follows its item's input and that input's output file. The removing commands first
 * gather the items, then clear the selection, and leave the removal and deletion to DeleteItems.
 * The PSP variant reuses all this and only maps its shorter set of columns onto the full one.
 */
#include "encodingui/conversion/lists/CMediaConversionListControl.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "commondialogs/CDataPropertiesDialog.h"
#include "encodingui/conversion/decisions/CFormatDecision.h"
#include "encodingui/conversion/lists/UDecoderGuids.h"
#include "encodingui/conversion/lists/UMediaFileOpener.h"
#include "mediadata/CConversionList.h"
#include "mediadata/UMediaProperties.h"

namespace {

struct SColumn {
    const char* title;
    int format;
    int width;
};

// The order has to match the column enum of the list control: entry i becomes column i, and
// GetObjectText picks the text by that same number.
const SColumn kColumns[] = {
    {"Original file", LVCFMT_LEFT, 160}, {"Duration", LVCFMT_RIGHT, 80},
    {"Video", LVCFMT_RIGHT, 100},        {"Audio", LVCFMT_RIGHT, 100},
    {"Save to", LVCFMT_LEFT, 160},       {"Estimated Size", LVCFMT_RIGHT, 100},
    {"Status", LVCFMT_RIGHT, 80},
};

// The PSP list's columns, as indexes into kColumns.
const int kPspColumns[] = {
    CMediaConversionListControl::kOriginalColumn, CMediaConversionListControl::kDurationColumn,
    CMediaConversionListControl::kVideoColumn,    CMediaConversionListControl::kAudioColumn,
    CMediaConversionListControl::kEstimateColumn, CMediaConversionListControl::kStatusColumn,
};

const char* const kErrorText = "Error";

// Gives null both for no object and for an object of another type, so callers need a single check.
CMediaConversionData* AsItem(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CMediaConversionData::kMediaConversionDataType))
        return nullptr;
    return static_cast<CMediaConversionData*>(object);
}

} // namespace

CMediaConversionListDisplay::CMediaConversionListDisplay(CObjectDisplay* parent)
    : CMediaFileListDisplay(parent), mInput(nullptr) {}

CMediaConversionListDisplay::~CMediaConversionListDisplay() {
    // The base's destructor no longer reaches this class's SetObject.
    SetInput(nullptr);
}

// If the base refuses the object, the input followed so far is left alone. An object that is not a
// conversion item clears the input.
bool CMediaConversionListDisplay::SetObject(CPersistObject* object) {
    if (!CMediaFileListDisplay::SetObject(object))
        return false;
    CMediaConversionData* item = AsItem(object);
    SetInput(item ? &item->GetInput() : nullptr);
    return true;
}

CPersistFile2* CMediaConversionListDisplay::GetOutputFileOf(CPersistObject* object) {
    CMediaConversionData* item = AsItem(object);
    return item ? &item->GetInput().GetOutputFile() : nullptr;
}

// The listener moves only when the input really changes, so setting the same input again does not
// register this row twice. SetFile runs in either case, because the output file followed by the
// base is derived from the input.
void CMediaConversionListDisplay::SetInput(CMediaFile2* input) {
    if (input != mInput) {
        if (mInput)
            mInput->RemoveListener(this);
        mInput = input;
        if (mInput)
            mInput->AddListener(this);
    }
    SetFile(mInput ? &mInput->GetOutputFile() : nullptr);
}

bool CMediaConversionListDisplay::ListenToMessage(LONG message, void* p, void* q) {
    // A dying input is only forgotten: with mInput null, a later SetInput will not call
    // RemoveListener on a destroyed object. The cast matters because the message carries the
    // address of the CBroadcaster part. The base still gets the message for the file it follows.
    if (message == kMessageBroadcasterDied && mInput && p == static_cast<CBroadcaster*>(mInput))
        mInput = nullptr;
    return CMediaFileListDisplay::ListenToMessage(message, p, q);
}

BEGIN_MESSAGE_MAP(CMediaConversionListControl, CFastObjectListControl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_WM_DROPFILES()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CMediaConversionListControl::CMediaConversionListControl(bool addAudio, bool addVideo, bool requireAudio)
    : mVerifier(addAudio, addVideo, requireAudio, true), mFormatDecision(nullptr) {
    mVerifier.AddListener(this);
}

CMediaConversionListControl::~CMediaConversionListControl() {
    mVerifier.RemoveListener(this);
    // Done here, while this class's GetList and the other overrides can still be reached by
    // virtual calls.
    SetObject(nullptr);
}

int CMediaConversionListControl::OnCreate(LPCREATESTRUCTA create) {
    if (CFastObjectListControl::OnCreate(create) == -1)
        return -1;
    // Both calls need the window, so they wait until the base has created it.
    DragAcceptFiles(TRUE);
    EnableToolTips(TRUE);
    return 0;
}

void CMediaConversionListControl::OnDblclk(NMHDR*, LRESULT* result) {
    ShellOpen();
    *result = 0;
}

void CMediaConversionListControl::OnDropFiles(HDROP drop) {
    mVerifier.AddFiles(drop);
    // The names are copied: the drop is ours to free, as for any drop target.
    ::DragFinish(drop);
}

// Ctrl+A selects every row, as Edit > Select All does.
void CMediaConversionListControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // GetKeyState is negative while the key is held down. A single-selection list leaves the key
    // to the base.
    if (nChar == 'A' && GetKeyState(VK_CONTROL) < 0 && !(GetStyle() & LVS_SINGLESEL)) {
        // Item index -1 applies the state to all rows at once.
        SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        return;
    }
    CFastObjectListControl::OnKeyDown(nChar, nRepCnt, nFlags);
}

CConversionList* CMediaConversionListControl::GetConversionList() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CConversionList::kConversionListType))
        return nullptr;
    return static_cast<CConversionList*>(object);
}

CPersistList* CMediaConversionListControl::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CConversionList::kConversionListType))
        return nullptr;
    return &static_cast<CConversionList*>(object)->GetFiles();
}

CObjectDisplay* CMediaConversionListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CMediaConversionListDisplay(this) : nullptr;
}

void CMediaConversionListControl::CreateListHeaders() {
    for (int i = 0; i < static_cast<int>(sizeof kColumns / sizeof kColumns[0]); ++i)
        InsertColumn(i, kColumns[i].title, kColumns[i].format, kColumns[i].width);
}

UINT CMediaConversionListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

double CMediaConversionListControl::GetSliceMax(CMediaFile2& input) {
    // Never GetSlice(): drawing a row must not add a slice to the input.
    CSliceDuration2* slice = input.GetSliceAt(0);
    // An input without slices counts as whole, so its full duration is shown instead.
    return slice ? slice->GetMax() : input.GetDuration();
}

CString CMediaConversionListControl::GetEstimateText(const CMediaInfo2& input) {
    CString text;
    // Zero means there is no estimate, and the cell stays empty; a size of 2048 reads "2048 KB".
    if (input.GetEstimatedSize() != 0)
        text.Format("%d KB", static_cast<int>(input.GetEstimatedSize()));
    return text;
}

CString CMediaConversionListControl::GetStatusText(const CMediaInfo2& input) {
    switch (input.GetStatus()) {
    case kStatusReady:
        return "Ready";
    case kStatusConverting:
        return "Converting";
    case kStatusConverted:
        return "Converted";
    case kStatusCanceled:
        return "Canceled";
    case kStatusError:
        return "Error";
    }
    // A status outside the cases above leaves the cell blank.
    return "";
}

// The column is checked before the object, so -1 or 7 gives the error text even for a null object,
// while a valid column without an item gives an empty one. The full flag matters only for the
// original file, where it selects the whole path over the bare name.
CString CMediaConversionListControl::GetObjectText(CPersistObject* object, int column, bool full) {
    if (column < 0 || column > kStatusColumn)
        return kErrorText;
    CMediaConversionData* item = AsItem(object);
    if (!item)
        return "";
    CMediaFile2& input = item->GetInput();
    switch (column) {
    case kOriginalColumn:
        return full ? input.GetFilePath().GetFilePath() : input.GetFilePath().GetFileNameOnly();
    case kDurationColumn:
        return UTimecodeUtils::FriendlyFormat(GetSliceMax(input));
    case kVideoColumn:
        return input.GetVideoSummary();
    case kAudioColumn:
        return input.GetAudioSummary();
    case kSaveToColumn:
        return input.GetOutputFile().GetFileNameOnly();
    case kEstimateColumn:
        return GetEstimateText(input);
    // Only the status column can get here, since the range check has turned away everything above
    // it.
    default:
        return GetStatusText(input);
    }
}

LONG CMediaConversionListControl::GetObjectImage(CPersistObject* object) {
    CMediaConversionData* item = AsItem(object);
    // An object that is not a conversion item gets the audio image as well.
    return item && item->GetInput().HasVideo() ? kVideoImage : kAudioImage;
}

void CMediaConversionListControl::Add() { mVerifier.Add(); }

// Expects entries that are conversion items of the current list; the cast is not checked. Each one
// leaves the list before it is deleted, so the list does not keep a pointer to freed memory.
// Without a list nothing is deleted.
void CMediaConversionListControl::DeleteItems(CPointerList& items) {
    CConversionList* list = GetConversionList();
    if (!list)
        return;
    for (int i = 0; i < items.GetItemCount(); ++i) {
        CMediaConversionData* item = static_cast<CMediaConversionData*>(items.GetAt(i));
        list->RemoveFile(item);
        delete item;
    }
}

void CMediaConversionListControl::Remove() {
    CPointerList selection;
    GetSelection(selection);
    // The selection holds row displays, which may go away as items leave the list, so the items
    // themselves are collected first.
    CPointerList items;
    for (int i = 0; i < selection.GetItemCount(); ++i) {
        CObjectDisplay* row = static_cast<CObjectDisplay*>(selection.GetAt(i));
        if (CMediaConversionData* item = AsItem(row ? row->GetObjectA() : nullptr))
            items.Add(item);
    }
    // Clearing the selection before the deletion makes whoever shows the selected item let go of
    // it while it still exists.
    SelectAll(false);
    DeleteItems(items);
    // Repeated so that no row is left selected once the items are gone.
    SelectAll(false);
}

void CMediaConversionListControl::Clear() {
    SelectAll(false);
    CConversionList* list = GetConversionList();
    if (!list)
        return;
    CPointerList items;
    // Gathered from last to first, so DeleteItems takes the items off the end of the list.
    for (int i = list->GetFileCount() - 1; i >= 0; --i)
        items.Add(list->GetFile(i));
    DeleteItems(items);
}

void CMediaConversionListControl::RemoveCompleted() {
    CConversionList* list = GetConversionList();
    if (!list)
        return;
    CPointerList items;
    for (int i = list->GetFileCount() - 1; i >= 0; --i) {
        CMediaConversionData* item = list->GetFile(i);
        // Items that are ready, cancelled or in error stay; from Converted, Error, Converted only
        // the first and third are taken.
        if (item && item->GetInput().GetStatus() == kStatusConverted)
            items.Add(item);
    }
    // As Remove does: whoever shows the selected item lets it go before it is deleted.
    if (items.GetItemCount() > 0)
        SelectAll(false);
    DeleteItems(items);
}

// Answers only for a selection of exactly one row. With none or several it gives null, and the
// commands and texts built on it then do nothing.
CMediaConversionData* CMediaConversionListControl::GetSelectedFile() {
    if (GetSelectionCount() != 1)
        return nullptr;
    CObjectDisplay* row = GetSelection();
    return AsItem(row ? row->GetObjectA() : nullptr);
}

void CMediaConversionListControl::ShellOpen() {
    if (CMediaConversionData* item = GetSelectedFile())
        UMediaFileOpener::Open(item->GetInput().GetFilePath().GetFilePath());
}

void CMediaConversionListControl::ShowProperties(CMediaFile2& input) {
    CDataPropertiesDialog dialog(nullptr);
    // The properties have to be filled in before ReplaceGuid can work on them, and both steps must
    // precede DoModal, which returns only when the dialog is closed.
    UMediaProperties::FillProperties(dialog.GetProperties(), input);
    UDecoderGuids::ReplaceGuid(dialog.GetProperties());
    dialog.DoModal();
}

void CMediaConversionListControl::RunPropertiesDialog() {
    if (CMediaConversionData* item = GetSelectedFile())
        ShowProperties(item->GetInput());
}

// Like the three text getters after it, returns false and leaves the caller's text untouched
// unless a single item is selected.
bool CMediaConversionListControl::GetFileName(CString& text) {
    CMediaConversionData* item = GetSelectedFile();
    if (!item)
        return false;
    text = item->GetInput().GetFilePath().GetFileNameOnly();
    return true;
}

bool CMediaConversionListControl::GetFileTypeText(CString& text) {
    CMediaConversionData* item = GetSelectedFile();
    if (!item)
        return false;
    text = item->GetInput().GetFileType();
    return true;
}

bool CMediaConversionListControl::GetVideoTrackText(CString& text) {
    CMediaConversionData* item = GetSelectedFile();
    if (!item)
        return false;
    // The selected track is counted from zero but shown from one: index 0 reads "Video Track: 1".
    text.Format(kVideoTrackFormat, item->GetInput().GetSelectVideo() + 1);
    return true;
}

bool CMediaConversionListControl::GetAudioTrackText(CString& text) {
    CMediaConversionData* item = GetSelectedFile();
    if (!item)
        return false;
    // Shifted by one in the same way: index 1 reads "Audio Track: 2".
    text.Format(kAudioTrackFormat, item->GetInput().GetSelectAudio() + 1);
    return true;
}

// Runs inside the verifier's broadcast. An item is filled and configured before it joins the list,
// so the list receives it complete. Failed files are reported and the verifier is reset even when
// there was no list to add to.
void CMediaConversionListControl::AddFiles() {
    CPointerList& files = mVerifier.GetMediaList();
    CConversionList* list = GetConversionList();
    for (int i = 0; i < files.GetItemCount(); ++i) {
        CMediaFile2* file = static_cast<CMediaFile2*>(files.GetAt(i));
        if (!file)
            continue;
        // Without a list to hold them the files stay with the verifier,
        // which deletes them.
        if (!list)
            break;
        CMediaConversionData* item = new CMediaConversionData;
        // The item keeps its own copy of the media file, which is why the verifier's object can be
        // deleted below.
        item->GetInput() = *file;
        // The decision is optional; without one the item joins the list with the output settings
        // it was created with.
        if (mFormatDecision)
            mFormatDecision->SetFormat(&item->GetInput(), &item->GetMediaOutput(), true);
        list->AddFile(item);
        // Stepping back makes up for the entry that was removed. With A, null, B: A is taken at
        // index 0, the null now at 0 is passed over, and B is taken at index 1.
        files.RemoveAt(i--);
        delete file;
    }
    mVerifier.PromptFailedFiles();
    mVerifier.Reset();
}

bool CMediaConversionListControl::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CMediaFileVerifier::kMediaFilesVerified) {
        AddFiles();
        // Handled here; only other messages go on to the base.
        return true;
    }
    return CFastObjectListControl::ListenToMessage(message, p, q);
}

// Passed on as addAudio false, addVideo true and requireAudio true.
CPspConversionListControl::CPspConversionListControl() : CMediaConversionListControl(false, true, true) {}

void CPspConversionListControl::CreateListHeaders() {
    for (int i = 0; i < static_cast<int>(sizeof kPspColumns / sizeof kPspColumns[0]); ++i) {
        // Here i is the position on screen, and the table gives the full list's column: position 4
        // takes entry 5, "Estimated Size".
        const SColumn& column = kColumns[kPspColumns[i]];
        InsertColumn(i, column.title, column.format, column.width);
    }
}

CString CPspConversionListControl::GetObjectText(CPersistObject* object, int column, bool full) {
    // Has to come before the table lookup, which a column outside 0 to 5 would read past.
    if (column < 0 || column > kPspStatusColumn)
        return kErrorText;
    // Translates the column for the base: 3 stays 3, but 4 becomes 5 and 5 becomes 6, because
    // "Save to" is left out.
    return CMediaConversionListControl::GetObjectText(object, kPspColumns[column], full);
}
