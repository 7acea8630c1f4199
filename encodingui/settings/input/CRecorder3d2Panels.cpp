/*
 * Implements the two stereo recorder panels, one for DV camcorders and one for general video
 * devices. Both attach their dialog controls in DoDataExchange, pass them to the controller in
 * SetupController, and forward each user action to it from the message map. The left side uses the
 * calls inherited from the single recorder, while the right side and both on/off boxes use the
 * added ones. Requests for a device's advanced settings are instead broadcast to the host.
 */
#include "encodingui/settings/input/CRecorder3d2Panels.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CDvRecorder3d2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_DEVICE, OnSelchangeComboDevice)
ON_CBN_SELCHANGE(IDC_DEVICE_RIGHT, OnSelchangeComboDevice2)
ON_BN_CLICKED(IDC_LEFT_ON, OnCheckLeft)
ON_BN_CLICKED(IDC_RIGHT_ON, OnCheckRight)
END_MESSAGE_MAP()

CDvRecorder3d2Panel::CDvRecorder3d2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_DV_RECORDER3D_PANEL, applicationId, parent) {
    SetController(&mController);
}

CDvRecorder3d2Panel::~CDvRecorder3d2Panel() {}

void CDvRecorder3d2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, mDeviceCombo);
    DDX_Control(pDX, IDC_DEVICE_RIGHT, mDeviceCombo2);
    DDX_Control(pDX, IDC_LEFT_ON, mLeftCheck);
    DDX_Control(pDX, IDC_RIGHT_ON, mRightCheck);
}

BOOL CDvRecorder3d2Panel::OnInitDialog() {
    // The base call comes first, as in MFC it leads to the data exchange that attaches the two
    // check boxes, which the tooltips need.
    CResourceObjectPanel::OnInitDialog();
    mLeftCheck.MakeTooltip("Turn on the left camcorder");
    mRightCheck.MakeTooltip("Turn on the right camcorder");
    return TRUE;
}

void CDvRecorder3d2Panel::SetupController() {
    // The left device goes in through the single-recorder call; the right device and both switches
    // follow in the call the pair adds.
    mController.SetControls(&mDeviceCombo);
    mController.SetMoreControls(&mDeviceCombo2, &mLeftCheck, &mRightCheck);
}

void CDvRecorder3d2Panel::OnSelchangeComboDevice() { mController.EnterDevice(); }

// For DV only the right source is affected, as that panel has no size list or "More..." button to
// update.
void CDvRecorder3d2Panel::OnSelchangeComboDevice2() { mController.EnterDevice2(); }

// No state is passed along: the controller reads the box through the pointer from SetupController,
// and sets it back if the pair refuses the change.
void CDvRecorder3d2Panel::OnCheckLeft() { mController.EnterVideoSource1Check(); }

void CDvRecorder3d2Panel::OnCheckRight() { mController.EnterVideoSource2Check(); }

BEGIN_MESSAGE_MAP(CVideoRecorder3d2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_DEVICE, OnSelchangeComboDevice)
ON_CBN_SELCHANGE(IDC_DEVICE_RIGHT, OnSelchangeComboDevice2)
ON_CBN_SELCHANGE(IDC_RECORDER_SIZE, OnSelchangeComboSize)
ON_CBN_SELCHANGE(IDC_RECORDER_FRAME_RATE, OnSelchangeComboFrameRate)
ON_BN_CLICKED(IDC_RECORD_AUDIO, OnCheckRecordAudio)
ON_BN_CLICKED(IDC_LEFT_ON, OnCheckLeft)
ON_BN_CLICKED(IDC_RIGHT_ON, OnCheckRight)
ON_BN_CLICKED(IDC_RECORDER_MORE, OnButtonMore)
ON_BN_CLICKED(IDC_RECORDER_MORE_RIGHT, OnButtonMore2)
END_MESSAGE_MAP()

CVideoRecorder3d2Panel::CVideoRecorder3d2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_RECORDER3D_PANEL, applicationId, parent) {
    SetController(&mController);
}

CVideoRecorder3d2Panel::~CVideoRecorder3d2Panel() {}

void CVideoRecorder3d2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, mDeviceCombo);
    DDX_Control(pDX, IDC_DEVICE_RIGHT, mDeviceCombo2);
    DDX_Control(pDX, IDC_RECORDER_MORE, mMoreButton);
    DDX_Control(pDX, IDC_RECORDER_MORE_RIGHT, mMoreButton2);
    DDX_Control(pDX, IDC_RECORDER_SIZE, mSizeCombo);
    DDX_Control(pDX, IDC_RECORDER_FRAME_RATE, mFrameRateCombo);
    DDX_Control(pDX, IDC_RECORD_AUDIO, mRecordAudioCheck);
    DDX_Control(pDX, IDC_LEFT_ON, mLeftCheck);
    DDX_Control(pDX, IDC_RIGHT_ON, mRightCheck);
}

BOOL CVideoRecorder3d2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    mRecordAudioCheck.MakeTooltip("Record audio with the video");
    mLeftCheck.MakeTooltip("Turn on the left video");
    mRightCheck.MakeTooltip("Turn on the right video");
    mMoreButton.MakeTooltip("Advanced settings for the left video");
    mMoreButton2.MakeTooltip("Advanced settings for the right video");
    return TRUE;
}

void CVideoRecorder3d2Panel::SetupController() {
    mController.SetControls(&mDeviceCombo, &mMoreButton, &mSizeCombo, &mFrameRateCombo, &mRecordAudioCheck);
    // The right "More..." button has its own pointer, so each one can be shown or hidden to suit
    // the device on its side.
    mController.SetMoreControls(&mDeviceCombo2, &mMoreButton2, &mLeftCheck, &mRightCheck);
}

// The 3D panel first: the audio panel's refresh then reflects both.
void CVideoRecorder3d2Panel::SetPanels(CPanel* audioPanel, CPanel* panel3d) {
    mController.SetMorePanels(panel3d);
    mController.SetPanels(audioPanel);
}

void CVideoRecorder3d2Panel::OnSelchangeComboDevice() { mController.EnterDevice(); }

// Unlike its DV counterpart, this call also updates the right "More..." button and the size list,
// since the right device limits which sizes can be used.
void CVideoRecorder3d2Panel::OnSelchangeComboDevice2() { mController.EnterDevice2(); }

void CVideoRecorder3d2Panel::OnSelchangeComboSize() { mController.EnterSize(); }

void CVideoRecorder3d2Panel::OnSelchangeComboFrameRate() { mController.EnterFrameRate(); }

void CVideoRecorder3d2Panel::OnCheckRecordAudio() { mController.EnterCaptureAudio(); }

void CVideoRecorder3d2Panel::OnCheckLeft() { mController.EnterVideoSource1Check(); }

void CVideoRecorder3d2Panel::OnCheckRight() { mController.EnterVideoSource2Check(); }

// The panel opens no dialog itself. The two codes differ so that the host can tell which device is
// meant, and the panel goes along as the argument.
void CVideoRecorder3d2Panel::OnButtonMore() { Broadcast(kMoreSettingsRequested, this, nullptr); }

void CVideoRecorder3d2Panel::OnButtonMore2() { Broadcast(kMoreSettings2Requested, this, nullptr); }
