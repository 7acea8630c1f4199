/*
 * Hosts the controls for one screen recording and joins them to the controller that does the work.
 * The afx_msg handlers receive the user's actions through the message map, while values travel
 * between the controls and the recorder inside mController. The audio panel is supplied from
 * outside through SetPanels.
 */
#pragma once

#include "encodingui/settings/input/CScreenSource2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"
#include "mfcutils/panels/CWindowPicker.h"

// A screen recording: the part of the desktop, its rate, the cursor and
// the audio switch.
class CScreenRecorder2Panel : public CResourceObjectPanel {
public:
    explicit CScreenRecorder2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CScreenRecorder2Panel() override;
    void SetupController() override;
    // The controller refreshes as soon as it has the pointer, so the audio panel takes its enabled
    // state during this call.
    void SetPanels(CPanel* audioPanel) { mController.SetPanels(audioPanel); }
    CScreenRecorder2Controller& GetRecorderController() { return mController; }
    CWindowPicker& GetPicker() { return mPicker; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboMode();
    afx_msg void OnSelchangeComboFrameRate();
    afx_msg void OnCheckCursor();
    afx_msg void OnCheckRecordAudio();
    afx_msg void OnButtonPick();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls, so C++ destroys it after them; its destructor must not reach a
    // control that is already gone.
    CScreenRecorder2Controller mController;
    CComboBox mModeCombo;
    CButton mPickButton;
    CWindowPicker mPicker;
    CEntryField mXField;
    CEntryField mYField;
    CEntryField mWidthField;
    CEntryField mHeightField;
    CEntryCombo mFrameRateCombo;
    CStatic mWindowTitle;
    CTooltipButton mCursorCheck;
    CTooltipButton mRecordAudioCheck;
    CStatic mXLabel;
    CStatic mYLabel;
    CStatic mWidthLabel;
    CStatic mHeightLabel;
};
