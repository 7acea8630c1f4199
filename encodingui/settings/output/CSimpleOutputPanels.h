/*
 * Declares small panels that differ in their template, their controller and the few controls they
 * show. Each one owns its controller by value and exposes it through an accessor, through which
 * the surrounding dialog works with the setting. The overridden SetupController is where the
 * controls and the controller meet, and the message handlers carry user changes the same way. To
 * add a control, a panel needs a member, an exchange entry, a place in SetupController and, unless
 * the control reports by itself, a handler.
 */
#pragma once

#include "encodingui/settings/output/CAdvTrackOutputController.h"
#include "encodingui/settings/output/CComplexityControllers.h"
#include "encodingui/settings/output/CRealProfileOutputController.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CTvOutputTypeController.h"
#include "encodingui/settings/output/CVideoKeyFrameController.h"
#include "encodingui/settings/output/CWmOutput2Controller.h"
#include "mfcutils/dialogs/CEntryField.h"

// The small output-settings panels: one controller each and a few controls.

class CAudioComplexityPanel : public CResourceObjectPanel {
public:
    // With the default 0 the template follows the process's own application id. Passing
    // kLayoutCompact instead asks for the compact variant, if the template has one.
    explicit CAudioComplexityPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAudioComplexityPanel() override;
    void SetupController() override;
    // Returns the member itself, so the reference must not be kept beyond the life of the panel.
    CAudioComplexityController& GetComplexityController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboMode();
    afx_msg void OnSelchangeComboComplexity();
    DECLARE_MESSAGE_MAP()

private:
    // Members are destroyed in reverse order, so the combos go before the controller that holds
    // their addresses. Its destructor must not count on them.
    CAudioComplexityController mController;
    CComboBox mModeCombo;
    CComboBox mComplexityCombo;
};

// Has the same shape as the audio panel but a template and a controller type of its own, so a
// change to one is likely to be needed in the other.
class CVideoComplexityPanel : public CResourceObjectPanel {
public:
    explicit CVideoComplexityPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoComplexityPanel() override;
    void SetupController() override;
    CVideoComplexityController& GetComplexityController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboMode();
    afx_msg void OnSelchangeComboComplexity();
    DECLARE_MESSAGE_MAP()

private:
    CVideoComplexityController mController;
    CComboBox mModeCombo;
    CComboBox mComplexityCombo;
};

// The fields commit to the controller directly.
class CVideoKeyFramePanel : public CResourceObjectPanel {
public:
    explicit CVideoKeyFramePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoKeyFramePanel() override;
    void SetupController() override;
    CVideoKeyFrameController& GetKeyFrameController() { return mController; }

protected:
    // The exchange is the only MFC hook this panel overrides; with no handlers there is no message
    // map to declare.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CVideoKeyFrameController mController;
    // Entry fields, not plain edit controls, because the controller depends on them to report a
    // committed value.
    CEntryField mKeyFrameField;
    CEntryField mLatencyField;
};

// Has a single combo, whose selection handler is the one way a user's choice reaches the
// controller.
class CTvStandardPanel : public CResourceObjectPanel {
public:
    explicit CTvStandardPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CTvStandardPanel() override;
    void SetupController() override;
    CTvOutputTypeController& GetTvController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboTvStandard();
    DECLARE_MESSAGE_MAP()

private:
    CTvOutputTypeController mController;
    CComboBox mTvCombo;
};

// Holds two combos that the controller gets together, so it can work with the version and the
// profile as a pair.
class CWmOutput2Panel : public CResourceObjectPanel {
public:
    explicit CWmOutput2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CWmOutput2Panel() override;
    void SetupController() override;
    CWmOutput2Controller& GetWmController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboVersion();
    afx_msg void OnSelchangeComboProfile();
    DECLARE_MESSAGE_MAP()

private:
    CWmOutput2Controller mController;
    CComboBox mVersionCombo;
    CComboBox mProfileCombo;
};

// Makes no check for RealMedia itself; whether there are profiles to show is left to the
// controller.
class CRealProfilePanel : public CResourceObjectPanel {
public:
    explicit CRealProfilePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CRealProfilePanel() override;
    void SetupController() override;
    // The panel does not wrap the controller's SetOutput, so a caller that has to set the output
    // does it through this reference.
    CRealProfileOutputController& GetRealController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboProfile();
    DECLARE_MESSAGE_MAP()

private:
    CRealProfileOutputController mController;
    CComboBox mProfileCombo;
};

// Shows the one option that the audio and video panels have in common, through a controller made
// for audio outputs.
class CAdvAudioOutputPanel : public CResourceObjectPanel {
public:
    explicit CAdvAudioOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAdvAudioOutputPanel() override;
    void SetupController() override;
    CAdvAudioOutputController& GetAdvController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCheckRemux();
    DECLARE_MESSAGE_MAP()

private:
    CAdvAudioOutputController mController;
    CButton mRemuxCheck;
};

// Repeats the remux option and adds grey scale, with a separate handler for each box so that a
// click enters one setting and not both.
class CAdvVideoOutputPanel : public CResourceObjectPanel {
public:
    explicit CAdvVideoOutputPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAdvVideoOutputPanel() override;
    void SetupController() override;
    CAdvVideoOutputController& GetAdvController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCheckRemux();
    afx_msg void OnCheckGreyScale();
    DECLARE_MESSAGE_MAP()

private:
    CAdvVideoOutputController mController;
    CButton mRemuxCheck;
    // Reaches the controller through SetMoreControls, apart from the remux box, so both calls in
    // SetupController are needed.
    CButton mGreyScaleCheck;
};
