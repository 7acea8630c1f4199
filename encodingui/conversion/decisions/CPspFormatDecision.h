#pragma once

#include "encodingui/conversion/decisions/CFormatDecision.h"

// The handheld's rule: MPEG-4 video at 320 × 240 and 29.97 frames per
// second with AAC audio in the PSP MPEG-4 output type, the video bit rate
// from the PSP quality and maximum bit rate, the output named "M4V%d.MP4"
// with the next sequence number, and the size estimate.
class CPspFormatDecision : public CFormatDecision {
public:
    enum : ULONG { kAudioBitrateLimit = 160000, kPspSampleRate = 24000 };
    static constexpr const char* kAudioCodecName = "AAC";
    static constexpr const char* kVideoCodecName = "MPEG-4";
    static constexpr double kFrameRate = 29.97;

    unsigned char GetQuality() override;
    ULONG GetMaxBitrate() override;
    void ConfigureFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants) override;
    virtual void ConfigureAudioFormat(CAudioTrack* track, CMediaOutput2* output);
    virtual void ConfigureVideoFormat(CVideoTrack* track, CMediaOutput2* output);

    // Consumes one sequence number.
    CString BuildFileName();
    // The video bit rate for a quality (0 to 100), frame rate, maximum bit
    // rate and the audio bit rate beside it.
    static ULONG GetVideoBitrate(unsigned char quality, double frameRate, ULONG maxBitrate,
                                 ULONG audioBitrate);
};
