#pragma once

#include <afxcmn.h>

// A small vertical volume slider that pops up beside a button; the loudest
// setting is at the top.
class CVolumeSliderDialog : public CDialog {
public:
    enum : UINT { kTemplateId = 10093, kSlider = 10090 };
    enum : BYTE { kDefaultVolume = 50, kMaxVolume = 100 };

    explicit CVolumeSliderDialog(CWnd* pParent = nullptr);
    ~CVolumeSliderDialog() override;

    // Opens beside the button; false at once without a button.
    static bool Prompt(CWnd* button, unsigned char& volume);
    // True, with the new volume, when the user released the slider; false
    // when the user clicked elsewhere.
    static bool Prompt(unsigned char& volume);

    void SetVolume(unsigned char volume) {
        mVolume = volume > kMaxVolume ? static_cast<unsigned char>(kMaxVolume) : volume;
    }
    unsigned char GetVolume() const { return mVolume; }

    static RECT sButtonRect;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnReleasedcaptureSliderVolume(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    unsigned char mVolume;
    CSliderCtrl mSlider;
};
