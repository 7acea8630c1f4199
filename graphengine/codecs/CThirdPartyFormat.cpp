/*
 * Describes one output format by the video and audio codecs it can use, kept in two separate
 * lists. The Add methods create a codec and fill in its format and, for audio, a set of settings
 * taken from a table or calculated from a compression ratio. The lookups go the other way, from an
 * index, a format number or a display name to a codec, and report a miss as null or 0.
 */
#include "graphengine/codecs/CThirdPartyFormat.h"

#include <cstring>

namespace {

// The bit rates compressed audio codecs take at each rate and channel count.
struct StandardRates {
    ULONG sampleRate;
    unsigned short channels;
    // Rows with fewer than twelve rates are filled up with zeros by the language, and
    // AddAudioCodec skips those. The longest row uses all twelve places, so a thirteenth rate
    // needs a larger array.
    ULONG bitrates[12];
};

// One row for each sample rate and channel count, mono before stereo. Settings are added in this
// order, so moving a row also moves its settings.
const StandardRates kStandardRates[] = {
    {8000, 1, {8000, 16000}},
    {8000, 2, {16000, 20000, 24000, 28000, 32000}},
    {11025, 1, {8000, 16000, 20000}},
    {11025, 2, {16000, 20000, 24000, 28000, 32000, 40000}},
    {12000, 1, {16000, 20000, 24000}},
    {12000, 2, {24000, 28000, 32000, 40000, 48000}},
    {16000, 1, {16000, 20000, 24000, 28000, 32000, 40000}},
    {16000, 2, {24000, 28000, 32000, 40000, 48000, 56000, 64000, 80000}},
    {22050, 1, {16000, 20000, 24000, 28000, 32000, 40000, 48000}},
    {22050, 2, {32000, 40000, 48000, 56000, 64000, 80000, 96000}},
    {24000, 1, {20000, 24000, 28000, 32000, 40000, 48000, 56000}},
    {24000, 2, {40000, 48000, 56000, 64000, 80000, 96000, 112000}},
    {32000, 1, {24000, 28000, 32000, 40000, 48000, 56000, 64000}},
    {32000, 2, {48000, 56000, 64000, 80000, 96000, 112000}},
    {44100, 1, {40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000}},
    {44100, 2, {64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000, 320000}},
    {48000, 1, {56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000}},
    {48000, 2, {112000, 128000, 160000, 192000, 224000, 256000, 320000}},
};

// The same nine sample rates as in the table above, for codecs whose bit rate is calculated; a new
// rate has to be entered in both places.
const ULONG kSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

} // namespace

CThirdPartyFormat::CThirdPartyFormat()
    : mSplitterType(kSplitterNone), mVideoCodecs(false), mAudioCodecs(false) {}

CThirdPartyFormat::CThirdPartyFormat(const CThirdPartyFormat& other)
    : mSplitterType(other.mSplitterType), mVideoCodecs(other.mVideoCodecs), mAudioCodecs(other.mAudioCodecs) {
}

CThirdPartyFormat& CThirdPartyFormat::operator=(const CThirdPartyFormat& other) {
    mSplitterType = other.mSplitterType;
    // The lists are left alone when an object is assigned to itself; setting the splitter type to
    // its own value changes nothing.
    if (this != &other) {
        mVideoCodecs = other.mVideoCodecs;
        mAudioCodecs = other.mAudioCodecs;
    }
    return *this;
}

CThirdPartyFormat::~CThirdPartyFormat() {}

CVideoCodecInfo* CThirdPartyFormat::AddVideoCodec(const char* name, const char* deviceName, ULONG format,
                                                  unsigned short blockSize, LONG encoderControl) {
    // The codec is made by the list's Add and set up afterwards through the returned pointer,
    // which the caller can use for further settings.
    CVideoCodecInfo* codec = mVideoCodecs.Add(name, deviceName);
    codec->SetFormat(format);
    codec->SetBlockSize(blockSize);
    codec->SetEncoderControl(encoderControl);
    return codec;
}

CAudioCodecInfo* CThirdPartyFormat::AddAudioCodec(const char* name, const char* deviceName, ULONG format) {
    CAudioCodecInfo* codec = mAudioCodecs.Add(name, deviceName);
    codec->SetFormat(format);
    return codec;
}

// For codecs with fixed standard bit rates. Each nonzero table entry becomes one setting: 44100 Hz
// stereo yields ten, from 64000 to 320000 bits per second, all with the given sample width.
CAudioCodecInfo* CThirdPartyFormat::AddAudioCodec(const char* name, const char* deviceName, ULONG format,
                                                  unsigned short sampleWidth) {
    CAudioCodecInfo* codec = AddAudioCodec(name, deviceName, format);
    for (const StandardRates& entry : kStandardRates)
        for (ULONG bitrate : entry.bitrates)
            if (bitrate)
                codec->AddSetting(entry.sampleRate, entry.channels, sampleWidth, bitrate);
    return codec;
}

// For codecs that shrink PCM by a constant ratio. Each sample rate gets one mono and one stereo
// setting, 18 in all; with a ratio of 0 the codec is still added, but without settings.
CAudioCodecInfo* CThirdPartyFormat::AddAudioCodec(const char* name, const char* deviceName, ULONG format,
                                                  unsigned short sampleWidth, ULONG ratio) {
    CAudioCodecInfo* codec = AddAudioCodec(name, deviceName, format);
    for (ULONG rate : kSampleRates) {
        AddAudioSetting(codec, rate, 1, sampleWidth, ratio);
        AddAudioSetting(codec, rate, 2, sampleWidth, ratio);
    }
    return codec;
}

void CThirdPartyFormat::AddAudioSetting(CAudioCodecInfo* codec, ULONG sampleRate, unsigned short channels,
                                        unsigned short sampleWidth, ULONG ratio) {
    if (!codec || ratio == 0)
        return;
    // A width of 0 is counted as 16 bits for the calculation, while the setting itself still
    // receives the 0.
    ULONG width = sampleWidth ? sampleWidth : 16;
    // Multiplying before dividing keeps the precision. 16 bits, 2 channels and 44100 Hz make
    // 1411200, and a ratio of 4 gives 352800 bits per second; a fraction is cut off.
    ULONG bitrate = width * channels * sampleRate / ratio;
    codec->AddSetting(sampleRate, channels, sampleWidth, bitrate);
}

CVideoCodecInfo* CThirdPartyFormat::GetVideoCodec(int index) const {
    CCodecInfo* codec = mVideoCodecs.GetCodecInfo(index);
    // The type is tested before the cast, so null can mean a missing entry as well as an entry of
    // another kind.
    return codec && codec->IsInstanceOf(CVideoCodecInfo::kVideoCodecInfoType)
               ? static_cast<CVideoCodecInfo*>(codec)
               : nullptr;
}

CAudioCodecInfo* CThirdPartyFormat::GetAudioCodec(int index) const {
    CCodecInfo* codec = mAudioCodecs.GetCodecInfo(index);
    return codec && codec->IsInstanceOf(CAudioCodecInfo::kAudioCodecInfoType)
               ? static_cast<CAudioCodecInfo*>(codec)
               : nullptr;
}

const char* CThirdPartyFormat::GetVideoCodecName(int index) const {
    CCodecInfo* codec = mVideoCodecs.GetCodecInfo(index);
    // The display name is reached through CCodecInfo, so no test for the video type is needed
    // here.
    return codec ? codec->GetDisplayName() : nullptr;
}

const char* CThirdPartyFormat::GetAudioCodecName(int index) const {
    CCodecInfo* codec = mAudioCodecs.GetCodecInfo(index);
    return codec ? codec->GetDisplayName() : nullptr;
}

CCodecInfo* CThirdPartyFormat::ByFormat(const CCodecsInfo& list, ULONG format) {
    for (int i = 0; i < list.GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = list.GetCodecInfo(i);
        // The first codec in the list with this format wins; later ones sharing the number are
        // reached by index or name.
        if (codec && codec->GetFormat() == format)
            return codec;
    }
    return nullptr;
}

CCodecInfo* CThirdPartyFormat::ByName(const CCodecsInfo& list, const char* name) {
    // strcmp must not be given null, so a missing name counts as not found.
    if (!name)
        return nullptr;
    for (int i = 0; i < list.GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = list.GetCodecInfo(i);
        // The comparison is exact, including upper and lower case, and the first equal name ends
        // the search.
        if (codec && std::strcmp(codec->GetDisplayName(), name) == 0)
            return codec;
    }
    return nullptr;
}

CVideoCodecInfo* CThirdPartyFormat::FindVideoCodec(ULONG format) const {
    CCodecInfo* codec = ByFormat(mVideoCodecs, format);
    // Only the first codec with this format is looked at; if it is not a video codec, the search
    // does not go on.
    return codec && codec->IsInstanceOf(CVideoCodecInfo::kVideoCodecInfoType)
               ? static_cast<CVideoCodecInfo*>(codec)
               : nullptr;
}

const char* CThirdPartyFormat::GetVideoCodecNameByFormat(ULONG format) const {
    CCodecInfo* codec = ByFormat(mVideoCodecs, format);
    return codec ? codec->GetDisplayName() : nullptr;
}

const char* CThirdPartyFormat::GetAudioCodecNameByFormat(ULONG format) const {
    CCodecInfo* codec = ByFormat(mAudioCodecs, format);
    return codec ? codec->GetDisplayName() : nullptr;
}

ULONG CThirdPartyFormat::GetVideoCodecFormatByName(const char* name) const {
    CCodecInfo* codec = ByName(mVideoCodecs, name);
    // 0 stands for an unknown name, so a codec whose own format is 0 gives the same answer.
    return codec ? codec->GetFormat() : 0;
}

ULONG CThirdPartyFormat::GetAudioCodecFormatByName(const char* name) const {
    CCodecInfo* codec = ByName(mAudioCodecs, name);
    return codec ? codec->GetFormat() : 0;
}
