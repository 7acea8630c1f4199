/*
 * Runs one format decision for an item and holds the arithmetic and audio steps that device
 * classes share. SetFormat binds the controllers and the file name monitor to the output, lets the
 * derived class's ConfigureFormat write the settings, completes the name and unbinds again.
 * StoreAudioFormat works through the bound audio controller, so it belongs inside that span.
 */
#include "encodingui/conversion/decisions/CFormatDecision.h"

#include "graphengine/codecs/CAudioCodecSettings.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"

CFormatDecision::CFormatDecision() = default;

CFormatDecision::~CFormatDecision() = default;

// The cast cuts off the fraction, so 2.4 gives 2 and 2.5 gives 3. Values must not be negative.
ULONG CFormatDecision::RoundHalfUp(double value) { return static_cast<ULONG>(value + 0.5); }

// The upper bound is applied last and wins over a larger lower one. With upper 768000, lower
// 53280, maximum 500000 and audio 128000, the room is 372000 and is returned.
ULONG CFormatDecision::BoundBitrate(ULONG upper, ULONG lower, ULONG maximum, ULONG audio) {
    uint32_t room = static_cast<uint32_t>(maximum) - static_cast<uint32_t>(audio);
    uint32_t rate = room > lower ? room : static_cast<uint32_t>(lower);
    return rate < upper ? rate : static_cast<uint32_t>(upper);
}

void CFormatDecision::Bind(CMediaOutput2* output) {
    mVideoOutputController.SetObject(output, true);
    mVideoModeController.SetObject(output, true);
    mVideoComplexityController.SetObject(output ? &output->GetVideoOutput() : nullptr, true);
    mVideoKeyFrameController.SetObject(output ? &output->GetVideoOutput() : nullptr, true);
    mAudioOutputController.SetObject(output, true);
    mAudioComplexityController.SetObject(output ? &output->GetAudioOutput() : nullptr, true);
    mTvOutputTypeController.SetObject(output, true);
}

void CFormatDecision::SetFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants) {
    Bind(output);
    mFileNameMonitor.SetInput(input);
    mFileNameMonitor.SetOutput(output);
    ConfigureFormat(input, output, resetWants);
    // Comes after ConfigureFormat so that the extension follows the new splitter type. A path set
    // by the device class is kept.
    mFileNameMonitor.Update();
    // A new format (and name) makes another movie: the item's converted
    // movie is no longer the one it would write.
    if (input && input->GetStatus() == kStatusConverted)
        input->SetStatus(kStatusReady);
    Bind(nullptr);
    mFileNameMonitor.SetInput(nullptr);
    mFileNameMonitor.SetOutput(nullptr);
}

// Both pointers must be non-null; callers check them first.
void CFormatDecision::ResetWants(CMediaFile2* input, CMediaOutput2* output) {
    output->SetWantsAudio(input->GetSelectedAudio() != nullptr);
    output->SetWantsVideo(input->GetSelectedVideo() != nullptr);
}

void CFormatDecision::StoreAudioFormat(CMediaOutput2* output, const char* codec, ULONG sampleRate,
                                       unsigned short channels, unsigned short bits, ULONG limit) {
    CAudioOutput2& audio = output->GetAudioOutput();
    audio.SetAutoSettings(false);
    audio.SetDisplayName(codec);
    // The controller takes no output argument and answers for the bound one, so the codec name is
    // stored first.
    ULONG bitrate = mAudioOutputController.FindBestFit(sampleRate, channels, bits, GetQuality());
    CAudioInfo2& info = audio.GetAudioInfo();
    info.SetSampleRate(sampleRate);
    info.SetChannel(channels);
    info.SetBitsPerSample(bits);
    if (bitrate > limit) {
        CAudioCodecBitsPerSample* offers = mAudioOutputController.GetAudioCodecBitsPerSample(false);
        if (offers)
            bitrate = offers->FindBestFitBelow(limit);
    }
    audio.SetBitrate(bitrate);
}
