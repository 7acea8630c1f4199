/*
 * Connects the video and audio output dialog templates to their controllers. Both panels work
 * alike: the constructor registers the controller, DoDataExchange attaches the dialog's controls
 * to members, and SetupController passes their addresses on. After that the message handlers hold
 * no logic of their own and turn each click or selection into one controller call. Tooltips are
 * added in OnInitDialog, once the controls have windows.
 */
#include "encodingui/settings/output/CTrackOutputPanels.h"

#include "encodingui/EncodingUiResource.h"

// Each entry ties a notification from one control id to a handler below. The width and height
// fields have none; they are only handed to the controller.
BEGIN_MESSAGE_MAP(CVideoOutput2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_COMPRESSOR, OnSelchangeComboCompressor)
ON_BN_CLICKED(IDC_ABOUT, OnButtonAbout)
ON_BN_CLICKED(IDC_MORE, OnButtonMore)
ON_BN_CLICKED(IDC_KEEP_SIZE, OnRadioKeepSize)
ON_BN_CLICKED(IDC_SPECIFY_SIZE, OnRadioSpecifySize)
ON_CBN_SELCHANGE(IDC_FIXED_SIZE, OnSelchangeComboSize)
ON_BN_CLICKED(IDC_KEEP_FRAME_RATE, OnRadioKeepFrameRate)
ON_BN_CLICKED(IDC_SPECIFY_FRAME_RATE, OnRadioSpecifyFrameRate)
ON_CBN_SELCHANGE(IDC_FRAME_RATE, OnSelchangeComboFrameRate)
ON_BN_CLICKED(IDC_REGULATE_TIMECODE, OnCheckRegulateTimecode)
ON_BN_CLICKED(IDC_DISABLE, OnButtonDisable)
END_MESSAGE_MAP()

CVideoOutput2Panel::CVideoOutput2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_VIDEO_OUTPUT_PANEL, applicationId, parent) {
    // The controller is a member and already constructed here, so the base class can keep a
    // pointer to it.
    SetController(&mController);
}

CVideoOutput2Panel::~CVideoOutput2Panel() {}

// DDX_Control subclasses the dialog's window the first time and leaves an attached control alone
// on later exchanges. Every id must exist in this dialog's template; ids such as IDC_WIDTH may
// recur in other dialogs, because they are looked up within this one.
void CVideoOutput2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMPRESSOR, mCodecCombo);
    DDX_Control(pDX, IDC_ABOUT, mAboutButton);
    DDX_Control(pDX, IDC_MORE, mSettingsButton);
    DDX_Control(pDX, IDC_KEEP_SIZE, mKeepSizeRadio);
    DDX_Control(pDX, IDC_SPECIFY_SIZE, mSpecifySizeRadio);
    DDX_Control(pDX, IDC_WIDTH, mWidthField);
    DDX_Control(pDX, IDC_SIZE_SEPARATOR, mSizeSeparator);
    DDX_Control(pDX, IDC_HEIGHT, mHeightField);
    DDX_Control(pDX, IDC_FIXED_SIZE, mSizeCombo);
    DDX_Control(pDX, IDC_KEEP_FRAME_RATE, mKeepFrameRateRadio);
    DDX_Control(pDX, IDC_SPECIFY_FRAME_RATE, mSpecifyFrameRateRadio);
    DDX_Control(pDX, IDC_FRAME_RATE, mFrameRateCombo);
    DDX_Control(pDX, IDC_REGULATE_TIMECODE, mRegulateCheck);
    DDX_Control(pDX, IDC_REMUX, mRemuxCheck);
    DDX_Control(pDX, IDC_DISABLE, mDisableButton);
}

BOOL CVideoOutput2Panel::OnInitDialog() {
    // Has to come first: the base initialization runs the data exchange that attaches the
    // controls, and a tooltip needs an attached window.
    CResourceObjectPanel::OnInitDialog();
    mRegulateCheck.MakeTooltip(kRegulateTip);
    mSpecifyFrameRateRadio.MakeTooltip(kSpecifyFrameRateTip);
    mKeepFrameRateRadio.MakeTooltip(kKeepFrameRateTip);
    mSpecifySizeRadio.MakeTooltip(kSpecifySizeTip);
    mKeepSizeRadio.MakeTooltip(kKeepSizeTip);
    mSettingsButton.MakeTooltip(kMoreTip);
    mAboutButton.MakeTooltip(kAboutTip);
    // TRUE lets Windows give the focus to the first control in the tab order.
    return TRUE;
}

void CVideoOutput2Panel::SetupController() {
    // This dialog has no bit rate combo or quality slider of its own, so null stands for both, and
    // likewise for their labels in the next call.
    mController.SetControls(&mCodecCombo, nullptr, nullptr);
    mController.SetStatic(nullptr, nullptr, nullptr);
    mController.SetDisableButton(&mDisableButton);
    // The arguments are matched by position alone. Neighbours of the same type, such as the two
    // radio pairs or the width and height fields, could be swapped without a compile error.
    mController.SetMoreControls(&mAboutButton, &mSettingsButton, &mKeepSizeRadio, &mSpecifySizeRadio,
                                &mWidthField, &mHeightField, &mSizeCombo, &mKeepFrameRateRadio,
                                &mSpecifyFrameRateRadio, &mFrameRateCombo, &mRegulateCheck);
    mController.SetMoreStatics(nullptr, &mSizeSeparator, nullptr);
}

void CVideoOutput2Panel::OnEnable(bool enable) { mController.OnEnable(enable); }

// The four panels are only passed through; this class keeps no pointer to them.
void CVideoOutput2Panel::SetPanels(CPanel* qualityPanel, CPanel* bitratePanel, CPanel* qualityBitratePanel,
                                   CPanel* modePanel) {
    mController.SetPanels(qualityPanel, bitratePanel, qualityBitratePanel, modePanel);
}

void CVideoOutput2Panel::OnSelchangeComboCompressor() { mController.EnterCodec(); }

void CVideoOutput2Panel::OnButtonAbout() { mController.ShowAboutDialog(); }

void CVideoOutput2Panel::OnButtonMore() { mController.ShowSettingsDialog(); }

// The two size radios share one controller method and differ only in the flag, true for keeping
// the size. The frame rate radios below work the same way.
void CVideoOutput2Panel::OnRadioKeepSize() { mController.EnterKeepSize(true); }

void CVideoOutput2Panel::OnRadioSpecifySize() { mController.EnterKeepSize(false); }

void CVideoOutput2Panel::OnSelchangeComboSize() { mController.EnterSize(); }

void CVideoOutput2Panel::OnRadioKeepFrameRate() { mController.EnterKeepFrameRate(true); }

void CVideoOutput2Panel::OnRadioSpecifyFrameRate() { mController.EnterKeepFrameRate(false); }

void CVideoOutput2Panel::OnSelchangeComboFrameRate() { mController.EnterFrameRate(); }

void CVideoOutput2Panel::OnCheckRegulateTimecode() { mController.EnterRegulateTimecode(); }

// Applies to the codec the track currently names, not to a separate choice.
void CVideoOutput2Panel::OnButtonDisable() { mController.DisableCodec(); }

// The slider is tied to NM_RELEASEDCAPTURE, which comes when the mouse lets go of it, so a drag
// from 40 to 80 enters the quality once and not at each step between.
BEGIN_MESSAGE_MAP(CAudioOutput2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_COMPRESSOR, OnSelchangeComboCompressor)
ON_BN_CLICKED(IDC_AUTOMATIC, OnRadioAutomatic)
ON_BN_CLICKED(IDC_SPECIFY, OnRadioSpecify)
ON_CBN_SELCHANGE(IDC_SAMPLE_RATE, OnSelchangeComboSampleRate)
ON_CBN_SELCHANGE(IDC_CHANNEL, OnSelchangeComboChannel)
ON_CBN_SELCHANGE(IDC_BITS, OnSelchangeComboBits)
ON_CBN_SELCHANGE(IDC_BITRATE, OnSelchangeComboBitrate)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_QUALITY, OnReleasedCaptureQuality)
ON_BN_CLICKED(IDC_DISABLE, OnButtonDisable)
END_MESSAGE_MAP()

CAudioOutput2Panel::CAudioOutput2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_AUDIO_OUTPUT_PANEL, applicationId, parent) {
    // As in the video panel, registration waits for the body, where the controller member exists.
    SetController(&mController);
}

CAudioOutput2Panel::~CAudioOutput2Panel() {}

// Attaches the controls that SetupController passes on, so it has to run first: the quality slider
// needs a window before its range can be set.
void CAudioOutput2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMPRESSOR, mCodecCombo);
    DDX_Control(pDX, IDC_SETTINGS_LABEL, mSettingsLabel);
    DDX_Control(pDX, IDC_AUTOMATIC, mAutomaticRadio);
    DDX_Control(pDX, IDC_SPECIFY, mSpecifyRadio);
    DDX_Control(pDX, IDC_SAMPLE_RATE_LABEL, mSampleRateLabel);
    DDX_Control(pDX, IDC_SAMPLE_RATE, mSampleRateCombo);
    DDX_Control(pDX, IDC_CHANNEL_LABEL, mChannelLabel);
    DDX_Control(pDX, IDC_CHANNEL, mChannelCombo);
    DDX_Control(pDX, IDC_BITS_LABEL, mBitsLabel);
    DDX_Control(pDX, IDC_BITS, mBitsCombo);
    DDX_Control(pDX, IDC_BITRATE_LABEL, mBitrateLabel);
    DDX_Control(pDX, IDC_BITRATE, mBitrateCombo);
    DDX_Control(pDX, IDC_QUALITY_LABEL, mQualityLabel);
    DDX_Control(pDX, IDC_QUALITY, mQualitySlider);
    DDX_Control(pDX, IDC_QUALITY_VALUE, mQualityText);
    DDX_Control(pDX, IDC_REMUX, mRemuxCheck);
    DDX_Control(pDX, IDC_DISABLE, mDisableButton);
}

BOOL CAudioOutput2Panel::OnInitDialog() {
    // The tooltips below need the windows that this call attaches.
    CResourceObjectPanel::OnInitDialog();
    mSpecifyRadio.MakeTooltip(kSpecifyTip);
    mAutomaticRadio.MakeTooltip(kAutomaticTip);
    mRemuxCheck.MakeTooltip(kRemuxTip);
    return TRUE;
}

// Unlike the video panel, this one supplies a bit rate combo, a quality slider and their labels,
// so those values are shown and edited here.
void CAudioOutput2Panel::SetupController() {
    mController.SetControls(&mCodecCombo, &mBitrateCombo, &mQualitySlider);
    mController.SetStatic(&mBitrateLabel, &mQualityLabel, &mQualityText);
    mController.SetDisableButton(&mDisableButton);
    mController.SetMoreControls(&mAutomaticRadio, &mSpecifyRadio, &mSampleRateCombo, &mChannelCombo,
                                &mBitsCombo);
    mController.SetMoreStatics(&mSettingsLabel, &mSampleRateLabel, &mChannelLabel, &mBitsLabel);
}

void CAudioOutput2Panel::OnSelchangeComboCompressor() { mController.EnterCodec(); }

// Both radios lead to one method, with true for automatic settings and false for specified ones.
void CAudioOutput2Panel::OnRadioAutomatic() { mController.EnterAutoSettings(true); }

void CAudioOutput2Panel::OnRadioSpecify() { mController.EnterAutoSettings(false); }

void CAudioOutput2Panel::OnSelchangeComboSampleRate() { mController.EnterSampleRate(); }

void CAudioOutput2Panel::OnSelchangeComboChannel() { mController.EnterChannel(); }

void CAudioOutput2Panel::OnSelchangeComboBits() { mController.EnterBitsPerSample(); }

void CAudioOutput2Panel::OnSelchangeComboBitrate() { mController.EnterBitrate(); }

// The notification header is left unnamed because the position is read from the slider itself.
void CAudioOutput2Panel::OnReleasedCaptureQuality(NMHDR*, LRESULT* result) {
    mController.EnterQuality();
    // Zero is the usual answer to this notification; the test allows a call without a result
    // pointer.
    if (result)
        *result = 0;
}

void CAudioOutput2Panel::OnButtonDisable() { mController.DisableCodec(); }
