/*
 * Gives tests a known set of formats and codecs in the process-wide tables. Start comes first: it
 * registers the formats and creates the tables, then enters a video and an audio codec for each of
 * two formats. The other methods add, change, find or remove entries in those same tables, so
 * whatever a test adds stays visible to later tests until RemoveCodec takes it out. Output types
 * arrive as plain LONG values and are cast to ESplitterType here.
 */
#include "encodingui/tests/UTestCodecSystem.h"

#include "basicutils/framework/StApplicationId.h"
#include "graphengine/CCodecsInfo.h"
#include "graphengine/CDirectShowSystem2.h"
#include "graphengine/CFormatTypes.h"

namespace {

// The compressed audio codecs' standard bit rates, 16 bits per sample.
const STestAudioSetting kStandardBitrates[] = {
    {8000, 1, 16, {8000, 16000}},
    {8000, 2, 16, {16000, 20000, 24000, 28000, 32000}},
    {11025, 1, 16, {8000, 16000, 20000}},
    {11025, 2, 16, {16000, 20000, 24000, 28000, 32000, 40000}},
    {12000, 1, 16, {16000, 20000, 24000}},
    {12000, 2, 16, {24000, 28000, 32000, 40000, 48000}},
    {16000, 1, 16, {16000, 20000, 24000, 28000, 32000, 40000}},
    {16000, 2, 16, {24000, 28000, 32000, 40000, 48000, 56000, 64000, 80000}},
    {22050, 1, 16, {16000, 20000, 24000, 28000, 32000, 40000, 48000}},
    {22050, 2, 16, {32000, 40000, 48000, 56000, 64000, 80000, 96000}},
    {24000, 1, 16, {20000, 24000, 28000, 32000, 40000, 48000, 56000}},
    {24000, 2, 16, {40000, 48000, 56000, 64000, 80000, 96000, 112000}},
    {32000, 1, 16, {24000, 28000, 32000, 40000, 48000, 56000, 64000}},
    {32000, 2, 16, {48000, 56000, 64000, 80000, 96000, 112000}},
    {44100, 1, 16, {40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000}},
    {44100, 2, 16, {64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000, 320000}},
    {48000, 1, 16, {56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000}},
    {48000, 2, 16, {112000, 128000, 160000, 192000, 224000, 256000, 320000}}};

// One row becomes one setting per bit rate: {8000, 1, 16, {8000, 16000}} adds two settings that
// differ only in the rate. A row with no bit rates adds nothing.
void AddSettings(CAudioCodecInfo* codec, const STestAudioSetting& s) {
    for (ULONG bitrate : s.bitrates)
        codec->AddSetting(s.sampleRate, s.channels, s.bits, bitrate);
}

// As the codec system copies an FFmpeg format's descriptors into its lists.
void AddffVideoCodec(const char* name, const char* device, ESplitterType type, ULONG format, unsigned short block,
                     LONG control) {
    CVideoCodecInfo* codec = CVideoCodecsInfo::sInfo->Add(name, device);
    codec->Activate(true);
    codec->SetLoad(false);
    codec->SetVirtual(true);
    codec->SetBlockSize(block);
    codec->SetSupported(type, true);
    codec->SetHasSettings(false);
    codec->SetFormat(format);
    codec->SetEncoderControl(control);
}

// Every codec added here gets the whole standard table: its 18 rows make 118 settings.
void AddffAudioCodec(const char* name, const char* device, ESplitterType type, ULONG format) {
    CAudioCodecInfo* codec = CAudioCodecsInfo::sInfo->Add(name, device);
    codec->Activate(true);
    codec->SetLoad(false);
    codec->SetVirtual(true);
    codec->SetSupported(type, true);
    codec->SetFormat(format);
    for (const STestAudioSetting& s : kStandardBitrates)
        AddSettings(codec, s);
}

} // namespace

// Only the first call does the work, so each test may call this without entering the codecs twice.
// The objects are static because the tables have to outlast the test that happened to start them.
void UTestCodecSystem::Start() {
    static bool sStarted = false;
    if (sStarted)
        return;
    sStarted = true;
    // Constructed before the two tables, so it is destroyed after them when the process ends.
    static StApplicationId sId(CFormatTypes::kQuilloVideoApplicationId);
    // The switches are set before the formats and tables are made, so code that reads them during
    // that work sees only the FFmpeg one on.
    CDirectShowSystem2::sLoadff = true;
    CDirectShowSystem2::sLoadAvi = false;
    CDirectShowSystem2::sLoadQt = false;
    CDirectShowSystem2::sLoadWm = false;
    CDirectShowSystem2::sLoadRm = false;
    CDirectShowSystem2::sNeedsVideo = true;
    CDirectShowSystem2::sNeedsAudio = true;
    CDirectShowSystem2::sCapturing = false;
    CFormatTypes::sFormatTypes().AddSpecialTypes();
    // Both tables must exist before the calls below, which reach them through sInfo.
    static CVideoCodecsInfo sVideo(true);
    static CAudioCodecsInfo sAudio(true);
    AddffVideoCodec("MPEG-1 Video", "ffMpeg MPEG-1 Video", kSplitterffMpeg1, 1, 1, 32);
    AddffAudioCodec("MPEG Audio", "ffMpeg MPEG Audio", kSplitterffMpeg1, 0x15000);
    AddffVideoCodec("MPEG-4", "ffMpeg MPEG-4 Video", kSplitterPspMpeg4, 12, 16, 32);
    AddffAudioCodec("AAC", "ffMpeg AAC Audio", kSplitterPspMpeg4, 0x15002);
}

// The one name serves as both display name and device name. Unlike AddffVideoCodec, this leaves
// the load and virtual flags and the format as Add set them. Empty lists are allowed and add no
// type or no resolution. The caller hands the returned entry to RemoveCodec when done.
CCodecInfo* UTestCodecSystem::AddVideoCodec(const char* name, std::initializer_list<LONG> types,
                                            unsigned short blockSize, LONG encoderControl,
                                            std::initializer_list<STestSize> sizes, bool hasAbout, bool hasSettings) {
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

// Each row is expanded by AddSettings, so {44100, 2, 16, {128000, 192000}} gives two settings. The
// standard table is not added; the codec has just what the caller lists.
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

// The base pointer does not tell which table holds the codec, so both are asked to drop it. That
// has to happen before the delete, or a table would keep a pointer to freed memory. Null is
// ignored, and the caller's pointer is invalid afterwards.
void UTestCodecSystem::RemoveCodec(CCodecInfo* codec) {
    if (!codec)
        return;
    CVideoCodecsInfo::sInfo->RemoveCodecInfo(codec);
    CAudioCodecsInfo::sInfo->RemoveCodecInfo(codec);
    delete codec;
}

void UTestCodecSystem::Activate(CCodecInfo* codec, bool activate) { codec->Activate(activate); }

void UTestCodecSystem::SetEncoderControl(CCodecInfo* codec, LONG control) { codec->SetEncoderControl(control); }

CCodecInfo* UTestCodecSystem::FindVideoCodec(LONG type, const char* name) {
    return CVideoCodecsInfo::sInfo->FindCodec(static_cast<ESplitterType>(type), name);
}

CCodecInfo* UTestCodecSystem::FindAudioCodec(LONG type, const char* name) {
    return CAudioCodecsInfo::sInfo->FindCodec(static_cast<ESplitterType>(type), name);
}

// Needs a codec that is not null, as do Activate and SetEncoderControl.
bool UTestCodecSystem::IsSupported(CCodecInfo* codec, LONG type) {
    return codec->IsSupported(static_cast<ESplitterType>(type));
}

// Accepts null and answers "", so the result of a find can be passed in unchecked.
const char* UTestCodecSystem::GetName(CCodecInfo* codec) { return codec ? codec->GetDisplayName() : ""; }

bool UTestCodecSystem::HasFormat(LONG type) {
    return CFormatTypes::sFormatTypes().FindFileType(static_cast<ESplitterType>(type)) != nullptr;
}

// Zero means either an unknown type or a format without TV options; HasFormat tells the two apart.
int UTestCodecSystem::GetTvOptionCount(LONG type) {
    CFormatType* format = CFormatTypes::sFormatTypes().FindFileType(static_cast<ESplitterType>(type));
    return format ? format->GetTvOptionCount() : 0;
}
