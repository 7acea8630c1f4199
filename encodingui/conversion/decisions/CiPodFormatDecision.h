#pragma once

#include "encodingui/conversion/decisions/CFormatDecision.h"

// The iPod's rule: MPEG-4 video in the MP4 output type with AAC-LC audio
// that follows the input's format, a picture within 720 × 480 that keeps
// the input's display aspect ratio, at most 30 frames per second, and the
// bit rate from the iPod quality and maximum bit rate. The output is named
// by the frame's file-name monitor.
class CiPodFormatDecision : public CFormatDecision {
public:
    enum : LONG { kiPodOutputType = 640 };
    enum : ULONG { kAudioBitrateLimit = 160000, kDefaultMaxBitrate = 2500000, kLargestArea = 230400 };
    static constexpr const char* kAudioCodecName = "AAC-LC";
    static constexpr const char* kVideoCodecName = "MPEG-4 Video Basic";

    unsigned char GetQuality() override;
    ULONG GetMaxBitrate() override;
    void ConfigureFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants) override;
    virtual void ConfigureAudioFormat(CAudioTrack* track, CMediaOutput2* output);
    virtual void ConfigureVideoFormat(CVideoTrack* track, CMediaOutput2* output);

    // The even picture size for an input size and display aspect ratio.
    static void GetOutputSize(unsigned short inWidth, unsigned short inHeight, double aspect,
                              unsigned short& width, unsigned short& height);
    static ULONG GetVideoBitrate(unsigned char quality, double frameRate, ULONG pixels, ULONG maxBitrate,
                                 ULONG audioBitrate);
};
