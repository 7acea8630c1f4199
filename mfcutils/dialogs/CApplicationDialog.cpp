/*
 * Runs the life of a main dialog from start to close. OnInitDialog attaches the links menu, sets
 * the title, loads the data, places the window and extends the system menu. From then on moves and
 * resizes store the location, menu commands load or save the data, and closing saves it once more
 * before the Close hook runs. The flag mPlaced separates the start from normal use.
 */
#include "mfcutils/dialogs/CApplicationDialog.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/dialogs/CAboutDialog.h"
#include "windowsutils/UApplicationUtils.h"

BEGIN_MESSAGE_MAP(CApplicationDialog, CTaskBarDialog2)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_WM_MOVE()
ON_WM_SIZE()
ON_COMMAND_RANGE(kFirstLinkCommand, kLastLinkCommand, OnLinkCommand)
ON_UPDATE_COMMAND_UI_RANGE(kFirstLinkCommand, kLastLinkCommand, OnUpdateLinkCommand)
END_MESSAGE_MAP()

CApplicationDialog::CApplicationDialog(UINT templateId, CWnd* pParent)
    : CTaskBarDialog2(templateId, pParent), mLinksMenu(kFirstLinkCommand), mIconPlaceholder(nullptr),
      mRestoreSize(false), mPlaced(false), mIcon(nullptr) {}

CApplicationDialog::~CApplicationDialog() {}

void CApplicationDialog::Close() {}

void CApplicationDialog::DoDataExchange(CDataExchange*) {}

BOOL CApplicationDialog::OnInitDialog() {
    CTaskBarDialog2::OnInitDialog();
    mLinksMenu.Attach(this);
    DWORD id = StApplicationId::Id();
    SetWindowText(UApplicationUtils::GetApplicationNameWithVersion(id));
    LoadDefault();
    UWindowsUtils::PlaceWindow(this, mRestoreSize);
    // Move and size messages that arrive before this point come from creation and placement; the
    // flag keeps them from overwriting the remembered location.
    mPlaced = true;
    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        CString about;
        about.Format("About %s", UApplicationUtils::GetApplicationName(id));
        systemMenu->AppendMenu(MF_SEPARATOR);
        systemMenu->AppendMenu(MF_STRING, kAboutCommand, about);
    }
    return TRUE;
}

void CApplicationDialog::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command internally, so they are masked off.
    // kAboutCommand is 0xE140, whose low four bits are zero, and so survives the mask.
    if ((nID & 0xFFF0) == kAboutCommand) {
        CAboutDialog::About();
        return;
    }
    CTaskBarDialog2::OnSysCommand(nID, lParam);
}

void CApplicationDialog::OnPaint() {
    // The paint DC is created even for an iconic window, because it validates the update region;
    // without that WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (IsIconic()) {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
        if (mIcon)
            dc.DrawIcon((client.Width() - cx + 1) / 2, (client.Height() - cy + 1) / 2, mIcon);
        return;
    }
    // The icon is drawn only while the placeholder control is hidden, centred as 32 by 32 on its
    // rectangle: from left 10 to right 74 it starts at (84 - 32) / 2 = 26.
    CRect place;
    if (mIconPlaceholder && mIcon && !mIconPlaceholder->IsWindowVisible() &&
        UWindowsUtils::GetInParentRect(mIconPlaceholder, &place))
        dc.DrawIcon((place.left + place.right - 32) / 2, (place.top + place.bottom - 32) / 2, mIcon);
}

void CApplicationDialog::OnClose() {
    // Saving precedes Close and the base handler, so the data is written while the dialog still
    // exists.
    SaveDefault();
    Close();
    CTaskBarDialog2::OnClose();
}

void CApplicationDialog::OnFileOpen() { LoadData(); }

void CApplicationDialog::OnFileSave() { SaveData(); }

void CApplicationDialog::OnMove(int x, int y) {
    CTaskBarDialog2::OnMove(x, y);
    if (mPlaced)
        UWindowsUtils::StoreLocation(this);
}

void CApplicationDialog::OnSize(UINT nType, int cx, int cy) {
    CTaskBarDialog2::OnSize(nType, cx, cy);
    // Minimized and maximized sizes are skipped, so the stored location stays that of the normal
    // window.
    if (mPlaced && nType == SIZE_RESTORED)
        UWindowsUtils::StoreLocation(this);
}

void CApplicationDialog::OnLinkCommand(UINT nID) { mLinksMenu.HandleCommand(nID); }

void CApplicationDialog::OnUpdateLinkCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
