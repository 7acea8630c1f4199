/*
 * Reports a commit when Enter is released or the combo box loses the focus. The text is not
 * compared with the last one, so Enter followed by leaving reports twice.
 */
#include "mfcutils/dialogs/CEntryCombo.h"

#include "mfcutils/dialogs/CEntryField.h"

BEGIN_MESSAGE_MAP(CEntryCombo, CComboBox)
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillfocus)
END_MESSAGE_MAP()

CEntryCombo::CEntryCombo() {}

CEntryCombo::~CEntryCombo() {}

void CEntryCombo::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CComboBox::OnKeyUp(nChar, nRepCnt, nFlags);
    if (nChar != VK_RETURN)
        return;
    Broadcast(CEntryField::kEntryCommitted, static_cast<CBroadcaster*>(this), nullptr);
    SetFocus();
}

void CEntryCombo::OnKillFocus(CWnd* pNewWnd) { CComboBox::OnKillFocus(pNewWnd); }

// Uses the combo box's own notification, since the focus may sit in its inner edit control.
void CEntryCombo::OnKillfocus() {
    Broadcast(CEntryField::kEntryCommitted, static_cast<CBroadcaster*>(this), nullptr);
}
