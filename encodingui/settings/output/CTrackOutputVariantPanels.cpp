/*
 * Connects the dialog templates of the capture and RealMedia track panels to an audio or video
 * controller. Each constructor registers the panel's own controller with the base class,
 * DoDataExchange attaches the member controls to their windows, and SetupController passes the
 * addresses of those controls on, with nullptr in the slots a panel does not fill. From then on
 * the message maps route clicks and selections to one-line handlers, and each of these makes a
 * single controller call. The panels keep no settings themselves; what the user enters goes
 * straight to the controller.
 */
#include "encodingui/settings/output/CTrackOutputVariantPanels.h"

#include "encodingui/EncodingUiResource.h"
#include "encodingui/settings/output/CTrackOutputPanels.h"

// Messages without an entry here go on to the map of the class named second, so that argument has
// to stay the direct base class.
BEGIN_MESSAGE_MAP(CCaptureAudioOutput2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_COMPRESSOR, OnSelchangeComboCompressor)
ON_CBN_SELCHANGE(IDC_SAMPLE_RATE, OnSelchangeComboSampleRate)
ON_CBN_SELCHANGE(IDC_CHANNEL, OnSelchangeComboChannel)
ON_CBN_SELCHANGE(IDC_BITS, OnSelchangeComboBits)
ON_CBN_SELCHANGE(IDC_BITRATE, OnSelchangeComboBitrate)
ON_BN_CLICKED(IDC_DISABLE, OnButtonDisable)
END_MESSAGE_MAP()

CCaptureAudioOutput2Panel::CCaptureAudioOutput2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_CAPTURE_AUDIO_OUTPUT_PANEL, applicationId, parent) {
    // Members are constructed after the base class and before this body, so this is the first
    // point at which the base can be given a finished controller.
    SetController(&mController);
}

CCaptureAudioOutput2Panel::~CCaptureAudioOutput2Panel() {}

// DDX_Control attaches each member to the window with that ID on the first pass and leaves it
// alone on later ones. It throws if the template has no such control, so the IDs here and in the
// template must change together.
void CCaptureAudioOutput2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMPRESSOR, mCodecCombo);
    DDX_Control(pDX, IDC_SAMPLE_RATE_LABEL, mSampleRateLabel);
    DDX_Control(pDX, IDC_SAMPLE_RATE, mSampleRateCombo);
    DDX_Control(pDX, IDC_CHANNEL_LABEL, mChannelLabel);
    DDX_Control(pDX, IDC_CHANNEL, mChannelCombo);
    DDX_Control(pDX, IDC_BITS_LABEL, mBitsLabel);
    DDX_Control(pDX, IDC_BITS, mBitsCombo);
    DDX_Control(pDX, IDC_BITRATE_LABEL, mBitrateLabel);
    DDX_Control(pDX, IDC_BITRATE, mBitrateCombo);
    DDX_Control(pDX, IDC_DISABLE, mDisableButton);
}

void CCaptureAudioOutput2Panel::SetupController() {
    mController.SetControls(&mCodecCombo, &mBitrateCombo, nullptr);
    mController.SetStatic(&mBitrateLabel, nullptr, nullptr);
    mController.SetDisableButton(&mDisableButton);
    // The two leading nullptrs are the slots in which CRealAudioOutputPanelBase passes its
    // automatic and specify radios. The three combos share one type, so swapping two of them would
    // compile and tie a setting to the wrong list.
    mController.SetMoreControls(nullptr, nullptr, &mSampleRateCombo, &mChannelCombo, &mBitsCombo);
    mController.SetMoreStatics(nullptr, &mSampleRateLabel, &mChannelLabel, &mBitsLabel);
}

// No value is passed on by the selection handlers; the controller already has the pointer to the
// combo from SetupController.
void CCaptureAudioOutput2Panel::OnSelchangeComboCompressor() { mController.EnterCodec(); }

void CCaptureAudioOutput2Panel::OnSelchangeComboSampleRate() { mController.EnterSampleRate(); }

void CCaptureAudioOutput2Panel::OnSelchangeComboChannel() { mController.EnterChannel(); }

void CCaptureAudioOutput2Panel::OnSelchangeComboBits() { mController.EnterBitsPerSample(); }

void CCaptureAudioOutput2Panel::OnSelchangeComboBitrate() { mController.EnterBitrate(); }

// Windows sends a button's click to its parent, so the panel has to forward it although the
// controller also holds a pointer to the button.
void CCaptureAudioOutput2Panel::OnButtonDisable() { mController.DisableCodec(); }

// The derived RealMedia audio panels declare no map of their own and use this one. The two radio
// entries have no effect unless a control with that ID sends a click, so they can stay for the
// variant without radios.
BEGIN_MESSAGE_MAP(CRealAudioOutputPanelBase, CResourceObjectPanel)
ON_BN_CLICKED(IDC_AUTOMATIC, OnRadioAutomatic)
ON_BN_CLICKED(IDC_SPECIFY, OnRadioSpecify)
ON_CBN_SELCHANGE(IDC_SAMPLE_RATE, OnSelchangeComboSampleRate)
ON_CBN_SELCHANGE(IDC_CHANNEL, OnSelchangeComboChannel)
ON_CBN_SELCHANGE(IDC_BITS, OnSelchangeComboBits)
END_MESSAGE_MAP()

CRealAudioOutputPanelBase::CRealAudioOutputPanelBase(UINT templateId, bool hasRadios, DWORD applicationId,
                                                     CWnd* parent)
    : CResourceObjectPanel(templateId, applicationId, parent), mHasRadios(hasRadios) {
    SetController(&mController);
}

CRealAudioOutputPanelBase::~CRealAudioOutputPanelBase() {}

void CRealAudioOutputPanelBase::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // With the flag false, these three members never get a window. The flag must therefore agree
    // with the template: true for a template without the radios would make DDX_Control throw.
    if (mHasRadios) {
        DDX_Control(pDX, IDC_SETTINGS_LABEL, mSettingsLabel);
        DDX_Control(pDX, IDC_AUTOMATIC, mAutomaticRadio);
        DDX_Control(pDX, IDC_SPECIFY, mSpecifyRadio);
    }
    DDX_Control(pDX, IDC_SAMPLE_RATE_LABEL, mSampleRateLabel);
    DDX_Control(pDX, IDC_SAMPLE_RATE, mSampleRateCombo);
    DDX_Control(pDX, IDC_CHANNEL_LABEL, mChannelLabel);
    DDX_Control(pDX, IDC_CHANNEL, mChannelCombo);
    DDX_Control(pDX, IDC_BITS_LABEL, mBitsLabel);
    DDX_Control(pDX, IDC_BITS, mBitsCombo);
    DDX_Control(pDX, IDC_MODE, mModeCombo);
    DDX_Control(pDX, IDC_COMPLEXITY, mComplexityCombo);
}

void CRealAudioOutputPanelBase::SetupController() {
    // The first two slots are those where the capture audio panel passes its codec and bit-rate
    // combos; this panel binds neither.
    mController.SetControls(nullptr, nullptr, nullptr);
    mController.SetStatic(nullptr, nullptr, nullptr);
    // The address of a member is never null, even when no window is attached, so absence has to be
    // passed as an explicit nullptr. With mHasRadios false the controller gets nullptr, nullptr
    // and then the three combos; with true it gets five pointers.
    mController.SetMoreControls(mHasRadios ? &mAutomaticRadio : nullptr,
                                mHasRadios ? &mSpecifyRadio : nullptr, &mSampleRateCombo, &mChannelCombo,
                                &mBitsCombo);
    mController.SetMoreStatics(mHasRadios ? &mSettingsLabel : nullptr, &mSampleRateLabel, &mChannelLabel,
                               &mBitsLabel);
}

// Both radios end in the same method: true stands for automatic, false for specified settings.
void CRealAudioOutputPanelBase::OnRadioAutomatic() { mController.EnterAutoSettings(true); }

void CRealAudioOutputPanelBase::OnRadioSpecify() { mController.EnterAutoSettings(false); }

void CRealAudioOutputPanelBase::OnSelchangeComboSampleRate() { mController.EnterSampleRate(); }

void CRealAudioOutputPanelBase::OnSelchangeComboChannel() { mController.EnterChannel(); }

void CRealAudioOutputPanelBase::OnSelchangeComboBits() { mController.EnterBitsPerSample(); }

// Passing true obliges this template to contain the settings label and both radios.
CRealAudioOutputPanel::CRealAudioOutputPanel(DWORD applicationId, CWnd* parent)
    : CRealAudioOutputPanelBase(IDD_REAL_AUDIO_OUTPUT_PANEL, true, applicationId, parent) {}

// Passing false leaves the label and the radios unbound, and the controller gets nullptr for them.
CCaptureRealAudioOutputPanel::CCaptureRealAudioOutputPanel(DWORD applicationId, CWnd* parent)
    : CRealAudioOutputPanelBase(IDD_CAPTURE_REAL_AUDIO_OUTPUT_PANEL, false, applicationId, parent) {}

BEGIN_MESSAGE_MAP(CCaptureVideoOutput2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_COMPRESSOR, OnSelchangeComboCompressor)
ON_BN_CLICKED(IDC_ABOUT, OnButtonAbout)
ON_BN_CLICKED(IDC_MORE, OnButtonMore)
ON_BN_CLICKED(IDC_DISABLE, OnButtonDisable)
END_MESSAGE_MAP()

CCaptureVideoOutput2Panel::CCaptureVideoOutput2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_CAPTURE_VIDEO_OUTPUT_PANEL, applicationId, parent) {
    SetController(&mController);
}

CCaptureVideoOutput2Panel::~CCaptureVideoOutput2Panel() {}

void CCaptureVideoOutput2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMPRESSOR, mCodecCombo);
    DDX_Control(pDX, IDC_ABOUT, mAboutButton);
    DDX_Control(pDX, IDC_MORE, mSettingsButton);
    DDX_Control(pDX, IDC_DISABLE, mDisableButton);
}

BOOL CCaptureVideoOutput2Panel::OnInitDialog() {
    // The base call comes first because MFC's dialog initialization runs the data exchange; before
    // it the two buttons have no window that a tooltip could belong to.
    CResourceObjectPanel::OnInitDialog();
    mSettingsButton.MakeTooltip(CVideoOutput2Panel::kMoreTip);
    mAboutButton.MakeTooltip(CVideoOutput2Panel::kAboutTip);
    // TRUE lets Windows give the initial focus to the first control that can take it.
    return TRUE;
}

void CCaptureVideoOutput2Panel::SetupController() {
    mController.SetControls(&mCodecCombo, nullptr, nullptr);
    mController.SetStatic(nullptr, nullptr, nullptr);
    mController.SetDisableButton(&mDisableButton);
    // Only the first two of the eleven slots are filled. CRealVideoOutputPanel does the reverse:
    // it leaves these two empty and fills later ones with its size and frame-rate controls.
    mController.SetMoreControls(&mAboutButton, &mSettingsButton, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
    mController.SetMoreStatics(nullptr, nullptr, nullptr);
}

// The flag goes to the controller alone; this override does not call the base version.
void CCaptureVideoOutput2Panel::OnEnable(bool enable) { mController.OnEnable(enable); }

void CCaptureVideoOutput2Panel::SetPanels(CPanel* qualityPanel, CPanel* bitratePanel,
                                          CPanel* qualityBitratePanel, CPanel* modePanel) {
    // The panel keeps none of these pointers and passes them on in the order it received them.
    mController.SetPanels(qualityPanel, bitratePanel, qualityBitratePanel, modePanel);
}

void CCaptureVideoOutput2Panel::OnSelchangeComboCompressor() { mController.EnterCodec(); }

void CCaptureVideoOutput2Panel::OnButtonAbout() { mController.ShowAboutDialog(); }

void CCaptureVideoOutput2Panel::OnButtonMore() { mController.ShowSettingsDialog(); }

void CCaptureVideoOutput2Panel::OnButtonDisable() { mController.DisableCodec(); }

// Width and height have no entry here; the controller gets their CEntryField objects directly in
// SetupController.
BEGIN_MESSAGE_MAP(CRealVideoOutputPanel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_KEEP_SIZE, OnRadioKeepSize)
ON_BN_CLICKED(IDC_SPECIFY_SIZE, OnRadioSpecifySize)
ON_BN_CLICKED(IDC_KEEP_FRAME_RATE, OnRadioKeepFrameRate)
ON_BN_CLICKED(IDC_SPECIFY_FRAME_RATE, OnRadioSpecifyFrameRate)
ON_CBN_SELCHANGE(IDC_FRAME_RATE, OnSelchangeComboFrameRate)
ON_BN_CLICKED(IDC_REGULATE_TIMECODE, OnCheckRegulateTimecode)
END_MESSAGE_MAP()

CRealVideoOutputPanel::CRealVideoOutputPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_REAL_VIDEO_OUTPUT_PANEL, applicationId, parent) {
    SetController(&mController);
}

CRealVideoOutputPanel::~CRealVideoOutputPanel() {}

void CRealVideoOutputPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEEP_SIZE, mKeepSizeRadio);
    DDX_Control(pDX, IDC_SPECIFY_SIZE, mSpecifySizeRadio);
    DDX_Control(pDX, IDC_WIDTH, mWidthField);
    DDX_Control(pDX, IDC_SIZE_SEPARATOR, mSizeSeparator);
    DDX_Control(pDX, IDC_HEIGHT, mHeightField);
    DDX_Control(pDX, IDC_KEEP_FRAME_RATE, mKeepFrameRateRadio);
    DDX_Control(pDX, IDC_SPECIFY_FRAME_RATE, mSpecifyFrameRateRadio);
    DDX_Control(pDX, IDC_FRAME_RATE, mFrameRateCombo);
    DDX_Control(pDX, IDC_REGULATE_TIMECODE, mRegulateCheck);
    DDX_Control(pDX, IDC_MODE, mModeCombo);
    DDX_Control(pDX, IDC_COMPLEXITY, mComplexityCombo);
    DDX_Control(pDX, IDC_KEY_FRAME, mKeyFrameField);
}

BOOL CRealVideoOutputPanel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    mRegulateCheck.MakeTooltip(CVideoOutput2Panel::kRegulateTip);
    mSpecifyFrameRateRadio.MakeTooltip(CVideoOutput2Panel::kSpecifyFrameRateTip);
    mKeepFrameRateRadio.MakeTooltip(CVideoOutput2Panel::kKeepFrameRateTip);
    mSpecifySizeRadio.MakeTooltip(CVideoOutput2Panel::kSpecifySizeTip);
    mKeepSizeRadio.MakeTooltip(CVideoOutput2Panel::kKeepSizeTip);
    return TRUE;
}

void CRealVideoOutputPanel::SetupController() {
    mController.SetControls(nullptr, nullptr, nullptr);
    mController.SetStatic(nullptr, nullptr, nullptr);
    // The slots go by position: size controls in the third to sixth, frame-rate controls and the
    // time-code check box in the eighth to eleventh. The seventh stays empty, as this panel has no
    // size list.
    mController.SetMoreControls(nullptr, nullptr, &mKeepSizeRadio, &mSpecifySizeRadio, &mWidthField,
                                &mHeightField, nullptr, &mKeepFrameRateRadio, &mSpecifyFrameRateRadio,
                                &mFrameRateCombo, &mRegulateCheck);
    mController.SetMoreStatics(nullptr, &mSizeSeparator, nullptr);
}

void CRealVideoOutputPanel::OnRadioKeepSize() { mController.EnterKeepSize(true); }

void CRealVideoOutputPanel::OnRadioSpecifySize() { mController.EnterKeepSize(false); }

void CRealVideoOutputPanel::OnRadioKeepFrameRate() { mController.EnterKeepFrameRate(true); }

void CRealVideoOutputPanel::OnRadioSpecifyFrameRate() { mController.EnterKeepFrameRate(false); }

void CRealVideoOutputPanel::OnSelchangeComboFrameRate() { mController.EnterFrameRate(); }

// Unlike the radio handlers, this passes no bool: one check box stands for both states, so the
// click alone does not tell which one is now set.
void CRealVideoOutputPanel::OnCheckRegulateTimecode() { mController.EnterRegulateTimecode(); }

CCaptureRealVideoOutputPanel::CCaptureRealVideoOutputPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_CAPTURE_REAL_VIDEO_OUTPUT_PANEL, applicationId, parent) {
    // The base class still gets a controller, and GetVideoController returns the same one,
    // although it is given no controls.
    SetController(&mController);
}

CCaptureRealVideoOutputPanel::~CCaptureRealVideoOutputPanel() {}

void CCaptureRealVideoOutputPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODE, mModeCombo);
    DDX_Control(pDX, IDC_COMPLEXITY, mComplexityCombo);
}
