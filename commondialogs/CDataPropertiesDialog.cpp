/*
 * Binds the list control to its window during the base OnInitDialog call, which runs
 * DoDataExchange, and then shows the dialog's properties.
 */
#include "commondialogs/CDataPropertiesDialog.h"

CDataPropertiesDialog::CDataPropertiesDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDataPropertiesDialog::~CDataPropertiesDialog() {}

void CDataPropertiesDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, mList);
}

BOOL CDataPropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    mList.SetObject(&mProperties);
    return TRUE;
}
