#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxcmn.h>

enum ESplitterType : LONG;
class CCodecInfo;
class CCodecsInfo;
class CFormatType;
class CMediaOutput2;
class CTrackOutput;
class CTvCodecOption;

// The common part of the video and audio track controllers: bound to a
// CMediaOutput2, it follows one of its tracks and edits the track's codec
// (by display name), bit rate and quality. Works without controls: the
// defaults then still keep the codec name on an activated codec.
class CTrackOutputController : public CObjectController2 {
public:
    CTrackOutputController();
    CTrackOutputController(const CTrackOutputController& other);
    CTrackOutputController& operator=(const CTrackOutputController& other);
    ~CTrackOutputController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetDefault() override;
    void Refresh() override;

    virtual void SetOutput(CTrackOutput* track);
    virtual void PopulateCodecCombo();
    virtual bool IsCodecSupported(CCodecInfo* codec, CFormatType* format);
    virtual void PopulateBitrateCombo() {}
    virtual void ReflectOutputType() {}
    virtual void ReflectTvType() {}
    virtual void ReflectCodec();
    virtual void ReflectBitrate();
    virtual void ReflectQuality();
    virtual void EnterCodec();
    virtual void EnterBitrate();
    virtual void EnterQuality();
    virtual void SetDefaultCodec();
    virtual CCodecInfo* GetDefaultCodec();

    void SetControls(CComboBox* codecCombo, CComboBox* bitrateCombo, CSliderCtrl* qualitySlider);
    void SetStatic(CStatic* bitrateLabel, CStatic* qualityLabel, CStatic* qualityText);
    void SetDisableButton(CButton* button);

    // The bound output: the controller takes only media outputs.
    CMediaOutput2* GetMediaOutput() const;
    ESplitterType GetSplitterType();
    CFormatType* GetFormat();
    CTvCodecOption* GetTvOption();
    // The activated codec of the list, supporting the output type, whose
    // display name is the track's (case-sensitive).
    CCodecInfo* GetCodec();
    void AddBitrateChoice(ULONG bitrate);
    static CString GetBitrateText(ULONG bitrate);
    // The current codec is no longer offered for the output type.
    void DisableCodec();

    CCodecsInfo* GetCodecsInfo() const { return mCodecs; }
    CTrackOutput* GetTrack() const { return mTrack; }

protected:
    void SetCodecsInfo(CCodecsInfo* codecs) { mCodecs = codecs; }

    CCodecsInfo* mCodecs;
    CTrackOutput* mTrack;
    CComboBox* mCodecCombo;
    CStatic* mBitrateLabel;
    CComboBox* mBitrateCombo;
    CStatic* mQualityLabel;
    CSliderCtrl* mQualitySlider;
    CStatic* mQualityText;
    CButton* mDisableButton;
};
