/*
 * Asks for one line of free text in a modal dialog. DoDataExchange copies the prompt and the
 * initial text into the controls on opening, and on OK copies the edited text back, where Prompt
 * picks it up.
 */
#include "mfcutils/dialogs/CPrompter.h"

CPrompter::CPrompter(CWnd* pParent) : CDialog(kTemplateId, pParent) {}

CPrompter::~CPrompter() {}

bool CPrompter::Prompt(const char* prompt, CString& response) {
    CPrompter dialog;
    dialog.SetPromptText(prompt);
    dialog.SetResponseText(response);
    if (dialog.DoModal() != IDOK)
        return false;
    response = dialog.GetResponseText();
    return true;
}

void CPrompter::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kResponseEdit, mEdit);
    DDX_Text(pDX, kPromptStatic, mPromptText);
    DDX_Text(pDX, kResponseEdit, mResponseText);
}

BOOL CPrompter::OnInitDialog() {
    CDialog::OnInitDialog();
    mEdit.SetFocus();
    // FALSE keeps the focus on the edit box.
    return FALSE;
}
