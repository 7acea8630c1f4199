/*
 * Declares a family of dialog panels for choosing an output's format, which differ in the
 * controller they hold and the extra controls they show. Each panel keeps its controller and
 * controls by value, so they live exactly as long as the panel. The owning dialog reaches the
 * controller through GetTypeController and, where sibling panels have to follow the format, hands
 * those over through SetPanels on the panel or on the controller.
 */
#pragma once

#include "encodingui/settings/output/COutputType2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// The file format of an output.
class COutputType2Panel : public CResourceObjectPanel {
public:
    // Both arguments have defaults, so this is also the default constructor and a dialog can hold
    // the panel as a plain member. The explicit keyword stops a bare number from converting to a
    // panel.
    explicit COutputType2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~COutputType2Panel() override;
    void SetupController() override;
    // The reference points into the panel and must not be kept after the panel is destroyed.
    COutputType2Controller& GetTypeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboType();
    DECLARE_MESSAGE_MAP()

private:
    // This base controller answers true to both WantsVideo and WantsAudio; the other panels hold
    // derived controllers.
    COutputType2Controller mController;
    CComboBox mTypeCombo;
};

// The audio format of an output.
class CAudioOutputTypePanel : public CResourceObjectPanel {
public:
    explicit CAudioOutputTypePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAudioOutputTypePanel() override;
    void SetupController() override;
    void SetPanels(CPanel* wmPanel, CPanel* realPanel, CPanel* audioPanelA, CPanel* audioPanelB,
                   CPanel* audioComplexityPanel) {
        // The order matches the controller's parameters one to one. The controller switches these
        // sibling panels when the audio format changes.
        mController.SetPanels(wmPanel, realPanel, audioPanelA, audioPanelB, audioComplexityPanel);
    }
    CAudioOutputTypeController& GetTypeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboType();
    DECLARE_MESSAGE_MAP()

private:
    // Its WantsVideo is always false, so type names in this panel are audio type names.
    CAudioOutputTypeController mController;
    CComboBox mTypeCombo;
    CButton mConfigureButton;
};

// The DV recording formats.
class CDvOutputTypePanel : public CResourceObjectPanel {
public:
    explicit CDvOutputTypePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CDvOutputTypePanel() override;
    void SetupController() override;
    CDvOutputController& GetTypeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboType();
    DECLARE_MESSAGE_MAP()

private:
    CDvOutputController mController;
    CComboBox mTypeCombo;
};

// The format of a capture output.
class CCaptureVideoOutputTypePanel : public CResourceObjectPanel {
public:
    explicit CCaptureVideoOutputTypePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CCaptureVideoOutputTypePanel() override;
    void SetupController() override;
    // The video controller's positions without the second video and audio
    // settings panels.
    void SetPanels(CPanel* tvPanel, CPanel* wmPanel, CPanel* realPanel, CPanel* videoPanel,
                   CPanel* audioPanel, CPanel* videoComplexityPanel, CPanel* keyFramePanel,
                   CPanel* audioComplexityPanel, CPanel* unused, CPanel* nonWebImagePanel,
                   CPanel* webImagePanel);
    CVideoOutputTypeController& GetTypeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboType();
    DECLARE_MESSAGE_MAP()

private:
    // The same controller class as in CVideoOutputTypePanel. What differs is the wiring: no check
    // boxes and no second settings panels.
    CVideoOutputTypeController mController;
    CComboBox mTypeCombo;
    CButton mConfigureButton;
};

// The format of a media output with its Video Only and Loop switches.
class CVideoOutputTypePanel : public CResourceObjectPanel {
public:
    explicit CVideoOutputTypePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CVideoOutputTypePanel() override;
    void SetupController() override;
    // This panel has no SetPanels of its own, so sibling panels are set on the returned
    // controller, using its 13-argument form.
    CVideoOutputTypeController& GetTypeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboType();
    afx_msg void OnCheckVideoOnly();
    afx_msg void OnCheckLoop();
    afx_msg void OnButtonConfigure();
    DECLARE_MESSAGE_MAP()

private:
    CVideoOutputTypeController mController;
    CComboBox mTypeCombo;
    // A CTooltipButton rather than a CButton because OnInitDialog calls MakeTooltip on it.
    CTooltipButton mVideoOnlyCheck;
    CButton mLoopCheck;
    CButton mConfigureButton;
};

// The format of a media output that may want video or only audio.
class CDynamicOutputTypePanel : public CResourceObjectPanel {
public:
    explicit CDynamicOutputTypePanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CDynamicOutputTypePanel() override;
    void SetupController() override;
    // Overridden so that the controller also learns of the change; the other panels leave enabling
    // to the base class.
    void OnEnable(bool enabled) override;
    // Through this type SetPanels is the 11-argument form with one video and one audio panel. It
    // hides the 13-argument form of the base controller, which a call through this reference will
    // not find.
    CDynamicOutputTypeController& GetTypeController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeComboType();
    afx_msg void OnCheckVideoOnly();
    afx_msg void OnCheckLoop();
    afx_msg void OnButtonConfigure();
    DECLARE_MESSAGE_MAP()

private:
    CDynamicOutputTypeController mController;
    CComboBox mTypeCombo;
    CTooltipButton mVideoOnlyCheck;
    CButton mLoopCheck;
    CButton mConfigureButton;
};
