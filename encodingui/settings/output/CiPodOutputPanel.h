/*
 * Declares a panel that owns both the controller and the controls it works on, so the pointers
 * lent in SetupController refer to members of the same object.
 */
#pragma once

#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CiPodOutputController.h"
#include "mfcutils/dialogs/CEntryField.h"

// The media library hand-over of converted files.
class CiPodOutputPanel : public CResourceObjectPanel {
public:
    explicit CiPodOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CiPodOutputPanel() override;
    void SetupController() override;
    CiPodOutputController& GetiPodController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCheckAddToiTunes();
    afx_msg void OnCheckAddToPlayList();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls and therefore destroyed after them, so it has to forget the
    // field when told of its end.
    CiPodOutputController mController;
    CButton mAddToiTunesCheck;
    CButton mAddToPlayListCheck;
    CEntryField mPlayListField;
};
