/*
 * Hosts the bit-rate controls in dialog panels and forwards their notifications to one
 * CVideoModeController per panel. The base class does the work; the derived classes choose a
 * template and set the flags that say which controls it holds. DoDataExchange and SetupController
 * read those flags, so they must be set before the window is created, as the derived constructors
 * do.
 */
#include "encodingui/settings/output/CVideoModePanels.h"

#include "encodingui/EncodingUiResource.h"

// Typed bit rates have no entry here: the combo reports them to the controller, which takes them
// in ListenToMessage.
BEGIN_MESSAGE_MAP(CVideoModePanelBase, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_BITRATE_TYPE, OnSelchangeComboBitrateType)
ON_CBN_SELCHANGE(IDC_BITRATE, OnSelchangeComboBitrate)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_QUALITY, OnReleasedCaptureQuality)
END_MESSAGE_MAP()

CVideoModePanelBase::CVideoModePanelBase(UINT templateId, DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(templateId, applicationId, parent), mHasBitrateType(false), mHasBitrate(false),
      mHasQuality(false) {
    SetController(&mController);
}

CVideoModePanelBase::~CVideoModePanelBase() {}

void CVideoModePanelBase::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // DDX_Control fails on an ID that the template lacks, so a control is bound only if its flag
    // is set.
    if (mHasBitrateType)
        DDX_Control(pDX, IDC_BITRATE_TYPE, mBitrateTypeCombo);
    if (mHasBitrate) {
        DDX_Control(pDX, IDC_BITRATE, mBitrateCombo);
        DDX_Control(pDX, IDC_BITRATE_LABEL, mBitrateLabel);
    }
    if (mHasQuality) {
        DDX_Control(pDX, IDC_QUALITY, mQualitySlider);
        DDX_Control(pDX, IDC_QUALITY_VALUE, mQualityText);
    }
}

// Absent controls are passed as null, which the controller checks for, rather than as members that
// never got a window.
void CVideoModePanelBase::SetupController() {
    mController.SetControls(mHasBitrateType ? &mBitrateTypeCombo : nullptr,
                            mHasBitrate ? &mBitrateCombo : nullptr, mHasQuality ? &mQualitySlider : nullptr);
    mController.SetStatic(mHasBitrate ? &mBitrateLabel : nullptr, mHasQuality ? &mQualityText : nullptr);
}

void CVideoModePanelBase::OnSelchangeComboBitrateType() { mController.EnterBitrateType(); }

void CVideoModePanelBase::OnSelchangeComboBitrate() { mController.EnterBitrate(); }

// Sent when the user lets go of the slider, so a drag writes the quality once at its end and not
// at every position in between.
void CVideoModePanelBase::OnReleasedCaptureQuality(NMHDR*, LRESULT* result) {
    mController.EnterQuality();
    if (result)
        *result = 0;
}

CVideoModePanel::CVideoModePanel(DWORD applicationId, CWnd* parent)
    : CVideoModePanelBase(IDD_VIDEO_MODE_PANEL, applicationId, parent) {
    // The flags have to agree with the controls in the template named above.
    mHasBitrateType = mHasBitrate = mHasQuality = true;
}

CVideoQualityPanel::CVideoQualityPanel(DWORD applicationId, CWnd* parent)
    : CVideoModePanelBase(IDD_VIDEO_QUALITY_PANEL, applicationId, parent) {
    mHasQuality = true;
}

CVideoBitratePanel::CVideoBitratePanel(DWORD applicationId, CWnd* parent)
    : CVideoModePanelBase(IDD_VIDEO_BITRATE_PANEL, applicationId, parent) {
    mHasBitrate = true;
}

CVideoQualityBitratePanel::CVideoQualityBitratePanel(DWORD applicationId, CWnd* parent)
    : CVideoModePanelBase(IDD_VIDEO_QUALITY_BITRATE_PANEL, applicationId, parent) {
    mHasBitrate = mHasQuality = true;
}
