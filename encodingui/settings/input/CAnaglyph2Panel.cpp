/*
 * Connects the two combo boxes of the anaglyph dialog to the controller. DoDataExchange attaches
 * the members to the dialog's controls, SetupController passes on their addresses, and each change
 * of selection calls the matching Enter method. The panel itself stores no settings.
 */
#include "encodingui/settings/input/CAnaglyph2Panel.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CAnaglyph2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_ANAGLYPH_COLOR, OnSelchangeComboColor)
ON_CBN_SELCHANGE(IDC_ANAGLYPH_FILTER, OnSelchangeComboFilter)
END_MESSAGE_MAP()

CAnaglyph2Panel::CAnaglyph2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_ANAGLYPH_PANEL, applicationId, parent) {
    SetController(&mController);
}

CAnaglyph2Panel::~CAnaglyph2Panel() {}

void CAnaglyph2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ANAGLYPH_COLOR, mColorCombo);
    DDX_Control(pDX, IDC_ANAGLYPH_FILTER, mFilterCombo);
}

void CAnaglyph2Panel::SetupController() { mController.SetControls(&mColorCombo, &mFilterCombo); }

void CAnaglyph2Panel::OnSelchangeComboColor() { mController.EnterColor(); }

void CAnaglyph2Panel::OnSelchangeComboFilter() { mController.EnterFilter(); }
