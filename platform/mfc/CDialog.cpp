/*
 * Runs dialog windows built from dialog templates, modal or modeless. Both ways end in
 * CreateDlgIndirect, which binds the new window to the object while the dialog manager creates it.
 * A modal run then pumps messages itself until EndDialog stops the loop, and only afterwards hides
 * and destroys the window. Member values go to the controls when the dialog opens and come back on
 * OK. Commands the dialog leaves unhandled may go on to the thread object.
 */
#include "platform/mfc/CDialog.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/CWinThread.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace {

// The dialog manager's procedure: everything reaches the object through the
// window procedure first, so nothing is left to handle here.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

} // namespace

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_pParentWnd(nullptr), m_bModal(FALSE) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    // An integer template name doubles as the help id: a dialog built with MAKEINTRESOURCE(102)
    // gets m_nIDHelp 102. For a string name it stays 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(nIDTemplate), pParentWnd) {}

LPCDLGTEMPLATEA CDialog::LoadTemplate(LPCSTR lpszTemplateName, HINSTANCE* phInst) {
    if (!lpszTemplateName)
        return nullptr;
    // The module is looked up first because the template may live in a module other than the
    // program. It is handed back through phInst so that the window is created with the same
    // instance.
    HINSTANCE module = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC resource = FindResourceA(module, lpszTemplateName, RT_DIALOG);
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    *phInst = module;
    return data ? static_cast<LPCDLGTEMPLATEA>(LockResource(data)) : nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (!lpDialogTemplate)
        return FALSE;
    // The hook is set around this one creation call and removed straight after it, so that no
    // later window is taken for this dialog.
    AfxHookWindowCreate(this);
    HWND hWnd = CreateDialogIndirectParamA(hInst ? hInst : AfxGetResourceHandle(), lpDialogTemplate,
                                           pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hWnd) {
        // Creation can fail after the object was already bound to a handle; Detach drops it so
        // that m_hWnd does not name a dead window.
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    // A help id that is already set wins over the template's id.
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    HINSTANCE module = nullptr;
    return CreateDlgIndirect(LoadTemplate(lpszTemplateName, &module), pParentWnd, module);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

INT_PTR CDialog::DoModal() {
    HINSTANCE module = nullptr;
    LPCDLGTEMPLATEA dialogTemplate = LoadTemplate(m_lpszTemplateName, &module);
    // Returning here, before the owner is disabled, leaves nothing to undo.
    if (!dialogTemplate)
        return -1;

    // The owner is the top-level window of the parent (or of the main window).
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner && AfxGetMainWnd())
        owner = AfxGetMainWnd()->GetSafeHwnd();
    // Disabling a child view would leave its frame usable, so the walk climbs through WS_CHILD
    // windows to the top-level one.
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    BOOL enableOwner = FALSE;
    // The owner is enabled again at the end only if this call disabled it. A nested dialog
    // therefore does not wake a window that an outer dialog has disabled.
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        enableOwner = TRUE;
    }

    // This stays the result if creation fails or WM_QUIT ends the loop before EndDialog is called.
    m_nModalResult = -1;
    m_bModal = TRUE;
    m_bContinueModal = TRUE; // EndDialog inside OnInitDialog clears it before the loop starts
    if (CreateDlgIndirect(dialogTemplate, CWnd::FromHandle(owner), module)) {
        if (m_bContinueModal) {
            if (!(GetStyle() & WS_VISIBLE))
                ShowWindow(SW_SHOWNORMAL);
            AfxGetThreadState()->m_nModalDepth++;
            while (ContinueModal()) {
                MSG msg;
                // GetMessage returns 0 for WM_QUIT and removes it from the queue, so it is posted
                // again for the outer message loop to end as well.
                if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    break;
                }
                if (!AfxPreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            }
            AfxGetThreadState()->m_nModalDepth--;
        }
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_bContinueModal = FALSE;
    // The owner must be enabled and active before the dialog is destroyed; otherwise Windows may
    // activate another program's window instead.
    if (enableOwner)
        ::EnableWindow(owner, TRUE);
    if (owner && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    m_bModal = FALSE;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    if (m_bModal) {
        // A modal dialog is only told to stop; DoModal destroys the window once its loop has
        // ended. The result is stored last, so it is the value DoModal returns.
        EndModalLoop(nResult);
        m_nModalResult = nResult;
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, nResult); // hides a modeless dialog
    }
}

// The result goes back to the dialog manager: TRUE lets it set the default focus, FALSE means the
// dialog has set the focus itself.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange keeps the dialog open so that the user can correct the entry.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard and mouse messages for the dialog or its descendants are offered to
    // IsDialogMessage, which handles Tab, arrows, Enter and Escape.
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input || !m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The codes are compared as unsigned values because CN_UPDATE_COMMAND_UI is defined as
    // (UINT)-1. Ids outside 0x8000 to 0xEFFF stop here, so an unhandled IDOK (1) never reaches the
    // thread.
    bool command = static_cast<UINT>(nCode) == CN_COMMAND || static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI;
    if (!command || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWinThread* thread = AfxGetThread();
    return thread && thread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
