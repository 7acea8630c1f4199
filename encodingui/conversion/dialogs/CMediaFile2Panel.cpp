/*
 * Binds the path field and the preview button of a dialog resource to a controller member, so that
 * a click runs through Preview to the controller's Prompt.
 */
#include "encodingui/conversion/dialogs/CMediaFile2Panel.h"

#include "encodingui/SettingsPanelsResource.h"

BEGIN_MESSAGE_MAP(CMediaFile2Panel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_MEDIA_PREVIEW, OnButtonPreview)
END_MESSAGE_MAP()

CMediaFile2Panel::CMediaFile2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_MEDIA_FILE_PANEL, applicationId, parent) {
    // Done in the constructor's body, where the member is already constructed; the base class
    // constructor runs too early for it.
    SetController(&mController);
}

CMediaFile2Panel::~CMediaFile2Panel() {}

void CMediaFile2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SAVE_PATH, mPathEdit);
    DDX_Control(pDX, IDC_MEDIA_PREVIEW, mPreviewButton);
}

BOOL CMediaFile2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    // Comes after the base call, in which MFC's dialog setup runs DoDataExchange and attaches the
    // button to its window.
    mPreviewButton.MakeTooltip("Show preview and additional settings");
    return TRUE;
}

void CMediaFile2Panel::SetupController() { mController.SetControls(&mPathEdit, &mPreviewButton); }

void CMediaFile2Panel::OnButtonPreview() { Preview(); }
