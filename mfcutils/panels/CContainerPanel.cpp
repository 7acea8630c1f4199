/*
 * Gives the panel manager its parent window once the dialog exists and passes painting on to it.
 */
#include "mfcutils/panels/CContainerPanel.h"

#include "platform/mfc/AfxMessageMacros.h"

BEGIN_MESSAGE_MAP(CContainerPanel, CPanel)
ON_WM_PAINT()
END_MESSAGE_MAP()

CContainerPanel::CContainerPanel(CWnd* parent) : CPanel(kTemplateId, parent) {}

CContainerPanel::~CContainerPanel() {}

BOOL CContainerPanel::OnInitDialog() {
    CPanel::OnInitDialog();
    mManager.SetParent(this);
    return TRUE;
}

void CContainerPanel::OnPaint() {
    // Constructing the CPaintDC also validates the update region, which ends the WM_PAINT request.
    CPaintDC dc(this);
    mManager.Paint(&dc);
}
