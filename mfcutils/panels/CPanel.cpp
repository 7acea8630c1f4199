/*
 * Creates a dialog template as a hidden child of a host window and sizes it to that host or to a
 * tab's display area. Both CreateInWindow overloads go through Create and then call the matching
 * FitInWindow. Enable changes are stored, handed to the OnEnable hook and then broadcast to
 * listeners.
 */
#include "mfcutils/panels/CPanel.h"

#include "platform/mfc/AfxMessageMacros.h"

BEGIN_MESSAGE_MAP(CPanel, CDialog)
ON_WM_KEYUP()
ON_WM_SHOWWINDOW()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPanel::CPanel(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), mTemplateId(templateId), mNativeRect(0, 0, 0, 0), mEnabled(true) {}

CPanel::~CPanel() {}

// The templates are child dialogs, which the system creates only inside a
// parent: the panel is made in its host at once.
bool CPanel::Create(CWnd* host) {
    if (!host || !host->GetSafeHwnd())
        return false;
    if (!CDialog::Create(mTemplateId, host))
        return false;
    // Read before FitInWindow resizes the panel, so mNativeRect keeps the size it had on creation.
    GetClientRect(&mNativeRect);
    if (GetParent()->GetSafeHwnd() != host->GetSafeHwnd())
        SetParent(host);
    ShowWindow(SW_HIDE);
    return true;
}

bool CPanel::CreateInWindow(CWnd* host) {
    if (!Create(host))
        return false;
    FitInWindow(host);
    return true;
}

bool CPanel::CreateInWindow(CTabCtrl* tab) {
    if (!Create(tab))
        return false;
    // The static type CTabCtrl* picks the overload that leaves out the tab row.
    FitInWindow(tab);
    return true;
}

void CPanel::FitInWindow(CWnd* host) {
    if (!host || !m_hWnd)
        return;
    CRect rect;
    host->GetClientRect(&rect);
    MoveWindow(&rect, TRUE);
}

void CPanel::FitInWindow(CTabCtrl* tab) {
    if (!tab || !m_hWnd)
        return;
    CRect rect;
    tab->GetClientRect(&rect);
    tab->AdjustRect(FALSE, &rect);
    MoveWindow(&rect, TRUE);
}

void CPanel::SetEnable(bool enable) {
    if (enable == mEnabled)
        return;
    // Stored before the hook and the broadcast, so both already find the new state in IsEnabled.
    mEnabled = enable;
    OnEnable(enable);
    Broadcast(kPanelEnabled, nullptr, nullptr);
}

CString CPanel::GetDetailedText(bool& valid) {
    valid = true;
    return "";
}

BOOL CPanel::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Bypasses CDialog's version, which would also offer the command to the parent and the thread.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPanel::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { CDialog::OnKeyUp(nChar, nRepCnt, nFlags); }

void CPanel::OnShowWindow(BOOL bShow, UINT nStatus) { CDialog::OnShowWindow(bShow, nStatus); }

void CPanel::OnClose() { CDialog::OnClose(); }

void CPanel::OnDestroy() { CDialog::OnDestroy(); }
