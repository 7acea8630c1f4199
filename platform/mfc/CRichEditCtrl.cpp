/*
 * Creates a rich edit control and reads or changes its selection and character formats by messages
 * that carry pointers to structures filled in here.
 */
#include "platform/mfc/CRichEditCtrl.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(RICHEDIT_CLASS20A, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CRichEditCtrl::GetSel(LONG& nStartChar, LONG& nEndChar) const {
    CHARRANGE cr = {0, 0};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

void CRichEditCtrl::SetSel(LONG nStartChar, LONG nEndChar) {
    CHARRANGE cr = {static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    SetSel(cr);
}

// The selection's length sizes the buffer and the returned count sets the final length: 3 selected
// positions ask for 2 * 3 + 1 = 7 characters. An empty selection still asks for 1, for the
// terminator.
CString CRichEditCtrl::GetSelText() const {
    CHARRANGE cr = {0, 0};
    GetSel(cr);
    int n = cr.cpMax > cr.cpMin ? cr.cpMax - cr.cpMin : 0;
    CString text;
    // The control may count a line break as two characters.
    LRESULT copied = SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.GetBuffer(2 * n + 1)));
    text.ReleaseBuffer(static_cast<int>(copied));
    return text;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATA& cf) const {
    // The control tells the versions of the structure apart by cbSize, so it is set before each
    // format message and callers need not fill it.
    cf.cbSize = sizeof(cf);
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATA& cf) const {
    cf.cbSize = sizeof(cf);
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

// Applies the attributes flagged in the caller's dwMask and leaves the others alone.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATA& cf) {
    cf.cbSize = sizeof(cf);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATA& cf) {
    cf.cbSize = sizeof(cf);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMATA& cf) {
    cf.cbSize = sizeof(cf);
    // SCF_WORD is valid only together with SCF_SELECTION.
    return static_cast<BOOL>(
        SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&cf)));
}
