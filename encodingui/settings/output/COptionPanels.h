/*
 * Declares option pages that each pair one dialog template with one controller and the control
 * wrappers it works on. The two device pages share a base class that owns a controller allocated
 * by the derived constructor, while the other pages hold theirs by value. In every page the
 * controller is declared ahead of the controls, so it is destroyed after them and the destructors
 * have to clear its pointers first.
 */
#pragma once

#include "encodingui/settings/output/COptionControllers.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"

#include <memory>

// The pages of the Options dialog, one setting each.

// Quality and maximum bit rate of a device; the PSP and the iPod share the
// template.
class CDeviceSettingPanel : public CResourceObjectPanel {
public:
    // Template and control ids must agree with the dialog resource; DoDataExchange looks the
    // windows up by these numbers.
    enum : UINT { kTemplateId = 11170 };
    enum : int { kSliderId = 11037, kQualityId = 11171, kBitrateId = 11003 };

    ~CDeviceSettingPanel() override;
    void SetupController() override;
    // The reference is valid for as long as the panel lives.
    CDeviceSettingController& GetDeviceController() { return *mController; }

protected:
    // Takes the controller.
    CDeviceSettingPanel(CDeviceSettingController* controller, DWORD applicationId, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeBitrate();
    afx_msg void OnReleasedCaptureQuality(NMHDR* header, LRESULT* result);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    // Owned here, while the base panel keeps a plain pointer that the destructor resets.
    std::unique_ptr<CDeviceSettingController> mController;
    CEntryCombo mBitrateCombo;
    CSliderCtrl mQualitySlider;
    CStatic mQualityStatic;
};

// Differs from the iPod page in nothing but the controller it creates; layout and message handling
// come from the base.
class CQuilloVideoSettingPspPanel : public CDeviceSettingPanel {
public:
    // The application id defaults to 0 for the device pages and to 1 for the other pages here.
    explicit CQuilloVideoSettingPspPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

class CQuilloVideoSettingiPodPanel : public CDeviceSettingPanel {
public:
    explicit CQuilloVideoSettingiPodPanel(DWORD applicationId = 0, CWnd* parent = nullptr);
};

class CLameDllPathPanel : public CResourceObjectPanel {
public:
    enum : UINT { kTemplateId = 11122 };
    enum : int { kPathId = 11180, kBrowseId = 11181, kDownloadId = 11182 };

    explicit CLameDllPathPanel(DWORD applicationId = 1, CWnd* parent = nullptr);
    ~CLameDllPathPanel() override;
    void SetupController() override;
    CLameDllPathController& GetLameController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    // A value member, so its address stays fixed for the life of the panel and can be given to the
    // base.
    CLameDllPathController mController;
    CEntryField mPathField;
    CTooltipButton mBrowseButton;
    CTooltipButton mDownloadButton;
};

class CMinimizeTaskBarPanel : public CResourceObjectPanel {
public:
    enum : UINT { kTemplateId = 11123 };
    enum : int { kCheckId = 11026 };

    explicit CMinimizeTaskBarPanel(DWORD applicationId = 1, CWnd* parent = nullptr);
    ~CMinimizeTaskBarPanel() override;
    void SetupController() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnMinimize();
    DECLARE_MESSAGE_MAP()

private:
    CMinimizeTaskBarController mController;
    CTooltipButton mCheck;
};

class CMpegAudioDecoderPanel : public CResourceObjectPanel {
public:
    enum : UINT { kTemplateId = 11121 };
    // Each button has its own id and its own handler; making the three choices exclusive is not
    // done in this class.
    enum : int { kLeftId = 11129, kRightId = 11130, kBothId = 11131 };

    explicit CMpegAudioDecoderPanel(DWORD applicationId = 1, CWnd* parent = nullptr);
    ~CMpegAudioDecoderPanel() override;
    void SetupController() override;
    CMpegAudioDecoderController& GetMpegController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLeft();
    afx_msg void OnRight();
    afx_msg void OnBoth();
    DECLARE_MESSAGE_MAP()

private:
    CMpegAudioDecoderController mController;
    CTooltipButton mLeft;
    CTooltipButton mRight;
    CTooltipButton mBoth;
};
