#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxwin.h>

// An edit field that announces the user's commit of its text (Enter or
// leaving the field) with kEntryCommitted; the sender is the field's CEdit.
class CEntryField : public CEdit, public CBroadcaster {
public:
    enum : LONG { kEntryCommitted = 2275643 };

    CEntryField();
    ~CEntryField() override;

    // A bordered field gets the sunken client edge instead of the border.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    static void SunkenInsteadOfBorder(CREATESTRUCTA& cs);

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
