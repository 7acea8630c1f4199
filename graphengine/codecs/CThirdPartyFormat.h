#pragma once

#include "graphengine/codecs/CCodecsInfo.h"

// The video and audio encoders an outside library offers for one output
// format. The format owns its private codec lists; they are never stored.
class CThirdPartyFormat {
public:
    CThirdPartyFormat();
    CThirdPartyFormat(const CThirdPartyFormat& other);
    CThirdPartyFormat& operator=(const CThirdPartyFormat& other);
    virtual ~CThirdPartyFormat();

    void SetSplitterType(ESplitterType type) { mSplitterType = type; }
    ESplitterType GetSplitterType() const { return mSplitterType; }

    CVideoCodecInfo* AddVideoCodec(const char* name, const char* deviceName, ULONG format,
                                   unsigned short blockSize, LONG encoderControl);
    CAudioCodecInfo* AddAudioCodec(const char* name, const char* deviceName, ULONG format);
    // With every entry of the standard bit-rate table at that sample width.
    CAudioCodecInfo* AddAudioCodec(const char* name, const char* deviceName, ULONG format,
                                   unsigned short sampleWidth);
    // With every standard rate, mono then stereo, at the bit rate of
    // uncompressed audio divided by ratio.
    CAudioCodecInfo* AddAudioCodec(const char* name, const char* deviceName, ULONG format,
                                   unsigned short sampleWidth, ULONG ratio);
    // Nothing for no codec or a ratio of 0; a width of 0 counts as 16 bits
    // for the bit rate and is stored as 0.
    static void AddAudioSetting(CAudioCodecInfo* codec, ULONG sampleRate, unsigned short channels,
                                unsigned short sampleWidth, ULONG ratio);

    int GetVideoCodecCount() const { return mVideoCodecs.GetCodecInfoCount(); }
    CVideoCodecInfo* GetVideoCodec(int index) const;
    int GetAudioCodecCount() const { return mAudioCodecs.GetCodecInfoCount(); }
    CAudioCodecInfo* GetAudioCodec(int index) const;
    // Display names; null when the index holds nothing.
    const char* GetVideoCodecName(int index) const;
    const char* GetAudioCodecName(int index) const;
    CVideoCodecInfo* FindVideoCodec(ULONG format) const;
    const char* GetVideoCodecNameByFormat(ULONG format) const;
    const char* GetAudioCodecNameByFormat(ULONG format) const;
    // The format value of the codec of exactly that name; 0 when none.
    ULONG GetVideoCodecFormatByName(const char* name) const;
    ULONG GetAudioCodecFormatByName(const char* name) const;

private:
    static CCodecInfo* ByFormat(const CCodecsInfo& list, ULONG format);
    static CCodecInfo* ByName(const CCodecsInfo& list, const char* name);

    ESplitterType mSplitterType;
    CVideoCodecsInfo mVideoCodecs;
    CAudioCodecsInfo mAudioCodecs;
};
