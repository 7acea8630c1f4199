/*
 * Three dialog panels for choosing what to capture from, built on one pattern. The constructor
 * gives the base class a controller, DoDataExchange attaches the control members to the dialog,
 * and SetupController hands their addresses to the controller. After that the message handlers
 * pass the user's changes to the controller's Enter methods, which read the controls themselves or
 * take a flag.
 */
#include "encodingui/settings/input/CCapturePanels.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CAudioSource2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_DEVICE, OnSelchangeComboDevice)
ON_CBN_SELCHANGE(IDC_AUDIO_CONNECTOR, OnSelchangeComboConnector)
ON_BN_CLICKED(IDC_VOLUME_AUTO, OnRadioAuto)
ON_BN_CLICKED(IDC_VOLUME_MANUAL, OnRadioManual)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_VOLUME, OnReleasedVolume)
END_MESSAGE_MAP()

CAudioSource2Panel::CAudioSource2Panel(bool dv, DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_AUDIO_SOURCE_PANEL, applicationId, parent),
      mUsed(dv ? static_cast<CAudioSource2Controller*>(&mDvAudioController) : &mAudioController) {
    // The dv flag settles once which of the two controllers is used. The methods below go through
    // mUsed, so they work the same for both.
    SetController(mUsed);
}

CAudioSource2Panel::~CAudioSource2Panel() {}

void CAudioSource2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // DDX_Control attaches a member to its window at the first exchange; later exchanges find it
    // attached and leave it alone.
    DDX_Control(pDX, IDC_DEVICE, mDeviceCombo);
    DDX_Control(pDX, IDC_PORT_LABEL, mPortLabel);
    DDX_Control(pDX, IDC_AUDIO_CONNECTOR, mConnectorCombo);
    DDX_Control(pDX, IDC_VOLUME_LABEL, mVolumeLabel);
    DDX_Control(pDX, IDC_VOLUME_AUTO, mAutoRadio);
    DDX_Control(pDX, IDC_VOLUME_MANUAL, mManualRadio);
    DDX_Control(pDX, IDC_VOLUME, mSlider);
}

BOOL CAudioSource2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    // The base call above has to come first, because MFC runs the data exchange there and the
    // buttons have no window before it.
    mAutoRadio.MakeTooltip("Adjust the sound level automatically");
    mManualRadio.MakeTooltip("Adjust the sound level manually");
    // TRUE lets the dialog manager set the initial focus.
    return TRUE;
}

// SetMoreControls also sets the slider's range, which works only once the slider has a window, so
// this must run after the data exchange.
void CAudioSource2Panel::SetupController() {
    mUsed->SetControls(&mDeviceCombo);
    mUsed->SetMoreControls(&mConnectorCombo, &mAutoRadio, &mManualRadio, &mSlider);
    mUsed->SetMoreStatics(&mPortLabel, &mVolumeLabel);
}

void CAudioSource2Panel::OnSelchangeComboDevice() { mUsed->EnterDevice(); }

void CAudioSource2Panel::OnSelchangeComboConnector() { mUsed->EnterConnector(); }

// Both radio buttons write the same flag, true for automatic and false for manual.
void CAudioSource2Panel::OnRadioAuto() { mUsed->EnterAutoVolume(true); }

void CAudioSource2Panel::OnRadioManual() { mUsed->EnterAutoVolume(false); }

// The slider sends NM_RELEASEDCAPTURE when the mouse lets go of it, so a drag enters one volume
// and not each position passed on the way.
void CAudioSource2Panel::OnReleasedVolume(NMHDR*, LRESULT* result) {
    mUsed->EnterVolume();
    *result = 0;
}

BEGIN_MESSAGE_MAP(CVideoRecorder2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_DEVICE, OnSelchangeComboDevice)
ON_CBN_SELCHANGE(IDC_RECORDER_SIZE, OnSelchangeComboSize)
ON_CBN_SELCHANGE(IDC_RECORDER_FRAME_RATE, OnSelchangeComboFrameRate)
ON_BN_CLICKED(IDC_RECORD_AUDIO, OnCheckRecordAudio)
ON_BN_CLICKED(IDC_RECORDER_MORE, OnButtonMore)
END_MESSAGE_MAP()

CVideoRecorder2Panel::CVideoRecorder2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_RECORDER_PANEL, applicationId, parent) {
    SetController(&mController);
}

CVideoRecorder2Panel::~CVideoRecorder2Panel() {}

void CVideoRecorder2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, mDeviceCombo);
    DDX_Control(pDX, IDC_RECORDER_MORE, mMoreButton);
    DDX_Control(pDX, IDC_RECORDER_SIZE, mSizeCombo);
    DDX_Control(pDX, IDC_RECORDER_FRAME_RATE, mFrameRateCombo);
    DDX_Control(pDX, IDC_RECORD_AUDIO, mRecordAudioCheck);
}

BOOL CVideoRecorder2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    // As in the audio panel, tooltips wait until the base call has attached the buttons.
    mRecordAudioCheck.MakeTooltip("Record audio with the video");
    mMoreButton.MakeTooltip("Advanced settings for the device");
    return TRUE;
}

void CVideoRecorder2Panel::SetupController() {
    mController.SetControls(&mDeviceCombo, &mMoreButton, &mSizeCombo, &mFrameRateCombo, &mRecordAudioCheck);
}

void CVideoRecorder2Panel::OnSelchangeComboDevice() { mController.EnterDevice(); }

void CVideoRecorder2Panel::OnSelchangeComboSize() { mController.EnterSize(); }

void CVideoRecorder2Panel::OnSelchangeComboFrameRate() { mController.EnterFrameRate(); }

void CVideoRecorder2Panel::OnCheckRecordAudio() { mController.EnterCaptureAudio(); }

// This handler bypasses the controller and tells the panel's listeners. The panel goes along as
// the argument, so a listener can reach the recorder through GetRecorderController.
void CVideoRecorder2Panel::OnButtonMore() { Broadcast(kMoreSettingsRequested, this, nullptr); }

// The device is the only choice here, so a single notification is handled.
BEGIN_MESSAGE_MAP(CDvRecorder2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_DEVICE, OnSelchangeComboDevice)
END_MESSAGE_MAP()

CDvRecorder2Panel::CDvRecorder2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_DV_RECORDER_PANEL, applicationId, parent) {
    SetController(&mController);
}

CDvRecorder2Panel::~CDvRecorder2Panel() {}

void CDvRecorder2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, mDeviceCombo);
}

void CDvRecorder2Panel::SetupController() { mController.SetControls(&mDeviceCombo); }

void CDvRecorder2Panel::OnSelchangeComboDevice() { mController.EnterDevice(); }
