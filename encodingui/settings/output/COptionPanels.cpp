/*
 * Connects the controls of each option page to the controller that handles its setting. A page's
 * constructor gives its controller to the base panel, DoDataExchange attaches the control members
 * to the template's windows, and SetupController passes the addresses of those members on. After
 * that the message handlers hold no logic of their own: they forward user actions to the
 * controller's Enter or Prompt methods. Each destructor first detaches the controller from the
 * base and then passes it null controls, because both sides hold plain pointers to each other.
 */
#include "encodingui/settings/output/COptionPanels.h"

// CBN_SELCHANGE reports a pick from the list, not typed text. The slider arrives by two routes,
// the released capture after a drag and WM_HSCROLL for moves, and both end in EnterQuality.
BEGIN_MESSAGE_MAP(CDeviceSettingPanel, CResourceObjectPanel)
ON_CBN_SELCHANGE(CDeviceSettingPanel::kBitrateId, OnSelchangeBitrate)
ON_NOTIFY(NM_RELEASEDCAPTURE, CDeviceSettingPanel::kSliderId, OnReleasedCaptureQuality)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDeviceSettingPanel::CDeviceSettingPanel(CDeviceSettingController* controller, DWORD applicationId,
                                         CWnd* parent)
    : CResourceObjectPanel(kTemplateId, applicationId, parent), mController(controller) {
    // The base receives a plain pointer; ownership stays with mController.
    SetController(mController.get());
}

CDeviceSettingPanel::~CDeviceSettingPanel() {
    // Must happen here: mController is destroyed after this body but before the base destructor
    // runs, so the base would otherwise keep a dangling pointer.
    SetController(nullptr);
    // The combo and slider members are destroyed before the controller, so it must not go on
    // pointing at them.
    mController->SetControls(nullptr, nullptr);
}

void CDeviceSettingPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // DDX_Control subclasses the window on the first exchange, so each id has to exist in the
    // template.
    DDX_Control(pDX, kBitrateId, mBitrateCombo);
    DDX_Control(pDX, kSliderId, mQualitySlider);
    DDX_Control(pDX, kQualityId, mQualityStatic);
}

void CDeviceSettingPanel::SetupController() {
    mController->SetControls(&mBitrateCombo, &mQualitySlider);
    mController->SetQualityStatic(&mQualityStatic);
}

void CDeviceSettingPanel::OnSelchangeBitrate() { mController->EnterBitrate(); }

void CDeviceSettingPanel::OnReleasedCaptureQuality(NMHDR*, LRESULT* result) {
    // The notification carries no slider position, so the controller has to work from the slider
    // it was given in SetupController.
    mController->EnterQuality();
    *result = 0;
}

// Keys and clicks on the channel move the thumb without a released capture:
// every move the track bar reports is taken.
void CDeviceSettingPanel::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // The bar is null when the message comes from the window's own scroll bar. One drag can pass
    // here many times and end in a released capture as well, so EnterQuality has to tolerate
    // repeated calls.
    if (bar && bar->GetSafeHwnd() == mQualitySlider.GetSafeHwnd())
        mController->EnterQuality();
    else
        CResourceObjectPanel::OnHScroll(code, position, bar);
}

CQuilloVideoSettingPspPanel::CQuilloVideoSettingPspPanel(DWORD applicationId, CWnd* parent)
    : CDeviceSettingPanel(new CQuilloVideoSettingPspController, applicationId, parent) {}

CQuilloVideoSettingiPodPanel::CQuilloVideoSettingiPodPanel(DWORD applicationId, CWnd* parent)
    : CDeviceSettingPanel(new CQuilloVideoSettingiPodController, applicationId, parent) {}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLameDllPathPanel, CResourceObjectPanel)
ON_BN_CLICKED(CLameDllPathPanel::kBrowseId, OnBrowse)
END_MESSAGE_MAP()

CLameDllPathPanel::CLameDllPathPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(kTemplateId, applicationId, parent) {
    // Done in the body because mController is a member of this class and does not exist yet while
    // the base constructor runs.
    SetController(&mController);
}

CLameDllPathPanel::~CLameDllPathPanel() {
    SetController(nullptr);
    // mController is declared before the controls and so outlives them during destruction.
    mController.SetControls(nullptr, nullptr);
}

void CLameDllPathPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, kPathId, mPathField);
    DDX_Control(pDX, kBrowseId, mBrowseButton);
    DDX_Control(pDX, kDownloadId, mDownloadButton);
}

void CLameDllPathPanel::SetupController() {
    mBrowseButton.MakeTooltip("Browse lame_enc.dll on your PC");
    mDownloadButton.MakeTooltip("Download lame_enc.dll");
    mController.SetControls(&mPathField, &mBrowseButton);
}

void CLameDllPathPanel::OnBrowse() { mController.PromptFilePath(); }

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMinimizeTaskBarPanel, CResourceObjectPanel)
ON_BN_CLICKED(CMinimizeTaskBarPanel::kCheckId, OnMinimize)
END_MESSAGE_MAP()

CMinimizeTaskBarPanel::CMinimizeTaskBarPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(kTemplateId, applicationId, parent) {
    SetController(&mController);
}

CMinimizeTaskBarPanel::~CMinimizeTaskBarPanel() {
    SetController(nullptr);
    mController.SetControls(nullptr);
}

void CMinimizeTaskBarPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, kCheckId, mCheck);
}

void CMinimizeTaskBarPanel::SetupController() {
    mCheck.MakeTooltip("Minimize the application while recording");
    mController.SetControls(&mCheck);
}

void CMinimizeTaskBarPanel::OnMinimize() { mController.EnterMinimizeTaskBar(); }

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMpegAudioDecoderPanel, CResourceObjectPanel)
ON_BN_CLICKED(CMpegAudioDecoderPanel::kLeftId, OnLeft)
ON_BN_CLICKED(CMpegAudioDecoderPanel::kRightId, OnRight)
ON_BN_CLICKED(CMpegAudioDecoderPanel::kBothId, OnBoth)
END_MESSAGE_MAP()

CMpegAudioDecoderPanel::CMpegAudioDecoderPanel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(kTemplateId, applicationId, parent) {
    SetController(&mController);
}

CMpegAudioDecoderPanel::~CMpegAudioDecoderPanel() {
    SetController(nullptr);
    mController.SetControls(nullptr, nullptr, nullptr);
}

void CMpegAudioDecoderPanel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, kLeftId, mLeft);
    DDX_Control(pDX, kRightId, mRight);
    DDX_Control(pDX, kBothId, mBoth);
}

void CMpegAudioDecoderPanel::SetupController() {
    mBoth.MakeTooltip("Decode both channels");
    mLeft.MakeTooltip("Decode left channel only");
    mRight.MakeTooltip("Decode right channel only");
    // The order is left, right, both. All three have the same type, so swapped arguments would
    // still compile.
    mController.SetControls(&mLeft, &mRight, &mBoth);
}

void CMpegAudioDecoderPanel::OnLeft() { mController.EnterLeft(); }

void CMpegAudioDecoderPanel::OnRight() { mController.EnterRight(); }

void CMpegAudioDecoderPanel::OnBoth() { mController.EnterBoth(); }
