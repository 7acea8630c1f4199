#pragma once

#include "mfcutils/app/CLinksMenu.h"

#include <afxwin.h>

// The base of a program's main frame: title with the application's name and
// version, placement restored from and kept in "window.ini", and the links
// menus. A derived frame calls CApplicationFrame::OnCreate first and chains
// its message map to this one.
class CApplicationFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CApplicationFrame)
public:
    enum : UINT { kFirstLinkCommand = 0xD000, kLastLinkCommand = 0xD028 };

    CApplicationFrame();
    ~CApplicationFrame() override;

    CLinksMenu& GetLinksMenu() { return mLinksMenu; }
    bool IsTrackingPlacement() const { return mTracking; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnDemo(UINT id);
    afx_msg void OnUpdateDemo(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CLinksMenu mLinksMenu;
    bool mTracking;
};

// A frame without border or client edge that clips its children.
class CPlainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPlainFrame)
public:
    CPlainFrame();
    ~CPlainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
};
