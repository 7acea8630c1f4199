/*
 * Asks a Yes/No question and can reuse the answer for later ones. Once the check box has set
 * mApplyToAll, Prompt returns mAnswer without opening the dialog, until Reset is called. One
 * object must therefore serve the whole series of questions.
 */
#include "mfcutils/dialogs/CRepeatPrompter.h"

#include "mfcutils/app/UWindowsUtils.h"

BEGIN_MESSAGE_MAP(CRepeatPrompter, CDialog)
ON_COMMAND(IDYES, OnYes)
ON_COMMAND(IDNO, OnNo)
ON_COMMAND(kApplyToAllCheck, OnCheckApplytoall)
END_MESSAGE_MAP()

CRepeatPrompter::CRepeatPrompter(CWnd* pParent)
    : CDialog(kTemplateId, pParent), mAnswer(false), mShowCheck(true), mApplyToAll(false) {
    Reset();
}

CRepeatPrompter::~CRepeatPrompter() {}

bool CRepeatPrompter::Prompt(const char* question, bool showCheck) {
    if (mApplyToAll)
        return mAnswer;
    mShowCheck = showCheck;
    mQuestion = question ? question : "";
    // Closing the dialog by other means than Yes counts as No.
    mAnswer = DoModal() == IDYES;
    return mAnswer;
}

void CRepeatPrompter::Reset() {
    mShowCheck = true;
    mApplyToAll = false;
    mAnswer = false;
}

void CRepeatPrompter::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kApplyToAllCheck, mApplyToAllCheck);
    DDX_Text(pDX, kQuestionStatic, mQuestion);
}

BOOL CRepeatPrompter::OnInitDialog() {
    CDialog::OnInitDialog();
    UWindowsUtils::ShowWindow(&mApplyToAllCheck, mShowCheck);
    return TRUE;
}

void CRepeatPrompter::OnYes() {
    UpdateData(TRUE);
    EndDialog(IDYES);
}

void CRepeatPrompter::OnNo() {
    UpdateData(TRUE);
    EndDialog(IDNO);
}

// The choice is recorded at the click itself, so it is already in place when a button ends the
// dialog.
void CRepeatPrompter::OnCheckApplytoall() { mApplyToAll = UWindowsUtils::GetCheck(&mApplyToAllCheck); }
