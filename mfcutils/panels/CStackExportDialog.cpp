/*
 * Runs a modal dialog around a panel stack. Initialisation hands the controls to the stack, lets
 * the subclass add its pages and arranges them. After that the list, Previous and Next all end the
 * same way: the stack applies the selection and the buttons are updated.
 */
#include "mfcutils/panels/CStackExportDialog.h"

#include "mfcutils/app/UWindowsUtils.h"
#include "platform/mfc/AfxMessageMacros.h"

BEGIN_MESSAGE_MAP(CStackExportDialog, CDialog)
ON_CBN_SELCHANGE(CStackExportDialog::kListId, OnSelchangePageList)
ON_BN_CLICKED(CStackExportDialog::kPreviousId, OnPrevious)
ON_BN_CLICKED(CStackExportDialog::kNextId, OnNext)
END_MESSAGE_MAP()

CStackExportDialog::CStackExportDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

CStackExportDialog::~CStackExportDialog() {}

void CStackExportDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPreviousId, mPrevious);
    DDX_Control(pDX, kNextId, mNext);
    DDX_Control(pDX, kListId, mPageList);
    DDX_Control(pDX, kPlaceholderId, mPlaceholder);
}

BOOL CStackExportDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The base call above attaches the controls through DoDataExchange. The stack needs them
    // before SetupPanels adds pages, and the pages must be there before Arrange.
    mStack.SetWindows(this, &mPageList, &mPlaceholder);
    SetupPanels();
    mStack.Arrange();
    // Both buttons share one condition, so they are hidden together when there is nowhere to go in
    // either direction.
    UWindowsUtils::ShowWindow(&mPrevious, mStack.CanPrevious() || mStack.CanNext());
    UWindowsUtils::ShowWindow(&mNext, mStack.CanPrevious() || mStack.CanNext());
    UpdateButtons();
    return TRUE;
}

void CStackExportDialog::OnOK() { CDialog::OnOK(); }

void CStackExportDialog::UpdateButtons() {
    UWindowsUtils::EnableWindow(&mPrevious, mStack.CanPrevious());
    UWindowsUtils::EnableWindow(&mNext, mStack.CanNext());
}

void CStackExportDialog::OnSelchangePageList() {
    mStack.Select();
    UpdateButtons();
}

void CStackExportDialog::OnPrevious() {
    mStack.Previous();
    mStack.Select();
    UpdateButtons();
}

void CStackExportDialog::OnNext() {
    mStack.Next();
    mStack.Select();
    UpdateButtons();
}
