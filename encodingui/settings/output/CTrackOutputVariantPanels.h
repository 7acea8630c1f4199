/*
 * Declares cut-down track panels for capture and RealMedia outputs, each with its own controller
 * and just the controls its template offers. User actions enter through the protected handlers and
 * leave through the controller, which other code can reach by the public getter. The two RealMedia
 * audio panels share one base class that takes the template and a flag for the radios; the video
 * panels have no such shared class and each derive straight from CResourceObjectPanel. The control
 * members have to match the bindings in DoDataExchange.
 */
#pragma once

#include "encodingui/settings/output/CAudioOutput2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CVideoOutput2Controller.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// The capture and RealMedia variants of the track panels: fewer controls on
// the same controllers. The RealMedia mode, complexity and key-frame
// controls are bound but inert.

class CCaptureAudioOutput2Panel : public CResourceObjectPanel {
public:
    explicit CCaptureAudioOutput2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CCaptureAudioOutput2Panel() override;
    void SetupController() override;
    // Gives access to the panel's own controller; the caller must not use the reference after the
    // panel is gone.
    CAudioOutput2Controller& GetAudioController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboCompressor();
    afx_msg void OnSelchangeComboSampleRate();
    afx_msg void OnSelchangeComboChannel();
    afx_msg void OnSelchangeComboBits();
    afx_msg void OnSelchangeComboBitrate();
    afx_msg void OnButtonDisable();
    DECLARE_MESSAGE_MAP()

private:
    CAudioOutput2Controller mController;
    CComboBox mCodecCombo;
    // Labels are members too, not just template text, because SetupController hands their
    // addresses to the controller along with the combos.
    CStatic mSampleRateLabel;
    CComboBox mSampleRateCombo;
    CStatic mChannelLabel;
    CComboBox mChannelCombo;
    CStatic mBitsLabel;
    CComboBox mBitsCombo;
    CStatic mBitrateLabel;
    CComboBox mBitrateCombo;
    CButton mDisableButton;
};

// With or without the automatic and specify radios.
class CRealAudioOutputPanelBase : public CResourceObjectPanel {
public:
    // The caller chooses the template and the flag separately, so it must make sure that they
    // agree. There are no default arguments here; the derived classes supply them.
    CRealAudioOutputPanelBase(UINT templateId, bool hasRadios, DWORD applicationId, CWnd* parent);
    ~CRealAudioOutputPanelBase() override;
    void SetupController() override;
    CAudioOutput2Controller& GetAudioController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRadioAutomatic();
    afx_msg void OnRadioSpecify();
    afx_msg void OnSelchangeComboSampleRate();
    afx_msg void OnSelchangeComboChannel();
    afx_msg void OnSelchangeComboBits();
    DECLARE_MESSAGE_MAP()

private:
    CAudioOutput2Controller mController;
    // Set once by the constructor and read by both DoDataExchange and SetupController. It must not
    // change in between, or the controller would get radios that were never attached, or miss ones
    // that were.
    bool mHasRadios;
    CStatic mSettingsLabel;
    // Plain buttons, not CTooltipButton as in CAudioOutput2Panel; this class has no OnInitDialog
    // override in which tooltips would be made.
    CButton mAutomaticRadio;
    CButton mSpecifyRadio;
    CStatic mSampleRateLabel;
    CComboBox mSampleRateCombo;
    CStatic mChannelLabel;
    CComboBox mChannelCombo;
    CStatic mBitsLabel;
    CComboBox mBitsCombo;
    CComboBox mModeCombo;
    CComboBox mComplexityCombo;
};

// Adds only a constructor, which picks the template with the radios; bindings, handlers and
// controller setup come from the base class.
class CRealAudioOutputPanel : public CRealAudioOutputPanelBase {
public:
    explicit CRealAudioOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

// Differs from CRealAudioOutputPanel just in the template and the flag, so a change in the base
// class affects both.
class CCaptureRealAudioOutputPanel : public CRealAudioOutputPanelBase {
public:
    explicit CCaptureRealAudioOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

// Only the codec choice, its About and More... buttons and Disable.
class CCaptureVideoOutput2Panel : public CResourceObjectPanel {
public:
    explicit CCaptureVideoOutput2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CCaptureVideoOutput2Panel() override;
    void SetupController() override;
    BOOL OnInitDialog() override;
    void OnEnable(bool enable) override;
    // Has the same parameters as CVideoOutput2Panel::SetPanels; the pointers are handed to the
    // controller and not stored here.
    void SetPanels(CPanel* qualityPanel, CPanel* bitratePanel, CPanel* qualityBitratePanel,
                   CPanel* modePanel);
    CVideoOutput2Controller& GetVideoController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboCompressor();
    afx_msg void OnButtonAbout();
    afx_msg void OnButtonMore();
    afx_msg void OnButtonDisable();
    DECLARE_MESSAGE_MAP()

private:
    CVideoOutput2Controller mController;
    CComboBox mCodecCombo;
    CTooltipButton mAboutButton;
    CTooltipButton mSettingsButton;
    CButton mDisableButton;
};

// Resolution, frame rate and time codes without a size list.
class CRealVideoOutputPanel : public CResourceObjectPanel {
public:
    explicit CRealVideoOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CRealVideoOutputPanel() override;
    void SetupController() override;
    BOOL OnInitDialog() override;
    CVideoOutput2Controller& GetVideoController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRadioKeepSize();
    afx_msg void OnRadioSpecifySize();
    afx_msg void OnRadioKeepFrameRate();
    afx_msg void OnRadioSpecifyFrameRate();
    afx_msg void OnSelchangeComboFrameRate();
    afx_msg void OnCheckRegulateTimecode();
    DECLARE_MESSAGE_MAP()

private:
    CVideoOutput2Controller mController;
    CTooltipButton mKeepSizeRadio;
    CTooltipButton mSpecifySizeRadio;
    CEntryField mWidthField;
    CStatic mSizeSeparator;
    CEntryField mHeightField;
    CTooltipButton mKeepFrameRateRadio;
    CTooltipButton mSpecifyFrameRateRadio;
    // Its selection change comes through the message map, while the width and height fields have
    // no handler in this class.
    CEntryCombo mFrameRateCombo;
    CTooltipButton mRegulateCheck;
    CComboBox mModeCombo;
    CComboBox mComplexityCombo;
    CEdit mKeyFrameField;
};

// Its controller gets no controls.
class CCaptureRealVideoOutputPanel : public CResourceObjectPanel {
public:
    explicit CCaptureRealVideoOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CCaptureRealVideoOutputPanel() override;
    // The body is empty on purpose of the override: neither SetControls nor SetMoreControls is
    // called, so the controller learns of no combo.
    void SetupController() override {}
    CVideoOutput2Controller& GetVideoController() { return mController; }

protected:
    // Attaches the two combos to their windows and nothing more. The class declares no message
    // map, so a new selection is looked up in the map it inherits from CResourceObjectPanel.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CVideoOutput2Controller mController;
    CComboBox mModeCombo;
    CComboBox mComplexityCombo;
};
