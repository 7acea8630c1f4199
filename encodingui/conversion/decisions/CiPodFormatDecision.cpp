/*
 * Fits an input file to the iPod's MP4 output. ConfigureFormat sets the output type, then the
 * audio, then the video, and ends with the size estimate. The order matters, because the video bit
 * rate is bounded with the audio bit rate beside it and the estimate reads the finished settings.
 * The static size and bit-rate functions hold the arithmetic and read no settings, so they can be
 * called by themselves.
 */
#include "encodingui/conversion/decisions/CiPodFormatDecision.h"

#include "encodingui/conversion/decisions/UEstimateSize.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"

#include <cmath>

unsigned char CiPodFormatDecision::GetQuality() {
    if (!CQuilloVideoSetting::sSettings)
        return CSettingQuilloVideoOutput::kDefaultQuality;
    return CQuilloVideoSetting::sSettings->GetiPod().GetQuality();
}

ULONG CiPodFormatDecision::GetMaxBitrate() {
    if (!CQuilloVideoSetting::sSettings)
        return kDefaultMaxBitrate;
    return CQuilloVideoSetting::sSettings->GetiPod().GetMaxBitrate();
}

void CiPodFormatDecision::ConfigureFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants) {
    if (!input || !output)
        return;
    output->SetSplitterType(static_cast<ESplitterType>(kiPodOutputType));
    // The wants are settled before the video step, which sets the audio bit rate against the
    // maximum when audio is wanted.
    if (resetWants)
        ResetWants(input, output);
    ConfigureAudioFormat(input->GetSelectedAudio(), output);
    ConfigureVideoFormat(input->GetSelectedVideo(), output);
    UEstimateSize::EstimateSize(input, output);
}

void CiPodFormatDecision::ConfigureAudioFormat(CAudioTrack* track, CMediaOutput2* output) {
    if (!track || !output)
        return;
    const CAudioInfo2& in = track->GetAudioInfo();
    unsigned short channels = in.GetChannel() > 2 ? 2 : in.GetChannel();
    StoreAudioFormat(output, kAudioCodecName, in.GetSampleRate(), channels, in.GetBitsPerSample(),
                     kAudioBitrateLimit);
}

void CiPodFormatDecision::GetOutputSize(unsigned short inWidth, unsigned short inHeight, double aspect,
                                        unsigned short& width, unsigned short& height) {
    // The largest box of this aspect: 4:3 gives the root of 307200, cut to 554 wide and 415 high.
    // Aspects above 2.25 run into the width limit of 720.
    ULONG wm = static_cast<ULONG>(std::sqrt(aspect * kLargestArea));
    if (wm > 720)
        wm = 720;
    ULONG hm = static_cast<ULONG>(wm / aspect);
    // Reached by upright pictures: aspect 0.75 gives 415 × 553, which becomes 360 × 480.
    if (hm > 480) {
        hm = 480;
        wm = static_cast<ULONG>(aspect * 480);
    }
    ULONG w = inWidth;
    ULONG h = inHeight;
    // A picture too large on either side takes the whole box. A smaller one grows in one direction
    // until it has the aspect: 320 × 200 at 4:3 becomes 320 × 240.
    if (inWidth > wm || inHeight > hm) {
        w = wm;
        h = hm;
    } else {
        ULONG fromHeight = RoundHalfUp(inHeight * aspect);
        if (inWidth <= fromHeight)
            w = fromHeight;
        else
            h = RoundHalfUp(inWidth / aspect);
    }
    // Clearing the lowest bit rounds down to even numbers, 415 to 414.
    width = static_cast<unsigned short>(w & ~1UL);
    height = static_cast<unsigned short>(h & ~1UL);
}

ULONG CiPodFormatDecision::GetVideoBitrate(unsigned char quality, double frameRate, ULONG pixels,
                                           ULONG maxBitrate, ULONG audioBitrate) {
    double qfp = quality * frameRate * pixels;
    // 2340000 ÷ 691200000: 2500000 at 100, 30 frames and the largest area.
    ULONG upper = RoundHalfUp(qfp * 0.0033854166666666668) + 160000;
    // The lower bound has no flat part: 160000 at quality 100, 30 frames and the largest area, and
    // half of that at quality 50.
    ULONG lower = RoundHalfUp(qfp * 160000 * 1.4467592592592592e-9);
    return BoundBitrate(upper, lower, maxBitrate, audioBitrate);
}

void CiPodFormatDecision::ConfigureVideoFormat(CVideoTrack* track, CMediaOutput2* output) {
    if (!track || !output)
        return;
    CAspectRatioInfo2& ratio = track->GetAspectRatio();
    double aspect = ratio.GetInput();
    ratio.SetOutput(aspect);
    ratio.SetScaling(CAspectRatioInfo2::kStretch);

    CVideoOutput2& video = output->GetVideoOutput();
    video.SetDisplayName(kVideoCodecName);
    video.SetQuality(100);
    const CVideoInfo2& in = track->GetVideoInfo();
    unsigned short width = 0;
    unsigned short height = 0;
    // GetOutputSize divides by the aspect. With an aspect of 0 the size stays 0 × 0, and the upper
    // bit-rate bound drops to its flat 160000.
    if (aspect > 0.0)
        GetOutputSize(in.GetWidth(), in.GetHeight(), aspect, width, height);
    CVideoInfo2& info = video.GetVideoInfo();
    video.SetKeepSize(false);
    info.SetWidth(width);
    info.SetHeight(height);
    video.SetKeepFrameRate(false);
    double rate = in.GetFrameRate() > 30.0 ? 30.0 : in.GetFrameRate();
    info.SetFrameRate(rate);
    ULONG audio = output->GetWantsAudio() ? output->GetAudioOutput().GetBitrate() : 0;
    video.SetBitrate(
        GetVideoBitrate(GetQuality(), rate, static_cast<ULONG>(width) * height, GetMaxBitrate(), audio));
}
