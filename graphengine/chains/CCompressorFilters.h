#pragma once

#include "basicutils/framework/CHandle.h"
#include "graphengine/chains/CInOutFilter.h"

// The pins of an audio encoder.
class CAudioCompressorFilter : public CInOutFilter {
public:
    CAudioCompressorFilter(CDirectShowGraph* graph, const char* name);
};

class CAudioCodecsInfo;
class CVideoCodecsInfo;

// An encoder of a codec list (TCodecs::sInfo), found there by its codec and
// device names, else the compressor of the category whose friendly name is
// the codec name (and whose moniker display name is the device name, when
// one is given).
template <class TCompressor, class TCodecs> class CEncoderFilter : public TCompressor {
public:
    CEncoderFilter(CDirectShowGraph* graph, const char* name, REFCLSID category)
        : TCompressor(graph, name), mCategory(category) {}

    // Only a wrapper without a filter creates: on one that has its filter,
    // the filter is released and the result is false.
    bool Create() override;
    void SetCodecName(const char* name) { this->mCodecName = name ? name : ""; }
    void SetDeviceName(const char* name) { mDeviceName = name ? name : ""; }
    const CString& GetCodecName() const { return this->mCodecName; }
    const CString& GetDeviceName() const { return mDeviceName; }

protected:
    // The filter exists and is not yet in the graph.
    virtual void Configure() = 0;

private:
    const GUID mCategory;
    CString mDeviceName;
};

// An audio encoder of the audio codec list, else the audio compressor of
// that friendly name (and moniker display name, when given).
class CAudioEncoderFilter : public CEncoderFilter<CAudioCompressorFilter, CAudioCodecsInfo> {
public:
    // The codec name that makes the encoder take the LAME library's path.
    static constexpr const char* kLameDllText = "Lame_enc.dll";

    CAudioEncoderFilter(CDirectShowGraph* graph, const char* name);

protected:
    void Configure() override;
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

// A video encoder of the video codec list, else the video compressor of
// that name, with the compressor's settings.
class CVideoEncoderFilter : public CEncoderFilter<CVideoCompressorFilter, CVideoCodecsInfo> {
public:
    CVideoEncoderFilter(CDirectShowGraph* graph, const char* name);

protected:
    void Configure() override { ApplySettings(); }
};
