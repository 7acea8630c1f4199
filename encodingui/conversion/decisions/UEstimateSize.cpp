/*
 * Estimates an output's size from its settings, without encoding. EstimateSize multiplies the
 * length of the file's slices by the bit rate and stores the kilobytes in the file. The bit rate
 * comes from the Windows Media profile for types that take one, otherwise from the video and audio
 * settings, with the codec list consulted when audio is automatic. The type, codec and profile
 * lists are globals, so the result depends on what they hold at the time of the call.
 */
#include "encodingui/conversion/decisions/UEstimateSize.h"

#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/CWmProfilesInfo.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaOutput2.h"

namespace {

// The encoder controls whose bit rate is the track's setting.
bool IsBitrateControl(LONG control) {
    // Compares whole values, not bits: 2 and 32 pass, but 3 does not.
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

// The bit rate of the named profile of the profile version; 0 without the
// profile list, the version or the profile.
ULONG WmProfileBitrate(unsigned short version, const char* profile) {
    CWmProfileVersion* v = CWmProfilesInfo::sInfo ? CWmProfilesInfo::sInfo->Find(version) : nullptr;
    CWmProfile2* p = v ? v->Find(profile ? profile : "") : nullptr;
    return p ? p->GetBitrate() : 0;
}

// The bit rate the type's audio codec of exactly this display name picks for
// the format nearest to the track's at the quality; 0 without the codec.
ULONG AudioBestFitBitrate(ESplitterType type, const char* codec, const CAudioInfo2& info,
                          unsigned char quality) {
    CAudioCodecInfo* audio =
        CAudioCodecsInfo::sInfo
            ? static_cast<CAudioCodecInfo*>(CAudioCodecsInfo::sInfo->FindCodec(type, codec ? codec : ""))
            : nullptr;
    // The search works on copies of the track's format. The bit rate starts at 0, so an unknown
    // codec yields 0.
    ULONG sampleRate = info.GetSampleRate(), bitrate = 0;
    unsigned short channels = info.GetChannel(), bits = info.GetBitsPerSample();
    if (audio)
        audio->FindBestFit(sampleRate, channels, bits, bitrate, quality);
    return bitrate;
}

} // namespace

ULONG UEstimateSize::ToKilobytes(double seconds, ULONG bitrate) {
    // 0.000125 is 1 ÷ 8 ÷ 1000: 60 s at 712000 give 5340. The product is a double, so a long file
    // does not wrap at 32 bits.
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
    bool wantsVideo = output->GetWantsVideo() && (!file || file->GetVideoTrackCount() > 0);
    bool wantsAudio = output->GetWantsAudio() && (!file || file->GetAudioTrackCount() > 0);
    ESplitterType type = output->GetSplitterType();
    CFormatType* format = CFormatTypes::sFormatTypes().FindFileType(type);
    if (!format)
        return 0;
    // The profile's rate stands for the whole file, so this returns before the wants are applied
    // or the encoder control is checked.
    if (format->AllowInterface(kInterfaceWmProfile)) {
        CWmOutput2& wm = output->GetWmOutput();
        return WmProfileBitrate(wm.GetVersion(), wm.GetProfile());
    }
    ULONG video = 0;
    ULONG audio = 0;
    if (wantsVideo) {
        CVideoOutput2& v = output->GetVideoOutput();
        // Without a video bit rate the total cannot be told, so the audio part is not returned
        // either.
        if (!IsBitrateControl(v.GetEncoderControl()))
            return 0;
        video = v.GetBitrate();
    }
    if (wantsAudio) {
        CAudioOutput2& a = output->GetAudioOutput();
        if (a.GetAutoSettings()) {
            // Automatic settings need a track to fit to; without one, audio adds 0.
            CAudioTrack* track = file ? file->GetSelectedAudio() : nullptr;
            if (track)
                audio = AudioBestFitBitrate(type, a.GetDisplayName(), track->GetAudioInfo(), a.GetQuality());
        } else {
            audio = a.GetBitrate();
        }
    }
    return video + audio;
}
