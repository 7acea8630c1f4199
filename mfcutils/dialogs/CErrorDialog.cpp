/*
 * Shows an error text modally and reports whether the action button ended the dialog. Prompt
 * stores the texts first; OnInitDialog moves them into the controls once these are attached, and
 * OnPaint draws the frame at the place of a hidden control.
 */
#include "mfcutils/dialogs/CErrorDialog.h"

#include "mfcutils/app/UDrawingUtils.h"
#include "mfcutils/app/UWindowsUtils.h"

BEGIN_MESSAGE_MAP(CErrorDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CErrorDialog::CErrorDialog(CWnd* pParent) : CDialog(kTemplateId, pParent) {}

CErrorDialog::~CErrorDialog() {}

bool CErrorDialog::Prompt(const char* errorText, const char* buttonText) {
    CErrorDialog dialog;
    dialog.SetErrorText(errorText);
    dialog.SetButtonText(buttonText);
    // Cancel, or a dialog that could not be created, gives false.
    return dialog.DoModal() == IDOK;
}

void CErrorDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFrameStatic, mFrame);
    DDX_Control(pDX, IDOK, mActionButton);
    DDX_Control(pDX, kTextStatic, mText);
}

BOOL CErrorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    mText.SetWindowText(mErrorText);
    if (!mButtonText.IsEmpty()) {
        mActionButton.SetWindowText(mButtonText);
        mActionButton.ShowWindow(SW_SHOW);
    } else {
        mActionButton.ShowWindow(SW_HIDE);
    }
    // The frame control only marks a place in the template; hidden, it still has the rectangle
    // that OnPaint outlines.
    mFrame.ShowWindow(SW_HIDE);
    return TRUE;
}

void CErrorDialog::OnPaint() {
    CPaintDC dc(this);
    CRect frame;
    if (UWindowsUtils::GetInParentRect(&mFrame, &frame))
        UDrawingUtils::FrameRect(&dc, &frame, &UDrawingUtils::GetRedBrush());
}
