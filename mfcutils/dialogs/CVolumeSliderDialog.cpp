/*
 * Runs a modal slider dialog and hands the chosen volume back to the caller. The button overload
 * of Prompt leaves the button's screen rectangle in the shared sButtonRect and goes on to the
 * other overload, whose dialog reads it while opening to place itself at the button's right edge.
 * Releasing the slider ends the dialog with IDOK, and the caller's volume is written on that path
 * alone.
 */
#include "mfcutils/dialogs/CVolumeSliderDialog.h"

RECT CVolumeSliderDialog::sButtonRect = {0, 0, 0, 0};

BEGIN_MESSAGE_MAP(CVolumeSliderDialog, CDialog)
ON_NOTIFY(NM_RELEASEDCAPTURE, kSlider, OnReleasedcaptureSliderVolume)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVolumeSliderDialog::CVolumeSliderDialog(CWnd* pParent)
    : CDialog(kTemplateId, pParent), mVolume(kDefaultVolume) {}

CVolumeSliderDialog::~CVolumeSliderDialog() {}

bool CVolumeSliderDialog::Prompt(CWnd* button, unsigned char& volume) {
    if (!button || !button->GetSafeHwnd())
        return false;
    button->GetClientRect(&sButtonRect);
    button->ClientToScreen(&sButtonRect);
    return Prompt(volume);
}

bool CVolumeSliderDialog::Prompt(unsigned char& volume) {
    CVolumeSliderDialog dialog;
    dialog.SetVolume(volume);
    if (dialog.DoModal() != IDOK)
        return false;
    volume = dialog.GetVolume();
    return true;
}

void CVolumeSliderDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSlider, mSlider);
}

BOOL CVolumeSliderDialog::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches mSlider; the slider calls below need its
    // window.
    CDialog::OnInitDialog();
    mSlider.SetRange(0, kMaxVolume, TRUE);
    // A vertical slider has its minimum at the top, so the position is mirrored: volume 80 sits at
    // 20.
    mSlider.SetPos(kMaxVolume - mVolume);
    CRect window;
    GetWindowRect(&window);
    MoveWindow(sButtonRect.right, sButtonRect.top, window.Width(), window.Height());
    mSlider.SetCapture();
    return TRUE;
}

void CVolumeSliderDialog::OnReleasedcaptureSliderVolume(NMHDR*, LRESULT* pResult) {
    mVolume = static_cast<unsigned char>(kMaxVolume - mSlider.GetPos());
    EndDialog(IDOK);
    *pResult = 0;
}

void CVolumeSliderDialog::OnLButtonUp(UINT nFlags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        EndDialog(IDCANCEL);
    CDialog::OnLButtonUp(nFlags, point);
}
