#pragma once

#include "basicutils/framework/CHandle.h"
#include "graphengine/chains/CInOutFilter.h"

// The pins of an audio encoder.
class CAudioCompressorFilter : public CInOutFilter {
public:
    CAudioCompressorFilter(CDirectShowGraph* graph, const char* name);
};

// An audio encoder of the audio codec list, else the compressor of that
// friendly name (and moniker display name, when given).
class CAudioEncoderFilter : public CAudioCompressorFilter {
public:
    // The codec name that makes the encoder take the LAME library's path.
    static constexpr const char* kLameDllText = "Lame_enc.dll";

    CAudioEncoderFilter(CDirectShowGraph* graph, const char* name);

    // Only a wrapper without a filter creates: on one that has its filter,
    // the filter is released and the result is false.
    bool Create() override;
    void SetCodecName(const char* name) { mCodecName = name ? name : ""; }
    void SetDeviceName(const char* name) { mDeviceName = name ? name : ""; }
    const CString& GetCodecName() const { return mCodecName; }
    const CString& GetDeviceName() const { return mDeviceName; }

private:
    CString mDeviceName;
};

// The pins, quality, codec state and codec dialogs of a video encoder.
class CVideoCompressorFilter : public CInOutFilter {
public:
    CVideoCompressorFilter(CDirectShowGraph* graph, const char* name);

    bool Create() override;

    void SetQuality(unsigned char quality) { mQuality = quality > 100 ? 100 : quality; }
    unsigned char GetQuality() const { return mQuality; }
    void SetState(CHandle& state) { mState = state; }
    CHandle& GetState() { return mState; }

    bool HasAbout();
    bool HasConfig();
    bool ShowAbout(HWND owner);
    // Shows the codec's settings dialog and keeps the state it leaves.
    bool ShowConfig(HWND owner);

protected:
    // Quality on the output pin, saved state and the image encoders' quality.
    void ApplySettings();

    unsigned char mQuality;
    CHandle mState;
};

// A video encoder of the video codec list, else the compressor of that name.
class CVideoEncoderFilter : public CVideoCompressorFilter {
public:
    CVideoEncoderFilter(CDirectShowGraph* graph, const char* name);

    // Only a wrapper without a filter creates (see the audio encoder).
    bool Create() override;
    void SetCodecName(const char* name) { mCodecName = name ? name : ""; }
    void SetDeviceName(const char* name) { mDeviceName = name ? name : ""; }
    const CString& GetCodecName() const { return mCodecName; }
    const CString& GetDeviceName() const { return mDeviceName; }

private:
    CString mDeviceName;
};
