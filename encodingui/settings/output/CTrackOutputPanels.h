/*
 * Declares the two dialog panels on which the user edits the full set of video and audio settings
 * of an output. Each panel holds its MFC control objects and one controller by value, and its
 * message handlers are the points where user actions enter. SetupController is the override in
 * which a panel can give its controls to the controller, and the getters let other code reach that
 * controller directly. The tooltip texts are public constants, so other panels with the same
 * controls can use them too.
 */
#pragma once

#include "encodingui/settings/output/CAudioOutput2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CVideoOutput2Controller.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"

#include <afxcmn.h>

// The video track of an output: codec, resolution, frame rate and time
// codes; it enables the bit-rate panel that fits the codec.
class CVideoOutput2Panel : public CResourceObjectPanel {
public:
    // The capture and RealMedia video panels pass these same constants to MakeTooltip, so a change
    // of wording here shows up there as well.
    static constexpr const char* kRegulateTip =
        "Adjust time stamps to avoid problems caused by dropped frames";
    static constexpr const char* kSpecifyFrameRateTip = "Specify the output frame rate";
    static constexpr const char* kKeepFrameRateTip = "Use the original files' frame rates";
    static constexpr const char* kSpecifySizeTip = "Specify the output video resolution";
    static constexpr const char* kKeepSizeTip = "Use the original files' resolutions";
    static constexpr const char* kMoreTip = "Configure advanced settings for the codec";
    static constexpr const char* kAboutTip = "Show the about box for the codec";

    explicit CVideoOutput2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoOutput2Panel() override;
    void SetupController() override;
    BOOL OnInitDialog() override;
    void OnEnable(bool enable) override;
    // All four parameters have the same type, so the compiler accepts them in a wrong order;
    // callers must keep to the order of the names.
    void SetPanels(CPanel* qualityPanel, CPanel* bitratePanel, CPanel* qualityBitratePanel,
                   CPanel* modePanel);
    CVideoOutput2Controller& GetVideoController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboCompressor();
    afx_msg void OnButtonAbout();
    afx_msg void OnButtonMore();
    afx_msg void OnRadioKeepSize();
    afx_msg void OnRadioSpecifySize();
    afx_msg void OnSelchangeComboSize();
    afx_msg void OnRadioKeepFrameRate();
    afx_msg void OnRadioSpecifyFrameRate();
    afx_msg void OnSelchangeComboFrameRate();
    afx_msg void OnCheckRegulateTimecode();
    afx_msg void OnButtonDisable();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls, so it is constructed before them and destroyed after them;
    // pointers to the controls are of use only between those two moments.
    CVideoOutput2Controller mController;
    CComboBox mCodecCombo;
    CTooltipButton mAboutButton;
    CTooltipButton mSettingsButton;
    CTooltipButton mKeepSizeRadio;
    CTooltipButton mSpecifySizeRadio;
    CEntryField mWidthField;
    CStatic mSizeSeparator;
    CEntryField mHeightField;
    CComboBox mSizeCombo;
    CTooltipButton mKeepFrameRateRadio;
    CTooltipButton mSpecifyFrameRateRadio;
    CEntryCombo mFrameRateCombo;
    CTooltipButton mRegulateCheck;
    // Bound, but no controller takes it: remux is an advanced setting.
    CButton mRemuxCheck;
    CButton mDisableButton;
};

// The audio track of an output: codec, automatic or specified settings,
// sample rate, channels, sample width, bit rate and quality.
class CAudioOutput2Panel : public CResourceObjectPanel {
public:
    static constexpr const char* kSpecifyTip = "Specify each individual settings";
    static constexpr const char* kAutomaticTip = "Let the software decide the best settings for the encoding";
    static constexpr const char* kRemuxTip =
        "For expert only. Remux the file without re-encoding. Not all files will work with this option.";

    explicit CAudioOutput2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAudioOutput2Panel() override;
    void SetupController() override;
    BOOL OnInitDialog() override;
    // Returns the member itself, not a copy, so the reference is good only while the panel exists.
    CAudioOutput2Controller& GetAudioController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboCompressor();
    afx_msg void OnRadioAutomatic();
    afx_msg void OnRadioSpecify();
    afx_msg void OnSelchangeComboSampleRate();
    afx_msg void OnSelchangeComboChannel();
    afx_msg void OnSelchangeComboBits();
    afx_msg void OnSelchangeComboBitrate();
    // Takes the NMHDR and LRESULT arguments of an MFC notification handler, since a slider reports
    // the release of the mouse through WM_NOTIFY, while the combo and button handlers take no
    // arguments.
    afx_msg void OnReleasedCaptureQuality(NMHDR* header, LRESULT* result);
    afx_msg void OnButtonDisable();
    DECLARE_MESSAGE_MAP()

private:
    CAudioOutput2Controller mController;
    CComboBox mCodecCombo;
    CStatic mSettingsLabel;
    CTooltipButton mAutomaticRadio;
    CTooltipButton mSpecifyRadio;
    CStatic mSampleRateLabel;
    CComboBox mSampleRateCombo;
    CStatic mChannelLabel;
    CComboBox mChannelCombo;
    CStatic mBitsLabel;
    CComboBox mBitsCombo;
    CStatic mBitrateLabel;
    CComboBox mBitrateCombo;
    CStatic mQualityLabel;
    CSliderCtrl mQualitySlider;
    CStatic mQualityText;
    // Bound, but no controller takes it: remux is an advanced setting.
    CTooltipButton mRemuxCheck;
    CButton mDisableButton;
};
