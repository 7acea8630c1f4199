#pragma once

#include "mfcutils/app/CLinksMenu.h"
#include "mfcutils/dialogs/CTaskBarDialog.h"
#include "mfcutils/persist/CPersistDataHost.h"

// The main-dialog base of dialog-based programs: the application's name and
// version as title, remembered placement, an About item in the system menu,
// the links menu in the menu bar and the program's data document loaded at
// start and saved at close.
class CApplicationDialog : public CTaskBarDialog2, public CPersistDataHost {
public:
    enum : UINT { kFirstLinkCommand = 0xD000, kLastLinkCommand = 0xD000 + 20, kAboutCommand = 57664 };

    CApplicationDialog(UINT templateId, CWnd* pParent = nullptr);
    ~CApplicationDialog() override;

    // Runs when the dialog closes, after the data is saved.
    virtual void Close();
    bool IsPlaced() const { return mPlaced; }
    CLinksMenu& GetLinksMenu() { return mLinksMenu; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLinkCommand(UINT nID);
    afx_msg void OnUpdateLinkCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CLinksMenu mLinksMenu;
    CWnd* mIconPlaceholder;
    bool mRestoreSize;
    bool mPlaced;
    HICON mIcon;
};
