/*
 * Declares a controller that sits between one video track and the controls that edit it. Most
 * settings have a matching pair of methods: a Reflect method without arguments and an Enter
 * method, with Populate methods for the two combos. The track, the video info and the controls
 * arrive separately through SetOutput, SetVideoInfo, SetMoreControls, SetMoreStatics and
 * SetPanels. The members are raw pointers to types that are mostly only forward-declared here, so
 * code that works through them has to include the full definitions.
 */
#pragma once

#include "encodingui/settings/output/CTrackOutputController.h"

class CEntryCombo;
class CEntryField;
class CPanel;
class CVideoCodecSize;
class CVideoInfo2;
class CVideoOutput2;

// The video track of an output: codec, picture size, frame rate, time-code
// regulation and which bit-rate panel fits the codec. Bound without
// controls it completes a new output's video settings from the codec and
// the output type.
class CVideoOutput2Controller : public CTrackOutputController {
public:
    // The fractional labels are rounded: the NTSC rate 30000/1001 is 29.97003, so a number read
    // out of "29.97 fps - NTSC" is close to the rate but not equal to it.
    static constexpr const char* k23976fpsText = "23.976 fps";
    static constexpr const char* k24fpsText = "24 fps - Film";
    static constexpr const char* k25fpsText = "25 fps - PAL";
    static constexpr const char* k2997fpsText = "29.97 fps - NTSC";
    static constexpr const char* k30fpsText = "30 fps";
    static constexpr const char* k5994fpsText = "59.94 fps";
    static constexpr const char* k60fpsText = "60 fps";
    // Contains no "x", so by the rule stated at GetFixedSize this text yields false and leaves
    // width and height as they were.
    static constexpr const char* kOriginalSizeText = "Original size";
    static constexpr const char* kOriginalFrameRateText = "Original frame rate";

    CVideoOutput2Controller();
    // A memberwise copy of the raw pointers would leave two controllers holding the same controls
    // and the same video info.
    CVideoOutput2Controller(const CVideoOutput2Controller& other);
    CVideoOutput2Controller& operator=(const CVideoOutput2Controller& other);
    ~CVideoOutput2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;
    void SetOutput(CTrackOutput* track) override;
    bool IsCodecSupported(CCodecInfo* codec, CFormatType* format) override;
    void ReflectOutputType() override;
    void ReflectTvType() override;
    void ReflectCodec() override;
    CCodecInfo* GetDefaultCodec() override;

    // Virtual, so a derived controller can replace one default and keep the others. Called from a
    // constructor or destructor of this class, they would still run this class's versions.
    virtual void OnEnable(bool enable);
    virtual void SetDefaultTvType();
    virtual void SetDefaultSize();
    virtual void SetDefaultFrameRate();
    virtual void SetDefaultBitrateType();

    void SetVideoInfo(CVideoInfo2* info);
    // Several neighbours share a type, such as width and height or the keep and specify radios, so
    // swapped arguments compile without an error.
    void SetMoreControls(CButton* aboutButton, CButton* settingsButton, CButton* keepSizeRadio,
                         CButton* specifySizeRadio, CEntryField* widthField, CEntryField* heightField,
                         CComboBox* sizeCombo, CButton* keepFrameRateRadio, CButton* specifyFrameRateRadio,
                         CEntryCombo* frameRateCombo, CButton* regulateCheck);
    void SetMoreStatics(CStatic* static1, CStatic* sizeSeparator, CStatic* static3);
    void SetPanels(CPanel* qualityPanel, CPanel* bitratePanel, CPanel* qualityBitratePanel,
                   CPanel* modePanel);

    void AddFixedSize(unsigned short width, unsigned short height);
    static CString GetFixedSizeText(unsigned short width, unsigned short height);
    static CString GetFrameRateText(double rate);
    // A plain double has no separate way to signal failure, unlike GetFixedSize with its bool
    // result.
    static double GetFrameRate(const char* text);
    // "width x height": false, the values untouched, without an "x".
    static bool GetFixedSize(const char* text, unsigned short& width, unsigned short& height);

    bool AllowSameSize(LONG configureFlag, DWORD flag1);
    bool AllowSameFrameRate(LONG configureFlag, DWORD flag1);
    bool AllowChangeFrameRate(LONG configureFlag, DWORD flag1);
    bool AllowChangeRegulateTimecode(LONG configureFlag, DWORD flag1);
    bool AllowSettingsDialog(LONG configureFlag, DWORD flag1);

    void ShowAboutDialog();
    void ShowSettingsDialog();
    void GetDefaultOutputSettings();

    void ReflectKeepSize();
    void PopulateSizeCombo();
    void ReflectSize();
    void ReflectWidth();
    void ReflectHeight();
    void ReflectKeepFrameRate();
    void PopulateFrameRateCombo();
    void ReflectFrameRate();
    void ReflectRegulateTimecode();
    void ReflectBitrateType();

    // Takes the choice from the caller, so one method can serve both radio buttons of the pair.
    void EnterKeepSize(bool keep);
    void EnterKeepFrameRate(bool keep);
    void EnterSize();
    void EnterWidth();
    void EnterHeight();
    void EnterFrameRate();
    void EnterFrameRateByEditing();
    void EnterRegulateTimecode();

    CVideoCodecSize* GetDefaultSize();
    CVideoOutput2* GetVideoTrack() const;
    // Hands out the stored pointer without a null test, which is left to the caller.
    CVideoInfo2* GetVideoInfo() const { return mVideoInfo; }

private:
    void AddFrameRateChoice(double rate);
    // Cannot be written inline here: CEntryCombo is only forward-declared, so the compiler does
    // not yet know how it relates to CComboBox.
    CComboBox* FrameRateCombo() const;
    void EnableFormatChoices(bool frameRateCombo);
    void ShowSizeFields(bool keep, bool freeSize);

    CVideoInfo2* mVideoInfo;
    CButton* mAboutButton;
    CButton* mSettingsButton;
    CStatic* mStatic1;
    CStatic* mSizeSeparator;
    CStatic* mStatic3;
    CButton* mKeepSizeRadio;
    CButton* mSpecifySizeRadio;
    CEntryField* mWidthField;
    CEntryField* mHeightField;
    CComboBox* mSizeCombo;
    CButton* mKeepFrameRateRadio;
    CButton* mSpecifyFrameRateRadio;
    CEntryCombo* mFrameRateCombo;
    CButton* mRegulateCheck;
    CPanel* mQualityPanel;
    CPanel* mBitratePanel;
    CPanel* mQualityBitratePanel;
    CPanel* mModePanel;
};
