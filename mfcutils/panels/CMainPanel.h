#pragma once

#include "mfcutils/panels/CPanel.h"
#include "mfcutils/persist/CPersistDataHost.h"

// The top panel of a program's main window: its data host loads the
// program's document when the panel is created and saves it when the panel
// is destroyed, and serves File Open and File Save.
class CMainPanel : public CPanel {
public:
    enum : UINT { kFileOpen = 57601, kFileSave = 57603 };

    CMainPanel(UINT templateId, CWnd* parent);
    ~CMainPanel() override;

    // Whether the document's load ran at creation; without it the save at
    // destruction would replace a file that was never read.
    bool DidLoadRun() const { return mLoadRan; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}

    // The program sets its document as the host's object.
    CPersistDataHost mHost;

protected:
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    DECLARE_MESSAGE_MAP()

private:
    bool mLoadRan;
};
