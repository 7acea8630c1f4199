/*
 * Gives a test its own QuickTime state and simple access to it. A CTestQuickTime object sets the
 * sLoadQt switch and owns a loader, the remembered compressor blobs and the export presets; its
 * destructor drops them and restores the switch. The functions that fill or read the two stores go
 * through the engine's sData pointers, so they need a live object. Others pass calls on to
 * UQuickTimeSettings and turn blobs into strings that can be compared.
 */
#include "encodingui/settings/output/tests/UTestQuickTime.h"

#include "encodingui/settings/output/UQuickTimeSettings.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "graphengine/system/CQuickTimeExportPersist.h"
#include "graphengine/system/CQuickTimePersist.h"
#include "graphengine/system/StQuickTimeLoader.h"
#include "mediadata/CVideoOutput2.h"

namespace {

// Packs four characters with the first in the highest byte: "mp4v" becomes 0x6D703476. The text
// must have at least four characters; null gives 0. The BYTE casts keep a character above 127 from
// spreading its sign bit.
DWORD Code(const char* c) {
    if (!c)
        return 0;
    return (DWORD(BYTE(c[0])) << 24) | (DWORD(BYTE(c[1])) << 16) | (DWORD(BYTE(c[2])) << 8) |
           DWORD(BYTE(c[3]));
}

std::string Bytes(const CHandle& handle) {
    // Takes the length from the handle, so zero bytes inside a blob are kept.
    return std::string(reinterpret_cast<const char*>(handle.GetBuffer()), handle.GetSize());
}

ESplitterType Type(LONG type) { return static_cast<ESplitterType>(type); }

} // namespace

struct CTestQuickTime::SState {
    StQuickTimeLoader loader;
    CQuickTimePersist remembered;
    CQuickTimeExportPersist presets;
};

// The old switch value is saved and the state is built before the body sets the new one, so the
// loader and stores are constructed under the old value.
CTestQuickTime::CTestQuickTime(bool on) : mPreviousSwitch(CDirectShowSystem2::sLoadQt), mState(new SState) {
    CDirectShowSystem2::sLoadQt = on;
}

CTestQuickTime::~CTestQuickTime() {
    // The state goes first, while the switch still has the value the test ran with.
    delete mState;
    CDirectShowSystem2::sLoadQt = mPreviousSwitch;
}

std::string CTestQuickTime::VideoCodecName(LONG type, const char* code) {
    // A missing loader, a type without a table and an unknown code all end in an empty string.
    StQtCodecs* codecs =
        StQuickTimeLoader::sLoader ? StQuickTimeLoader::sLoader->GetSplitterCodecs(Type(type)) : nullptr;
    const char* name = codecs ? codecs->GetVideoCodecNameByFormat(Code(code)) : nullptr;
    return name ? name : "";
}

int CTestQuickTime::VideoCodecCount(LONG type) {
    StQtCodecs* codecs =
        StQuickTimeLoader::sLoader ? StQuickTimeLoader::sLoader->GetSplitterCodecs(Type(type)) : nullptr;
    return codecs ? codecs->GetVideoCodecCount() : 0;
}

void CTestQuickTime::Remember(const char* code, const std::string& bytes) {
    CQuickTimePersist::sData->GetVideoData().AddTag(Code(code), bytes.data(), DWORD(bytes.size()));
}

bool CTestQuickTime::Remembered(const char* code, std::string* bytes) {
    CTaggedHandle* item = CQuickTimePersist::sData->GetVideoData().FindTag(Code(code));
    // The caller's string is written only if an entry exists; a null pointer asks just whether
    // there is one.
    if (item && bytes)
        *bytes = Bytes(item->GetData());
    return item != nullptr;
}

int CTestQuickTime::RememberedCount() { return CQuickTimePersist::sData->GetVideoData().GetItemCount(); }

int CTestQuickTime::PresetCount(LONG type) {
    CQuickTimeExportTypePersist* entry = CQuickTimeExportPersist::sData->Find(Type(type));
    // -1 means that the type has no entry, 0 that its entry holds no presets.
    return entry ? entry->GetExportSettingCount() : -1;
}

void CTestQuickTime::AddPreset(LONG type, const STestPreset& keys, const std::string& bytes) {
    CQtExportSettings* preset = new CQtExportSettings;
    preset->SetTvType(keys.tvType);
    preset->SetVideoCodecName(keys.videoName);
    preset->SetAudioCodecName(keys.audioName);
    preset->SetAudioSampleRate(keys.sampleRate);
    preset->SetAudioChannel(keys.channels);
    preset->SetAudioBitsPerSample(keys.bits);
    preset->SetAudioBitrate(keys.bitrate);
    preset->SetSettings(bytes.data(), DWORD(bytes.size()));
    // Add rather than Find, since the type may have no entry yet. The preset is handed over here
    // and not deleted by this function.
    CQuickTimeExportPersist::sData->Add(Type(type))->AddExportSetting(preset);
}

std::string CTestQuickTime::PresetSettings(LONG type, int index) {
    CQuickTimeExportTypePersist* entry = CQuickTimeExportPersist::sData->Find(Type(type));
    CQtExportSettings* preset = entry ? entry->GetExportSetting(index) : nullptr;
    return preset ? Bytes(preset->GetSettings()) : "";
}

bool CTestQuickTime::PresetMatches(LONG type, int index, const STestPreset& keys) {
    CQuickTimeExportTypePersist* entry = CQuickTimeExportPersist::sData->Find(Type(type));
    // A missing entry or preset counts as no match. The settings blob is not compared;
    // PresetSettings reads that.
    CQtExportSettings* p = entry ? entry->GetExportSetting(index) : nullptr;
    return p && p->GetTvType() == keys.tvType && p->GetVideoCodecName() == keys.videoName &&
           p->GetAudioCodecName() == keys.audioName && p->GetAudioSampleRate() == keys.sampleRate &&
           p->GetAudioChannel() == keys.channels && p->GetAudioBitsPerSample() == keys.bits &&
           p->GetAudioBitrate() == keys.bitrate;
}

void CTestQuickTime::AddConfiguredFormat(LONG type, const char* fileType) {
    CFormatTypes& registry = CFormatTypes::sFormatTypes();
    // The registry outlasts the single test, so the calls from later tests find the type and must
    // not add it twice.
    if (registry.FindFileType(Type(type)))
        return;
    CFormatType* format = registry.AddFileType(Type(type), "Test movie export", nullptr, 3);
    format->SetConfigureFlag(kConfigureQuickTime);
    format->SetFlag1(Code(fileType));
}

void CTestQuickTime::Apply(LONG type, CVideoOutput2* track, bool prompt) {
    UQuickTimeSettings::ApplyQuickTimeVideoSettings(Type(type), track, prompt);
}

bool CTestQuickTime::Prompt(LONG type, CVideoOutput2* track) {
    return UQuickTimeSettings::PromptQuickTimeVideoCodec(Type(type), track);
}

bool CTestQuickTime::Configure(CPersistObject* output) {
    return UQuickTimeSettings::ConfigureQuickTimeExport(output);
}

bool CTestQuickTime::ShowExport(CPersistObject* output, std::string& bytes) {
    CHandle handle;
    handle.Append(bytes.data(), DWORD(bytes.size()));
    bool confirmed = UQuickTimeSettings::ShowQuickTimeExportDialog(output, handle);
    // The handle is copied back even when the dialog was not confirmed. A test that finds its
    // bytes unchanged after a cancel therefore knows that the dialog left the handle alone.
    bytes = Bytes(handle);
    return confirmed;
}

std::string TestBytes(const CVideoOutput2& track) { return Bytes(track.GetSettings()); }
