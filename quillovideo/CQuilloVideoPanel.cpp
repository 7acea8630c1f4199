#include "quillovideo/CQuilloVideoPanel.h"

#include "encodingui/CProgramOptionsDialog.h"
#include "mfcutils/app/StWindowUpdate.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/dialogs/CErrorDialog.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/mfc/AfxMessageMacros.h"
#include "quillovideo/QuilloVideoResource.h"

const char* const CQuilloVideoPanel::kItemCaption = "Convert File:";
const char* const CQuilloVideoPanel::kFolderCaption = "Output Directory:";

BEGIN_MESSAGE_MAP(CQuilloVideoPanel, CMainPanel)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_COMMAND(ID_FILE_OPTIONS, OnOptions)
ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_FILE_NAME, ID_INDICATOR_AUDIO_TRACK, OnUpdatePane)
END_MESSAGE_MAP()

CQuilloVideoPanel::CQuilloVideoPanel(CWnd* parent)
    : CMainPanel(IDD_QUILLOVIDEO_PANEL, parent), mContainer(nullptr), mItemExpander(nullptr),
      mItemPanel(0, nullptr), mFolderExpander(nullptr), mFolderPanel(false, 0, nullptr) {
    mContainer.AddListener(this);
    mHost.SetDataObject(&mDocument);
}

CQuilloVideoPanel::~CQuilloVideoPanel() {
    mContainer.RemoveListener(this);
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
    CMainPanel::OnInitDialog();
    mList.SetExtendedStyle(mList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    mContainer.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mContainer, &mSettingFrame);
    mContainer.ShowWindow(SW_SHOW);
    mContainer.AddPanel(&mItemExpander, &mItemPanel, kItemCaption);
    mItemPanel.SetFormatDecision(&mDecision);
    mContainer.AddPanel(&mFolderExpander, &mFolderPanel, kFolderCaption);
    mItemPanel.SetAutoShow(true);
    mContainer.Arrange();
    mFolderPanel.SetObject(&mDocument.GetFilePath());
    return TRUE;
}

bool CQuilloVideoPanel::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CPanel::kPanelRequestSize) {
        // The container tells its wanted size in the second parameter.
        CRect* wanted = static_cast<CRect*>(q ? q : p);
        if (wanted && mList.GetSafeHwnd() && mContainer.GetSafeHwnd()) {
            CRect client;
            GetClientRect(&client);
            int height = wanted->Height();
            mList.MoveWindow(0, 0, client.Width(), client.Height() - height, TRUE);
            mContainer.MoveWindow(0, client.Height() - height, wanted->Width(), height, TRUE);
        }
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

void CQuilloVideoPanel::ShowSelectedItem() {
    StWindowUpdate lock(this);
    mContainer.SetLiveArrange(false);
    mItemPanel.SetObject(nullptr);
    mContainer.SetLiveArrange(true);
}

void CQuilloVideoPanel::OnSize(UINT nType, int cx, int cy) {
    CMainPanel::OnSize(nType, cx, cy);
    if (mContainer.GetSafeHwnd())
        mContainer.Arrange();
}

void CQuilloVideoPanel::OnDestroy() {
    CPanel::OnDestroy();
    if (!DidLoadRun())
        return;
    if (!mHost.SaveDefault())
        ReportSaveFailure(UDirectoryUtils::GetUserAppDataDirectory() + CPersistDataHost::GetDefaultFileName());
}

void CQuilloVideoPanel::ReportSaveFailure(const char* path) {
    CString text;
    text.Format("The conversion list could not be saved to %s. Check that the folder exists and that the file "
                "can be written.",
                path);
    CErrorDialog::Prompt(text);
}

void CQuilloVideoPanel::OnOptions() {
    if (CProgramOptionsDialog::Prompt()) {
        CConversionList& list = mDocument.GetConversionList();
        for (int i = 0; i < list.GetFileCount(); ++i)
            if (CMediaConversionData* item = list.GetFile(i))
                mDecision.SetFormat(&item->GetInput(), &item->GetMediaOutput(), false);
    }
    UWindowsUtils::Refresh(&mList);
}

void CQuilloVideoPanel::OnUpdatePane(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
