/*
 * Connects the aspect ratio dialog's controls to its controller. List picks and the reset button
 * are forwarded from the message map, while typed ratios reach the controller as messages from the
 * entry combos themselves.
 */
#include "encodingui/settings/output/CAspectRatioInfo2Panel.h"

#include "encodingui/EncodingUiResource.h"

BEGIN_MESSAGE_MAP(CAspectRatioInfo2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_INPUT_RATIO, OnSelchangeComboInput)
ON_CBN_SELCHANGE(IDC_OUTPUT_RATIO, OnSelchangeComboOutput)
ON_CBN_SELCHANGE(IDC_SCALING, OnSelchangeComboScaling)
ON_BN_CLICKED(IDC_RESET, OnButtonReset)
END_MESSAGE_MAP()

CAspectRatioInfo2Panel::CAspectRatioInfo2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_ASPECT_RATIO_PANEL, applicationId, parent) {
    // The base class gets the address of a member, which is already constructed when this body
    // runs.
    SetController(&mController);
}

CAspectRatioInfo2Panel::~CAspectRatioInfo2Panel() {}

void CAspectRatioInfo2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_RATIO, mInputCombo);
    DDX_Control(pDX, IDC_RESET, mResetButton);
    DDX_Control(pDX, IDC_OUTPUT_RATIO, mOutputCombo);
    DDX_Control(pDX, IDC_SCALING, mScalingCombo);
}

BOOL CAspectRatioInfo2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    // Comes after the base call, since the button needs its window before a tooltip can be
    // attached.
    mResetButton.MakeTooltip(kResetTip);
    return TRUE;
}

void CAspectRatioInfo2Panel::SetupController() {
    // Hands over addresses of members, so the controller never owns the combos.
    mController.SetControls(&mInputCombo, &mOutputCombo, &mScalingCombo);
}

void CAspectRatioInfo2Panel::OnSelchangeComboInput() { mController.EnterInput(); }

void CAspectRatioInfo2Panel::OnSelchangeComboOutput() { mController.EnterOutput(); }

void CAspectRatioInfo2Panel::OnSelchangeComboScaling() { mController.EnterScaling(); }

void CAspectRatioInfo2Panel::OnButtonReset() { mController.ResetInput(); }
