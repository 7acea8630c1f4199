#pragma once

#include "encodingui/settings/input/CSliceEditController.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "graphengine/playback/CPlaybackInterface.h"
#include "mfcutils/app/CWindowLocator.h"
#include "mfcutils/dialogs/CXpButton.h"

// The button bars over a file preview: they drive the player they are given
// and cut the bound media file into slices at the player's position. The
// buttons follow every broadcast of the player.
class CSliceEditButtonsPanel : public CResourceObjectPanel, public CPlaybackInterface {
public:
    ~CSliceEditButtonsPanel() override;

    void SetupController() override;
    void UpdateCreate() override;
    void UpdateRelease() override;
    void UpdateState() override;
    void UpdatePosition() override;

    CSliceEditController& GetSliceController() { return mController; }

protected:
    // withSliceButtons: the bar holds Split, Add and Remove.
    CSliceEditButtonsPanel(UINT templateId, bool withSliceButtons, DWORD applicationId, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnButtonPlay();
    afx_msg void OnButtonPause();
    afx_msg void OnButtonStop();
    afx_msg void OnButtonStepBackward();
    afx_msg void OnButtonStepForward();
    afx_msg void OnButtonSkipBackward();
    afx_msg void OnButtonSkipForward();
    afx_msg void OnButtonMoveBackward();
    afx_msg void OnButtonMoveForward();
    afx_msg void OnButtonTrimLeft();
    afx_msg void OnButtonTrimRight();
    afx_msg void OnButtonCaptureFrame();
    afx_msg void OnButtonSplit();
    afx_msg void OnButtonRemove();
    afx_msg void OnButtonVolume();
    DECLARE_MESSAGE_MAP()

private:
    // The slices changed under the position without the player moving.
    void AfterEdit();

    const bool mWithSliceButtons;
    CSliceEditController mController;
    CWindowLocator mVolumeLocator;
    CXpButton mButtons[CSliceEditController::kButtonCount];
    CXpButton mVolumeButton;

    CSliceEditButtonsPanel(const CSliceEditButtonsPanel&) = delete;
    CSliceEditButtonsPanel& operator=(const CSliceEditButtonsPanel&) = delete;
};

// The bar without the slice-list buttons, for the media details dialog.
class CDurationEditPanel : public CSliceEditButtonsPanel {
public:
    explicit CDurationEditPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CDurationEditPanel() override;
};

// The full bar with Split, Add and Remove.
class CSliceEditPanel : public CSliceEditButtonsPanel {
public:
    explicit CSliceEditPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSliceEditPanel() override;
};
