/*
 * Offers a list of texts in a modal dialog and keeps the chosen one in mResponseText. Choices wait
 * in mPending until OnInitDialog moves them into the list box, so they must be added before
 * Prompt. OK and a double-click take the same steps, which close the dialog only when an entry is
 * selected.
 */
#include "mfcutils/dialogs/CSelector.h"

BEGIN_MESSAGE_MAP(CSelector, CDialog)
ON_LBN_DBLCLK(kChoiceList, OnDblclkListSelect)
END_MESSAGE_MAP()

CSelector::CSelector(CWnd* pParent) : CDialog(kTemplateId, pParent), mTitle("Select") {}

CSelector::~CSelector() { ClearPending(); }

void CSelector::ClearPending() {
    for (int i = 0; i < mPending.GetItemCount(); ++i)
        delete static_cast<CString*>(mPending.GetAt(i));
    mPending.RemoveAll();
}

void CSelector::AddSelection(const char* choice, bool selected) {
    mPending.Add(new CString(choice ? choice : ""));
    if (selected)
        mResponseText = choice ? choice : "";
}

bool CSelector::Prompt() { return DoModal() == IDOK; }

bool CSelector::RetrieveResponseText() {
    // Without a list window nothing is read and mResponseText keeps its earlier value.
    int index = mList.GetSafeHwnd() ? mList.GetCurSel() : LB_ERR;
    if (index == LB_ERR)
        return false;
    mList.GetText(index, mResponseText);
    return true;
}

void CSelector::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kChoiceList, mList);
    DDX_Text(pDX, kPromptStatic, mPromptText);
}

BOOL CSelector::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < mPending.GetItemCount(); ++i)
        mList.AddString(*static_cast<CString*>(mPending.GetAt(i)));
    ClearPending();
    mList.SelectString(-1, mResponseText);
    mList.SetFocus();
    SetWindowText(mTitle);
    // FALSE keeps the focus just set; TRUE would let Windows move it to the first control.
    return FALSE;
}

void CSelector::OnOK() {
    if (RetrieveResponseText())
        CDialog::OnOK();
}

void CSelector::OnDblclkListSelect() {
    if (RetrieveResponseText())
        CDialog::OnOK();
}
