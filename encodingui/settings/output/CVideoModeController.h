#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxcmn.h>

enum ESplitterType : LONG;
class CCodecInfo;
class CCodecsInfo;
class CEntryCombo;
class CFormatType;
class CTrackOutput;

// How the video encoder is driven: the bit-rate type the codec declares
// (quality, constant, variable with target or peak), the bit rate and the
// quality of the video track. It sets no defaults of its own.
class CVideoModeController : public CObjectController2 {
public:
    CVideoModeController();
    CVideoModeController(const CVideoModeController& other);
    CVideoModeController& operator=(const CVideoModeController& other);
    ~CVideoModeController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void Refresh() override;

    virtual void SetOutput(CTrackOutput* track);
    virtual void PopulateBitrateTypeCombo();
    virtual void PopulateBitrateCombo();
    virtual void ReflectOutputType();
    virtual void ReflectBitrateType();
    virtual void ReflectBitrate();
    virtual void ReflectQuality();
    virtual void EnterBitrateType();
    virtual void EnterBitrate();
    virtual void EnterBitrateByEdit();
    virtual void EnterQuality();

    void SetControls(CComboBox* bitrateTypeCombo, CEntryCombo* bitrateCombo, CSliderCtrl* qualitySlider);
    void SetStatic(CStatic* bitrateLabel, CStatic* qualityText);

    ESplitterType GetSplitterType();
    CFormatType* GetFormat();
    CCodecInfo* GetCodec();
    void AddBitrateType(CCodecInfo* codec, LONG bit);
    bool CheckBitrateType(CCodecInfo* codec, LONG bit, const char* text);
    void AddBitrateChoice(ULONG bitrate);
    static CString GetBitrateText(ULONG bitrate);
    // The leading number of the text, in kb/sec, as bits per second.
    static ULONG GetBitrate(const char* text);
    static const char* GetBitrateTypeText(LONG bit);
    static const char* GetBitrateLabelText(LONG bit);
    bool AllowBitrate(LONG, DWORD) { return true; }
    bool AllowBitrateType(LONG, DWORD) { return true; }
    bool AllowQuality(LONG, DWORD) { return true; }

    CTrackOutput* GetTrack() const { return mTrack; }

private:
    CCodecsInfo* mCodecs;
    CTrackOutput* mTrack;
    CComboBox* mBitrateTypeCombo;
    CEntryCombo* mBitrateCombo;
    CSliderCtrl* mQualitySlider;
    CStatic* mBitrateLabel;
    CStatic* mQualityText;
};
