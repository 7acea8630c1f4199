#pragma once

#include "graphengine/playback/CPlaybackInterface.h"
#include "mfcutils/app/CWindowLocator.h"
#include "mfcutils/dialogs/CXpButton.h"
#include "mfcutils/panels/CPanel.h"

// A ready-made bar that drives a file player: Play, Pause, Stop, frame
// steps, frame capture and volume buttons, a position slider, the played
// file's name and the time. It lays its controls out itself and keeps them
// placed when it is resized.
class CPlaybackControlPanel : public CPanel, public CPlaybackInterface {
public:
    enum : int {
        kButtonWidth = 29,
        kButtonHeight = 21,
        kButtonSpacing = 30,
        kMargin = 4,
        kSliderLeft = 184,
        kSliderRightSpace = 34,
        kTextTop = 1,
        kTextBottomSpace = 22
    };
    enum ELocator {
        kLocateName,
        kLocateTime,
        kLocatePlay,
        kLocatePause,
        kLocateStop,
        kLocateStepBackward,
        kLocateStepForward,
        kLocateCaptureFrame,
        kLocateSlider,
        kLocateVolume,
        kLocatorCount
    };

    explicit CPlaybackControlPanel(CWnd* parent = nullptr);
    ~CPlaybackControlPanel() override;

    void PositionButtons();
    // Shows "position/duration" in whole seconds, replacing the text only
    // when it differs.
    void FormatTime(double position, double duration);
    void UpdateState() override;
    void UpdatePosition() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnButtonPlay();
    afx_msg void OnButtonPause();
    afx_msg void OnButtonStop();
    afx_msg void OnButtonStepBackward();
    afx_msg void OnButtonStepForward();
    afx_msg void OnButtonCaptureFrame();
    afx_msg void OnButtonVolume();
    afx_msg void OnReleasedCapturePosition(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CXpButton mPlayButton;
    CXpButton mPauseButton;
    CXpButton mStopButton;
    CXpButton mStepBackwardButton;
    CXpButton mStepForwardButton;
    CXpButton mCaptureFrameButton;
    CXpButton mVolumeButton;
    CSliderCtrl mPositionSlider;
    CStatic mNameText;
    CStatic mTimeText;
    CWindowLocator mLocators[kLocatorCount];

    CPlaybackControlPanel(const CPlaybackControlPanel&) = delete;
    CPlaybackControlPanel& operator=(const CPlaybackControlPanel&) = delete;
};
