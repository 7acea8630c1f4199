/*
 * Predicts the size of a converted file as play time multiplied by bit rate. EstimateSize adds up
 * the file's slices, asks GetBitrate for the rate that the output settings imply, and stores the
 * product in the file through ToKilobytes. GetBitrate also works without a file, and answers 0
 * when the settings do not yield a rate.
 */
#include "encodingui/UEstimateSize.h"

#include "encodingui/UFormatQueries.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"

namespace {

// The encoder controls whose bit rate is the track's setting.
bool IsBitrateControl(LONG control) {
    switch (control) {
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
        return true;
    default:
        return false;
    }
}

} // namespace

// The factor is 1/8000, from bits to units of 1000 bytes, and adding 0.5 rounds to the nearest: 60
// s at 128000 gives 960.
ULONG UEstimateSize::ToKilobytes(double seconds, ULONG bitrate) {
    return static_cast<ULONG>(seconds * bitrate * 0.000125 + 0.5);
}

void UEstimateSize::EstimateSize(CMediaFile2* file, CMediaOutput2* output) {
    if (!file || !output)
        return;
    file->SetEstimatedSize(ToKilobytes(GetDuration(file), GetBitrate(file, output)));
}

double UEstimateSize::GetDuration(CMediaFile2* file) {
    if (!file)
        return 0.0;
    double seconds = 0.0;
    for (int i = 0; i < file->GetSliceCount(); ++i) {
        CSliceDuration2* slice = file->GetSlice(i);
        if (slice)
            seconds += slice->GetDuration();
    }
    return seconds;
}

ULONG UEstimateSize::GetBitrate(CMediaFile2* file, CMediaOutput2* output) {
    if (!output)
        return 0;
    // Without a file, a wanted kind of track counts as present.
    bool wantsVideo = output->GetWantsVideo() && (!file || file->GetVideoTrackCount() > 0);
    bool wantsAudio = output->GetWantsAudio() && (!file || file->GetAudioTrackCount() > 0);
    LONG type = static_cast<LONG>(output->GetSplitterType());
    if (!UFormatQueries::HasFormat(type))
        return 0;
    if (UFormatQueries::UsesWmProfile(type)) {
        CWmOutput2& wm = output->GetWmOutput();
        return UFormatQueries::GetWmProfileBitrate(wm.GetVersion(), wm.GetProfile());
    }
    ULONG video = 0;
    ULONG audio = 0;
    if (wantsVideo) {
        CVideoOutput2& v = output->GetVideoOutput();
        // Under any other control the video share is unknown, so the whole answer is 0 rather than
        // the audio rate alone.
        if (!IsBitrateControl(v.GetEncoderControl()))
            return 0;
        video = v.GetBitrate();
    }
    if (wantsAudio) {
        CAudioOutput2& a = output->GetAudioOutput();
        // Automatic settings take the rate that fits the selected track's format; with no file or
        // no selected track the audio share stays 0.
        if (a.GetAutoSettings()) {
            CAudioTrack* track = file ? file->GetSelectedAudio() : nullptr;
            if (track) {
                const CAudioInfo2& info = track->GetAudioInfo();
                audio = UFormatQueries::GetAudioBestFitBitrate(type, a.GetDisplayName(), info.GetSampleRate(),
                                                               info.GetChannel(), info.GetBitsPerSample(),
                                                               a.GetQuality());
            }
        } else {
            audio = a.GetBitrate();
        }
    }
    return video + audio;
}
