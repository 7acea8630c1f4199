/*
 * Runs the main panel: it lays out the list and the setting sections, starts conversions and keeps
 * the document on disk. The container, the list, the task and its loop all report to
 * ListenToMessage, which resizes, shows the selection or saves. Saving compares a serialized image
 * of the document with mSavedImage, from the timer, from the steps of a run and in OnDestroy.
 * IsConverting is the shared gate that keeps commands from changing items under a running task.
 */
#include "quillovideo/CQuilloVideoPanel.h"

#include "basicutils/framework/CPersistStorage.h"
#include "encodingui/conversion/dialogs/CProgramOptionsDialog.h"
#include "encodingui/conversion/loops/CConversionPlaybackLoop.h"
#include "graphengine/admin/CDxLoop2.h"
#include "mfcutils/app/StWindowUpdate.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/dialogs/CErrorDialog.h"
#include "platform/mfc/AfxMessageMacros.h"
#include "quillovideo/CQuilloConversionTask.h"
#include "quillovideo/QuilloVideoResource.h"

const char* const CQuilloVideoPanel::kItemCaption = "Convert File:";
const char* const CQuilloVideoPanel::kFolderCaption = "Output Directory:";

BEGIN_MESSAGE_MAP(CQuilloVideoPanel, CMainPanel)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(ID_VIDEO_ADD, OnAdd)
ON_COMMAND(ID_VIDEO_REMOVE, OnRemove)
ON_COMMAND(ID_VIDEO_CLEAR, OnClear)
ON_COMMAND(ID_VIDEO_REMOVE_COMPLETED, OnRemoveCompleted)
ON_COMMAND(ID_VIDEO_CONVERT, OnConvert)
ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_VIDEO_PLAY, OnPlay)
ON_UPDATE_COMMAND_UI(ID_VIDEO_PLAY, OnUpdatePlay)
ON_COMMAND(ID_FILE_OPTIONS, OnOptions)
ON_COMMAND(CMainPanel::kFileOpen, OnOpenList)
ON_UPDATE_COMMAND_UI(ID_VIDEO_CONVERT, OnUpdateIdle)
ON_UPDATE_COMMAND_UI(ID_VIDEO_REMOVE, OnUpdateIdle)
ON_UPDATE_COMMAND_UI(ID_VIDEO_CLEAR, OnUpdateIdle)
ON_UPDATE_COMMAND_UI(ID_VIDEO_REMOVE_COMPLETED, OnUpdateIdle)
ON_UPDATE_COMMAND_UI(ID_FILE_OPTIONS, OnUpdateIdle)
ON_UPDATE_COMMAND_UI(CMainPanel::kFileOpen, OnUpdateIdle)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_FILE_NAME, OnUpdateFileName)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_FILE_TYPE, OnUpdateFileType)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_VIDEO_TRACK, OnUpdateVideoTrack)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_AUDIO_TRACK, OnUpdateAudioTrack)
END_MESSAGE_MAP()

CQuilloVideoPanel::CQuilloVideoPanel(CWnd* parent)
    : CMainPanel(IDD_QUILLOVIDEO_PANEL, parent), mContainer(nullptr), mItemExpander(nullptr),
      mItemPanel(0, nullptr), mFolderExpander(nullptr), mFolderPanel(false, 0, nullptr), mTask(nullptr),
      mList(false, true, true), mSaveFailureTold(false) {
    mContainer.AddListener(this);
    mList.AddListener(this);
    mHost.SetDataObject(&mDocument);
    mList.SetFormatDecision(&mDecision);
}

// The order matters. The task goes first because it borrows the document, the video window and
// this panel as listener. The window goes last, and its OnDestroy may still save the document. By
// then a derived class is already gone, so a failed save calls this class's ReportSaveFailure, not
// an override.
CQuilloVideoPanel::~CQuilloVideoPanel() {
    // Its destruction stops a conversion that still runs.
    delete mTask;
    mTask = nullptr;
    mContainer.RemoveListener(this);
    mList.RemoveListener(this);
    // The window must go while the members it saves and shows still exist.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CQuilloVideoPanel::DoDataExchange(CDataExchange* pDX) {
    CMainPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIDEO_WINDOW, mVideoWindow);
    DDX_Control(pDX, IDC_SETTING_FRAME, mSettingFrame);
    DDX_Control(pDX, IDC_CONVERSION_LIST, mList);
}

BOOL CQuilloVideoPanel::OnInitDialog() {
    // The list and the setting frame get their windows through DoDataExchange, which the dialog's
    // initialization runs, so work on them has to follow this call.
    CMainPanel::OnInitDialog();
    // The list comes from the template: what its own creation would set up is done here.
    mList.SetupImageList();
    mList.SetExtendedStyle(mList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    mContainer.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mContainer, &mSettingFrame);
    mContainer.ShowWindow(SW_SHOW);
    mContainer.AddPanel(&mItemExpander, &mItemPanel, kItemCaption);
    mItemPanel.SetFormatDecision(&mDecision);
    mContainer.AddPanel(&mFolderExpander, &mFolderPanel, kFolderCaption);
    mItemPanel.SetAutoShow(true);
    mContainer.Arrange();
    mList.SetObject(&mDocument.GetConversionList());
    mFolderPanel.SetObject(&mDocument.GetFilePath());
    mList.EnableToolTips(TRUE);
    // Without a load there is no timer, and OnDestroy returns early too, so this panel does not
    // write a document that was never read over the file.
    if (DidLoadRun()) {
        mLoadReport = DescribeLoad();
        // A file that was not read whole is replaced by what was read at the
        // first look (its copy is kept); one read whole already holds it.
        if (mHost.WasReadWhole())
            mSavedImage = DocumentImage();
        SetTimer(kSaveTimer, kSaveInterval, nullptr);
    }
    return TRUE;
}

namespace {

// The name of a stored item that could not be read whole: its input file
// when that much was read.
CString DamagedItemText(const CPersistList::SDamagedItem& damaged) {
    CString text;
    // Positions count from zero: position 2 is told as "item 3", or "item 3 (clip.avi)" when the
    // input name was read.
    text.Format("item %d", static_cast<int>(damaged.position) + 1);
    CPersistObject* object = damaged.item;
    // The type is checked before the static_cast; a null item or one of another type is named by
    // its position alone.
    if (object && object->IsInstanceOf(CMediaConversionData::kMediaConversionDataType)) {
        CString name = static_cast<CMediaConversionData*>(object)->GetInput().GetFilePath().GetFileNameOnly();
        if (!name.IsEmpty())
            text += " (" + name + ")";
    }
    return text;
}

} // namespace

// Turns the load result into one message. The failed and skipped cases have fixed texts, the
// damaged case collects a sentence for each kind of loss, and any other result returns an empty
// text, which OnTimer takes as nothing to tell. All but that last case end with what became of the
// old file.
CString CQuilloVideoPanel::DescribeLoad() {
    CString path = CPersistDataHost::GetDefaultPath();
    CString text;
    switch (mHost.GetLoadResult()) {
    case UPersistStorage::kFailed:
        text.Format("The conversion list %s could not be read: it is not a file this program wrote, or it "
                    "cannot be opened. The list starts empty.",
                    static_cast<LPCSTR>(path));
        break;
    case UPersistStorage::kSkipped:
        text.Format(
            "The conversion list %s was not read: the program ended while reading it the last two times. "
            "The list starts empty.",
            static_cast<LPCSTR>(path));
        break;
    case UPersistStorage::kDamaged: {
        text.Format("The conversion list %s is damaged. ", static_cast<LPCSTR>(path));
        // The break leaves the switch, not just this block, so the details of the list are passed
        // over but the sentence about the kept file still follows.
        if (mDocument.WasLoadRefused()) {
            text += "It holds no conversion list that could be read: the list and the output folder start "
                    "empty. ";
            break;
        }
        CPersistList& files = mDocument.GetConversionList().GetFiles();
        CString read, dropped;
        for (const CPersistList::SDamagedItem& damaged : files.GetDamagedItems()) {
            // An entry with an item was read in part and is still in the list; one without was
            // dropped. The reference picks which of the two name lists grows.
            CString& names = damaged.item ? read : dropped;
            if (!names.IsEmpty())
                names += ", ";
            names += DamagedItemText(damaged);
        }
        // What was lost, part by part; the rest was read as it was saved.
        CString lost;
        if (files.WasCountLost()) {
            CString count;
            count.Format("Its count of items could not be read: the %d items found in it were read. ",
                         files.GetItemCount());
            lost += count;
        }
        if (!read.IsEmpty())
            lost +=
                "Some settings of these items could not be read and were left at their defaults: " + read +
                ". ";
        if (!dropped.IsEmpty())
            lost += "These items could not be read and were left out: " + dropped + ". ";
        if (files.GetMissingCount() > 0) {
            CString missing;
            missing.Format("%d more items it names are not in the file. ",
                           static_cast<int>(files.GetMissingCount()));
            lost += missing;
        }
        // A fallback for list damage that none of the sentences above has described.
        if (lost.IsEmpty() && mDocument.WasListDamaged()) {
            CString list;
            list.Format("Its list of items could not be read whole: %d items were read. ",
                        files.GetItemCount());
            lost += list;
        }
        if (mDocument.WasFolderLost())
            lost += "The output folder could not be read: choose it again. ";
        // Tested after all the specific losses: with none of them the general sentence stands
        // alone, while with some, device damage adds its "other settings" sentence.
        if (lost.IsEmpty())
            lost = "Some of its settings could not be read and were left at their defaults. ";
        else if (mDocument.WereDevicesDamaged())
            lost += "Some of its other settings could not be read and were left at their defaults. ";
        text += lost;
        // Comes last, since the text above is built from these damage records.
        files.ForgetDamage();
        break;
    }
    default:
        return "";
    }
    if (!mHost.GetKeptFile().IsEmpty())
        text += "\nThe file is kept as " + mHost.GetKeptFile() + ".";
    else
        text += "\nThe file could not be kept aside, so the list will not be saved over it.";
    return text;
}

// Saves the document into memory under the data host's key. The bytes are copied because the
// buffer belongs to the local storage, and with their length, so zero bytes count in the
// comparison. No data gives an empty string.
std::string CQuilloVideoPanel::DocumentImage() {
    CPersistStorage image;
    mDocument.Save(CPersistDataHost::kDataKey, image);
    ULONG length = 0;
    const BYTE* bytes = image.GetData(length);
    return std::string(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
}

void CQuilloVideoPanel::SaveIfChanged(bool converting) {
    // The timer passes false and stays out of a run; the run's own messages pass true and get
    // through.
    if (!converting && IsConverting())
        return;
    // A file that could not be kept aside is left alone, as the start told;
    // only the save at the end says again that the list is not written.
    if (UPersistStorage::IsHeld(CPersistDataHost::GetDefaultPath()))
        return;
    std::string current = DocumentImage();
    if (current == mSavedImage)
        return;
    if (mHost.SaveDefault()) {
        // The image is replaced only after a successful save. After a failure the difference
        // remains, so the next tick tries again, about once a second, while mSaveFailureTold keeps
        // the message from coming back each time.
        mSavedImage.swap(current);
        mSaveFailureTold = false;
    } else if (!mSaveFailureTold) {
        // Set before the message opens: timer ticks still arrive while it is up, and a failed save
        // in one of them would open a second.
        mSaveFailureTold = true;
        ReportSaveFailure(CPersistDataHost::GetDefaultPath());
    }
}

void CQuilloVideoPanel::OnTimer(UINT_PTR id) {
    if (id != kSaveTimer) {
        CMainPanel::OnTimer(id);
        return;
    }
    if (!mLoadReport.IsEmpty()) {
        // Told once, before anything else: ticks during the message do not repeat it.
        CString report = mLoadReport;
        mLoadReport.Empty();
        CErrorDialog::Prompt(report);
    }
    SaveIfChanged(false);
}

bool CQuilloVideoPanel::ListenToMessage(LONG message, void* p, void* q) {
    // The statuses of the run are written as each item starts and ends, so a
    // kill never leaves an item "Converted" that the run set back.
    if (message == CConversionPlaybackLoop::kCurrentItemChanged || message == CDxLoop2::kItemDone ||
        message == CDxLoop2::kLoopEnded) {
        SaveIfChanged(true);
        return true;
    }
    if (message == CObjectDisplay::kObjectDisplaySelected) {
        ShowSelectedItem();
        return true;
    }
    if (message == CPanel::kPanelRequestSize) {
        // The container tells its wanted size in the second parameter.
        CRect* wanted = static_cast<CRect*>(q ? q : p);
        if (wanted && mList.GetSafeHwnd() && mContainer.GetSafeHwnd()) {
            CRect client;
            GetClientRect(&client);
            int height = wanted->Height();
            // The container sits at the bottom with the height it asked for and the list takes the
            // rest: in a client area 400 high, a request for 150 gives the list 0 to 250 and the
            // container 250 to 400.
            mList.MoveWindow(0, 0, client.Width(), client.Height() - height, TRUE);
            mContainer.MoveWindow(0, client.Height() - height, wanted->Width(), height, TRUE);
        }
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

void CQuilloVideoPanel::ShowSelectedItem() {
    StWindowUpdate lock(this);
    // Live arranging is off while the item panel changes its object and comes back on once the
    // change is complete.
    mContainer.SetLiveArrange(false);
    CMediaConversionData* item = mList.GetSelectedFile();
    // Only an item of exactly this type reaches the panel; any other type, or no item, clears it.
    mItemPanel.SetObject(
        item && item->GetObjectType() == CMediaConversionData::kMediaConversionDataType ? item : nullptr);
    mContainer.SetLiveArrange(true);
}

void CQuilloVideoPanel::OnSize(UINT nType, int cx, int cy) {
    CMainPanel::OnSize(nType, cx, cy);
    // Sizes arrive while the window is still being created, before the container has one. The list
    // and the container are not placed here but in ListenToMessage, when the container asks for
    // its size.
    if (mContainer.GetSafeHwnd())
        mContainer.Arrange();
}

void CQuilloVideoPanel::OnDestroy() {
    // Stopped first, so no tick starts a save while the window goes down.
    KillTimer(kSaveTimer);
    CPanel::OnDestroy();
    if (!DidLoadRun())
        return;
    // A list that did not change since it was last written or read is on
    // disk already (a read-only one is then left without a word).
    if (DocumentImage() == mSavedImage &&
        GetFileAttributesA(CPersistDataHost::GetDefaultPath()) != INVALID_FILE_ATTRIBUTES)
        return;
    if (!mHost.SaveDefault())
        ReportSaveFailure(CPersistDataHost::GetDefaultPath());
}

void CQuilloVideoPanel::ReportSaveFailure(const char* path) {
    CString text;
    text.Format(
        "The conversion list could not be saved to %s. Check that the folder exists and that the file "
        "can be written.",
        path);
    CErrorDialog::Prompt(text);
}

// A finished task stays in mTask until the next OnConvert, so the pointer alone does not tell that
// a run is going on.
bool CQuilloVideoPanel::IsConverting() const { return mTask && (mTask->IsRunning() || mTask->IsReporting()); }

// Adding has no IsConverting check, unlike the commands below: it stays possible during a run.
void CQuilloVideoPanel::OnAdd() { mList.Add(); }

void CQuilloVideoPanel::OnRemove() {
    // Checked here although OnUpdateIdle disables the command: that state is refreshed only now
    // and then, so a command can still arrive just after a run has begun.
    if (!IsConverting())
        mList.Remove();
}

void CQuilloVideoPanel::OnClear() {
    if (!IsConverting())
        mList.Clear();
}

void CQuilloVideoPanel::OnRemoveCompleted() {
    if (!IsConverting())
        mList.RemoveCompleted();
}

void CQuilloVideoPanel::OnConvert() {
    // One run at a time: the running one is in mTask's hands.
    if (IsConverting())
        return;
    SetFocus();
    // Frees the finished task of the previous run; the check above has ruled out one that still
    // runs or shows its report.
    delete mTask;
    mTask = new CQuilloPspConversionTask;
    // The panel listens twice: here to the task, and through SetLoopListener to the loop, whose
    // item messages trigger the saves. All of this has to be set before Start, as the loop takes
    // the batch and the listener when it is created.
    mTask->AddListener(this);
    mTask->SetVideoWindow(nullptr, &mVideoWindow);
    mTask->SetBatch(&mDocument);
    mTask->SetLoopListener(this);
    mTask->Start();
}

void CQuilloVideoPanel::OnProperties() { mList.RunPropertiesDialog(); }

void CQuilloVideoPanel::OnUpdateProperties(CCmdUI* pCmdUI) {
    pCmdUI->Enable(mList.GetSelectedFile() != nullptr);
}

void CQuilloVideoPanel::OnPlay() { mList.ShellOpen(); }

// Needs exactly one selected row, while the properties command asks for a selected file.
void CQuilloVideoPanel::OnUpdatePlay(CCmdUI* pCmdUI) { pCmdUI->Enable(mList.GetSelectedCount() == 1); }

void CQuilloVideoPanel::OnOpenList() {
    if (!IsConverting())
        CMainPanel::OnFileOpen();
}

void CQuilloVideoPanel::OnUpdateIdle(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsConverting()); }

// Shared by the four status panes below: each list query returns whether it has something to show,
// and when it has not, the pane is disabled and its text emptied, whatever the query left in the
// string.
void CQuilloVideoPanel::ShowPane(CCmdUI* pCmdUI, bool shown, const CString& text) {
    pCmdUI->Enable(shown);
    pCmdUI->SetText(shown ? static_cast<LPCSTR>(text) : "");
}

void CQuilloVideoPanel::OnUpdateFileName(CCmdUI* pCmdUI) {
    CString text;
    bool shown = mList.GetFileName(text);
    ShowPane(pCmdUI, shown, text);
}

void CQuilloVideoPanel::OnUpdateFileType(CCmdUI* pCmdUI) {
    CString text;
    bool shown = mList.GetFileTypeText(text);
    ShowPane(pCmdUI, shown, text);
}

void CQuilloVideoPanel::OnUpdateVideoTrack(CCmdUI* pCmdUI) {
    CString text;
    bool shown = mList.GetVideoTrackText(text);
    ShowPane(pCmdUI, shown, text);
}

void CQuilloVideoPanel::OnUpdateAudioTrack(CCmdUI* pCmdUI) {
    CString text;
    bool shown = mList.GetAudioTrackText(text);
    ShowPane(pCmdUI, shown, text);
}

void CQuilloVideoPanel::OnOptions() {
    if (IsConverting())
        return;
    // Accepted options can change the format decision, so it is applied again to each item in the
    // list, not just to those added later. This rewrites the items' outputs, hence the check
    // above.
    if (CProgramOptionsDialog::Prompt()) {
        CConversionList& list = mDocument.GetConversionList();
        for (int i = 0; i < list.GetFileCount(); ++i)
            if (CMediaConversionData* item = list.GetFile(i))
                mDecision.SetFormat(&item->GetInput(), &item->GetMediaOutput(), false);
    }
    // Runs after a cancelled dialog as well; it only redraws the list.
    UWindowsUtils::Refresh(&mList);
}
