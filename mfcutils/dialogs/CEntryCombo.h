#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxwin.h>

// A combo box that announces the user's commit of its text (Enter or leaving
// the box) with CEntryField::kEntryCommitted; the sender is its CBroadcaster.
class CEntryCombo : public CComboBox, public CBroadcaster {
public:
    CEntryCombo();
    ~CEntryCombo() override;

protected:
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKillfocus();
    DECLARE_MESSAGE_MAP()
};
