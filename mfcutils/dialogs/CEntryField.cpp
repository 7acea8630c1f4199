/*
 * Reports a commit on the release of Enter and on loss of focus, without checking whether the text
 * changed, so listeners must bear repeated commits.
 */
#include "mfcutils/dialogs/CEntryField.h"

BEGIN_MESSAGE_MAP(CEntryField, CEdit)
ON_WM_KILLFOCUS()
ON_WM_KEYUP()
END_MESSAGE_MAP()

CEntryField::CEntryField() {}

CEntryField::~CEntryField() {}

void CEntryField::SunkenInsteadOfBorder(CREATESTRUCTA& cs) {
    if (cs.style & WS_BORDER) {
        // The two edges are exchanged, not added, so the field never shows both.
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
}

BOOL CEntryField::PreCreateWindow(CREATESTRUCTA& cs) {
    SunkenInsteadOfBorder(cs);
    return CEdit::PreCreateWindow(cs);
}

void CEntryField::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
    if (nChar != VK_RETURN)
        return;
    // The CEdit and CBroadcaster bases lie at different addresses, so a listener must compare the
    // sender with a CEdit pointer.
    Broadcast(kEntryCommitted, static_cast<CEdit*>(this), nullptr);
    SetFocus();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CEntryField::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    Broadcast(kEntryCommitted, static_cast<CEdit*>(this), nullptr);
}
