#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxcmn.h>

class CEntryCombo;
class CEntryField;
class CSettingQuilloVideoOutput;

// A device's encoding quality (slider and read-out) and maximum video bit
// rate (a list of choices the user may also type into, in kb/sec).
class CDeviceSettingController : public CObjectController2 {
public:
    ~CDeviceSettingController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;

    virtual void PopulateBitrateCombo();
    virtual void ReflectBitrate();
    virtual void ReflectQuality();
    virtual void EnterBitrate();
    virtual void EnterBitrateByEdit();
    virtual void EnterQuality();

    void SetControls(CEntryCombo* bitrateCombo, CSliderCtrl* slider);
    void SetQualityStatic(CStatic* readOut) { mQualityStatic = readOut; }

    static CString GetBitrateText(ULONG bitrate);
    // A typed number of kb/sec as bits per second; below 0 is 0 and a
    // number too large for 32 bits is the largest, so the setting's bounds
    // apply instead of a wrapped value.
    static ULONG ParseKilobits(const char* text);

protected:
    CDeviceSettingController(LONG type, LONG qualityCode, LONG bitrateCode, const ULONG* choices,
                             int choiceCount);
    CSettingQuilloVideoOutput* GetSetting() const;

private:
    LONG mQualityCode;
    LONG mBitrateCode;
    const ULONG* mChoices;
    int mChoiceCount;
    CEntryCombo* mBitrateCombo;
    CSliderCtrl* mSlider;
    CStatic* mQualityStatic;
};

class CQuilloVideoSettingPspController : public CDeviceSettingController {
public:
    CQuilloVideoSettingPspController();
};

class CQuilloVideoSettingiPodController : public CDeviceSettingController {
public:
    CQuilloVideoSettingiPodController();
};

// The path of the LAME encoder library.
class CLameDllPathController : public CObjectController2 {
public:
    CLameDllPathController();
    ~CLameDllPathController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    virtual void PromptFilePath();
    virtual void FillPrompter(class CFilePrompter& prompter);

    void SetControls(CEntryField* pathField, CButton* browseButton);
    void ReflectFilePath();
    void EnterFilePath();

private:
    CEntryField* mPathField;
    CButton* mBrowseButton;
};

// Whether the application goes to the system tray when minimised.
class CMinimizeTaskBarController : public CObjectController2 {
public:
    CMinimizeTaskBarController();
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override { ReflectMinimizeTaskBar(); }

    void SetControls(CButton* check) { mCheck = check; }
    void ReflectMinimizeTaskBar();
    void EnterMinimizeTaskBar();

private:
    CButton* mCheck;
};

// Which channels of MPEG-1 layer 1 and 2 audio are decoded.
class CMpegAudioDecoderController : public CObjectController2 {
public:
    CMpegAudioDecoderController();
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override { ReflectChannel(); }

    void SetControls(CButton* left, CButton* right, CButton* both);
    void ReflectChannel();
    void EnterLeft();
    void EnterRight();
    void EnterBoth();

private:
    CButton* mLeft;
    CButton* mRight;
    CButton* mBoth;
};
