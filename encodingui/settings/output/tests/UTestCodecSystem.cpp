/*
 * Builds one codec and format registry for the whole test process and lets the tests add, find and
 * remove entries in it. Start sets the engine's load switches and registers the formats, then
 * creates the two codec lists and copies the FFmpeg formats' codec descriptions into them. The
 * functions that add, find or remove codecs work on those lists through the sInfo pointers, so
 * Start has to come first. Output types arrive as LONG and are cast to ESplitterType here.
 */
#include "encodingui/settings/output/tests/UTestCodecSystem.h"

#include "basicutils/framework/StApplicationId.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/StffMpegLoader.h"
#include "graphengine/system/CDirectShowSystem2.h"

namespace {

// Adds one setting per bit rate: 44100 Hz, 2 channels, 16 bits with the rates 64000 and 128000
// gives two settings. An empty list of rates adds none.
void AddSettings(CAudioCodecInfo* codec, const STestAudioSetting& s) {
    for (ULONG bitrate : s.bitrates)
        codec->AddSetting(s.sampleRate, s.channels, s.bits, bitrate);
}

// As the codec system copies an FFmpeg format's descriptions into its lists.
void AddffVideoCodec(const CVideoCodecInfo* description, ESplitterType type) {
    if (!description)
        return;
    CVideoCodecInfo* codec =
        CVideoCodecsInfo::sInfo->Add(description->GetDisplayName(), description->GetDeviceName());
    codec->Activate(true);
    codec->SetLoad(false);
    codec->SetVirtual(true);
    codec->SetBlockSize(description->GetBlockSize());
    codec->SetSupported(type, true);
    codec->SetHasSettings(false);
    codec->SetFormat(description->GetFormat());
    codec->SetEncoderControl(description->GetEncoderControl());
    // The sizes are copied by value, so the list's codec does not refer to the description's size
    // objects.
    for (int i = 0; i < description->GetSizeCount(); ++i)
        codec->AddResolution(description->GetSize(i)->GetWidth(), description->GetSize(i)->GetHeight());
}

void AddffAudioCodec(const CAudioCodecInfo* description, ESplitterType type) {
    if (!description)
        return;
    CAudioCodecInfo* codec =
        CAudioCodecsInfo::sInfo->Add(description->GetDisplayName(), description->GetDeviceName());
    codec->Activate(true);
    codec->SetLoad(false);
    codec->SetVirtual(true);
    codec->SetSupported(type, true);
    // Flattens the description's tree of sample rate, channels, bits and bit rate into single
    // settings. Two sample rates with two channel counts, one depth and three bit rates make 2 * 2
    // * 1 * 3 = 12 of them. A bit rate of 0 is skipped, so a branch holding only zeros adds
    // nothing.
    for (int r = 0; r < description->GetSampleRateCount(); ++r) {
        CAudioCodecSampleRate* rate = description->GetSampleRate(r);
        for (int c = 0; c < rate->GetChannelCount(); ++c) {
            CAudioCodecChannel* channel = rate->GetChannel(c);
            for (int b = 0; b < channel->GetBitsPerSampleCount(); ++b) {
                CAudioCodecBitsPerSample* bits = channel->GetBitsPerSample(b);
                for (int i = 0; i < bits->GetBitrateCount(); ++i)
                    if (bits->GetBitrate(i) != 0)
                        codec->AddSetting(rate->GetSampleRate(), channel->GetChannel(),
                                          bits->GetBitsPerSample(), bits->GetBitrate(i));
            }
        }
    }
}

void AddffCodecs(const StffMpegLoader& loader, ESplitterType type) {
    CffMpegFormat* format = loader.GetSplitterCodecs(type);
    // A type for which the loader has no format leaves the lists as they are.
    if (!format)
        return;
    for (int i = 0; i < format->GetVideoCodecCount(); ++i)
        AddffVideoCodec(format->GetVideoCodec(i), type);
    for (int i = 0; i < format->GetAudioCodecCount(); ++i)
        AddffAudioCodec(format->GetAudioCodec(i), type);
}

} // namespace

void UTestCodecSystem::Start() {
    static bool sStarted = false;
    if (sStarted)
        return;
    sStarted = true;
    // A function-local static, like the lists and the loader below, so it stays in place after
    // Start returns.
    static StApplicationId sId(CFormatTypes::kQuilloVideoApplicationId);
    // The switches are set before the formats, lists and loader are created, so those see the
    // final values. Only the FFmpeg side is on; CTestQuickTime switches sLoadQt for as long as it
    // lives and then puts the old value back.
    CDirectShowSystem2::sLoadff = true;
    CDirectShowSystem2::sLoadAvi = false;
    CDirectShowSystem2::sLoadQt = false;
    CDirectShowSystem2::sLoadWm = false;
    CDirectShowSystem2::sLoadRm = false;
    CDirectShowSystem2::sNeedsVideo = true;
    CDirectShowSystem2::sNeedsAudio = true;
    CDirectShowSystem2::sCapturing = false;
    CFormatTypes::sFormatTypes().AddSpecialTypes();
    // The lists must exist before AddffCodecs runs, which reaches them through sInfo.
    static CVideoCodecsInfo sVideo(true);
    static CAudioCodecsInfo sAudio(true);
    static StffMpegLoader sLoader;
    sLoader.Load();
    AddffCodecs(sLoader, kSplitterffMpeg1);
    AddffCodecs(sLoader, kSplitterPspMpeg4);
}

CCodecInfo* UTestCodecSystem::AddVideoCodec(const char* name, std::initializer_list<LONG> types,
                                            unsigned short blockSize, LONG encoderControl,
                                            std::initializer_list<STestSize> sizes, bool hasAbout,
                                            bool hasSettings) {
    // The name serves as both display name and device name. The codec stays in the process's list
    // until RemoveCodec is called, so a test that forgets this changes the lists for those after
    // it.
    CVideoCodecInfo* codec = CVideoCodecsInfo::sInfo->Add(name, name);
    codec->Activate(true);
    codec->SetBlockSize(blockSize);
    codec->SetEncoderControl(encoderControl);
    codec->SetHasAbout(hasAbout);
    codec->SetHasSettings(hasSettings);
    for (LONG type : types)
        codec->SetSupported(static_cast<ESplitterType>(type), true);
    for (const STestSize& size : sizes)
        codec->AddResolution(size.width, size.height);
    return codec;
}

CCodecInfo* UTestCodecSystem::AddAudioCodec(const char* name, std::initializer_list<LONG> types,
                                            std::initializer_list<STestAudioSetting> settings) {
    CAudioCodecInfo* codec = CAudioCodecsInfo::sInfo->Add(name, name);
    codec->Activate(true);
    for (LONG type : types)
        codec->SetSupported(static_cast<ESplitterType>(type), true);
    for (const STestAudioSetting& s : settings)
        AddSettings(codec, s);
    return codec;
}

void UTestCodecSystem::RemoveCodec(CCodecInfo* codec) {
    if (!codec)
        return;
    // The handle does not tell video from audio, so both lists are asked to drop the codec. The
    // delete comes last, when neither list should refer to it any more.
    CVideoCodecsInfo::sInfo->RemoveCodecInfo(codec);
    CAudioCodecsInfo::sInfo->RemoveCodecInfo(codec);
    delete codec;
}

void UTestCodecSystem::Activate(CCodecInfo* codec, bool activate) { codec->Activate(activate); }

void UTestCodecSystem::SetEncoderControl(CCodecInfo* codec, LONG control) {
    codec->SetEncoderControl(control);
}

CCodecInfo* UTestCodecSystem::FindVideoCodec(LONG type, const char* name) {
    return CVideoCodecsInfo::sInfo->FindCodec(static_cast<ESplitterType>(type), name);
}

CCodecInfo* UTestCodecSystem::FindAudioCodec(LONG type, const char* name) {
    return CAudioCodecsInfo::sInfo->FindCodec(static_cast<ESplitterType>(type), name);
}

// The codec must not be null here, nor in Activate and SetEncoderControl; GetName accepts null and
// gives an empty string.
bool UTestCodecSystem::IsSupported(CCodecInfo* codec, LONG type) {
    return codec->IsSupported(static_cast<ESplitterType>(type));
}

const char* UTestCodecSystem::GetName(CCodecInfo* codec) { return codec ? codec->GetDisplayName() : ""; }

bool UTestCodecSystem::HasFormat(LONG type) {
    return CFormatTypes::sFormatTypes().FindFileType(static_cast<ESplitterType>(type)) != nullptr;
}

int UTestCodecSystem::GetTvOptionCount(LONG type) {
    CFormatType* format = CFormatTypes::sFormatTypes().FindFileType(static_cast<ESplitterType>(type));
    // 0 stands for an unknown type as well as for a format without TV options; HasFormat tells the
    // two apart.
    return format ? format->GetTvOptionCount() : 0;
}
