/*
 * Sets up an item for the PSP: a sequenced movie name, the splitter type, fixed audio and video
 * formats and a size estimate. ConfigureFormat drives the steps in an order that matters, because
 * the video bit rate is what the audio leaves of the maximum. Quality and maximum come from the
 * shared settings, or from constants while none exist.
 */
#include "encodingui/conversion/decisions/CPspFormatDecision.h"

#include "contracts/ESplitterType.h"
#include "encodingui/conversion/decisions/UEstimateSize.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CPspConversion.h"
#include "mediadata/CPspMovieName.h"

unsigned char CPspFormatDecision::GetQuality() {
    if (!CQuilloVideoSetting::sSettings)
        return CSettingQuilloVideoOutput::kDefaultQuality;
    return CQuilloVideoSetting::sSettings->GetPsp().GetQuality();
}

ULONG CPspFormatDecision::GetMaxBitrate() {
    if (!CQuilloVideoSetting::sSettings)
        return CSettingQuilloVideoPsp::kPspDefaultMaxBitrate;
    return CQuilloVideoSetting::sSettings->GetPsp().GetMaxBitrate();
}

// Takes its number from UseSequence on each call, which ConfigureFormat relies on to get a
// different name the second time.
CString CPspFormatDecision::BuildFileName() { return CPspMovieName::Format(CPspConversion::UseSequence()); }

ULONG CPspFormatDecision::GetVideoBitrate(unsigned char quality, double frameRate, ULONG maxBitrate,
                                          ULONG audioBitrate) {
    double qf = quality * frameRate;
    // 608000 ÷ 2997 per quality point and frame: 768000 at 100 and 29.97.
    ULONG upper = RoundHalfUp(qf * 202.86953620286957) + CSettingQuilloVideoOutput::kLowestMaxBitrate;
    // A third of 160000 at 100 and 30 frames of 320 × 240.
    ULONG lower = RoundHalfUp(qf * 320 * 240 * 160000 * 1.4467592592592592e-9);
    // At quality 100 and 29.97 frames the bounds are 768000 and 53280. A maximum of 500000 with
    // 128000 of audio then leaves 372000 for video.
    return BoundBitrate(upper, lower, maxBitrate, audioBitrate);
}

void CPspFormatDecision::ConfigureFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants) {
    if (!input || !output)
        return;
    // An input that already carries the next name (a movie taken back from
    // the handheld) would be written over while it is read: skip that number.
    CString inputName = input->GetFilePath().GetFileNameOnly();
    CString name = BuildFileName();
    if (name.CompareNoCase(inputName) == 0)
        name = BuildFileName();
    // The name goes in before the splitter type, since the bound file name monitor answers a
    // splitter change by naming the output after the input if the path is still empty.
    input->GetOutputFile().SetFilePath(name);
    output->SetSplitterType(kSplitterPspMpeg4);
    if (resetWants)
        ResetWants(input, output);
    // Audio comes before video, which reads the stored audio bit rate and the wanted tracks, and
    // the estimate comes last, when both rates are set.
    ConfigureAudioFormat(input->GetSelectedAudio(), output);
    ConfigureVideoFormat(input->GetSelectedVideo(), output);
    UEstimateSize::EstimateSize(input, output);
}

void CPspFormatDecision::ConfigureAudioFormat(CAudioTrack* track, CMediaOutput2* output) {
    if (!track || !output)
        return;
    StoreAudioFormat(output, kAudioCodecName, kPspSampleRate, 2, 16, kAudioBitrateLimit);
}

void CPspFormatDecision::ConfigureVideoFormat(CVideoTrack* track, CMediaOutput2* output) {
    if (!track || !output)
        return;
    CVideoOutput2& video = output->GetVideoOutput();
    video.SetDisplayName(kVideoCodecName);
    video.SetQuality(100);
    CVideoInfo2& info = video.GetVideoInfo();
    video.SetKeepSize(false);
    info.SetWidth(320);
    info.SetHeight(240);
    video.SetKeepFrameRate(false);
    info.SetFrameRate(kFrameRate);
    // Audio that is not wanted takes no share of the maximum, even if a bit rate is stored for it.
    ULONG audio = output->GetWantsAudio() ? output->GetAudioOutput().GetBitrate() : 0;
    video.SetBitrate(GetVideoBitrate(GetQuality(), info.GetFrameRate(), GetMaxBitrate(), audio));
    track->GetAspectRatio().SetOutput(CAspectRatioInfo2::k4By3);
}
