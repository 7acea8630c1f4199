/*
 * Declares two panels, each holding its controls together with the controller that works on them.
 * A getter gives access to that controller.
 */
#pragma once

#include "encodingui/settings/input/CSlideShow2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"

// How long the slides of a slide show last.
class CSlideShow2Panel : public CResourceObjectPanel {
public:
    explicit CSlideShow2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSlideShow2Panel() override;
    void SetupController() override;
    CSlideShow2Controller& GetSlideShowController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboDurationType();
    afx_msg void OnSelchangeComboDuration();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls, so it is destroyed after them. The controller forgets a combo
    // that reports its death, and so its destructor does not go back to a dead one.
    CSlideShow2Controller mController;
    // A plain combo is enough, as a type can only be picked and there is no typed text to listen
    // for.
    CComboBox mDurationTypeCombo;
    CEntryCombo mDurationCombo;
    CStatic mSecondsLabel;
};

// One slide: its picture's aspect ratio and its duration.
class CSlideInfo2Panel : public CResourceObjectPanel {
public:
    explicit CSlideInfo2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSlideInfo2Panel() override;
    void SetupController() override;
    CSlideInfo2Controller& GetSlideController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboAspect();
    DECLARE_MESSAGE_MAP()

private:
    // Must stay ahead of the entry controls for the same reason as in CSlideShow2Panel.
    CSlideInfo2Controller mController;
    CStatic mFilePathLabel;
    CEntryCombo mAspectCombo;
    CEntryField mDurationField;
    CStatic mDurationLabel;
    CStatic mSecondsLabel;
};
