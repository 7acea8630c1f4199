/*
 * Keeps, copies, stores and reloads the values of one export preset. A setter for a single value
 * passes it through a virtual Validate hook, then gives UDataCommon::Change the field, the result,
 * a change code and a SideEffect hook, and returns Change's answer. The settings block has its own
 * setters, which do not use Change. Copying and LoadSelf write the fields directly, so those hooks
 * do not run there. A field added to the class has to be added to the copy constructor, operator=,
 * SaveSelf and LoadSelf alike.
 */
#include "graphengine/system/CQtExportSettings.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CQtExportSettings::sMetaClass;
// Runs Initialize while the program's statics are set up. Statics of one file are initialized in
// order of definition, so this line stays below sMetaClass, which Initialize passes on.
bool CQtExportSettings::sInitialized = CQtExportSettings::Initialize();

bool CQtExportSettings::Initialize() {
    return InitializeMetaClass<CQtExportSettings>(sMetaClass, kQtExportSettingsType);
}

// The codec names start empty, so a new preset is found only by lookups under kTvNone that name no
// codec, until the setters or LoadSelf fill it in.
CQtExportSettings::CQtExportSettings()
    : mTvType(kTvNone), mAudioSampleRate(48000), mAudioChannel(2), mAudioBitsPerSample(16),
      mAudioBitrate(128000) {}

CQtExportSettings::CQtExportSettings(const CQtExportSettings& other)
    : CPersistObject(other), mTvType(other.mTvType), mVideoCodecName(other.mVideoCodecName),
      mAudioCodecName(other.mAudioCodecName), mAudioSampleRate(other.mAudioSampleRate),
      mAudioChannel(other.mAudioChannel), mAudioBitsPerSample(other.mAudioBitsPerSample),
      mAudioBitrate(other.mAudioBitrate), mSettings(other.mSettings) {}

CQtExportSettings& CQtExportSettings::operator=(const CQtExportSettings& other) {
    CPersistObject::operator=(other);
    mTvType = other.mTvType;
    mVideoCodecName = other.mVideoCodecName;
    mAudioCodecName = other.mAudioCodecName;
    mAudioSampleRate = other.mAudioSampleRate;
    mAudioChannel = other.mAudioChannel;
    mAudioBitsPerSample = other.mAudioBitsPerSample;
    mAudioBitrate = other.mAudioBitrate;
    mSettings = other.mSettings;
    return *this;
}

CQtExportSettings::~CQtExportSettings() {}

// Accepts this type and whatever the base accepts. GetExportSetting relies on the answer before it
// casts a list item to CQtExportSettings.
bool CQtExportSettings::IsInstanceOf(LONG type) const {
    return type == kQtExportSettingsType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CQtExportSettings::Clone() const { return ClonePersistObject(*this); }

// The base ValidateTvType returns its argument, so a value outside ETvType is taken too unless a
// subclass overrides the hook.
bool CQtExportSettings::SetTvType(LONG type) {
    return UDataCommon::Change(*this, mTvType, ValidateTvType(type), kQtExportSettingsTvTypeChanged,
                               &CQtExportSettings::SideEffectTvTypeChanged);
}

bool CQtExportSettings::SetVideoCodecName(const char* name) {
    return UDataCommon::Change(*this, mVideoCodecName, ValidateVideoCodecName(UDataCommon::Text(name)),
                               kQtExportSettingsVideoCodecNameChanged,
                               &CQtExportSettings::SideEffectVideoCodecNameChanged);
}

bool CQtExportSettings::SetAudioCodecName(const char* name) {
    return UDataCommon::Change(*this, mAudioCodecName, ValidateAudioCodecName(UDataCommon::Text(name)),
                               kQtExportSettingsAudioCodecNameChanged,
                               &CQtExportSettings::SideEffectAudioCodecNameChanged);
}

bool CQtExportSettings::SetAudioSampleRate(ULONG rate) {
    return UDataCommon::Change(*this, mAudioSampleRate, ValidateAudioSampleRate(rate),
                               kQtExportSettingsAudioSampleRateChanged,
                               &CQtExportSettings::SideEffectAudioSampleRateChanged);
}

bool CQtExportSettings::SetAudioChannel(unsigned short channels) {
    return UDataCommon::Change(*this, mAudioChannel, ValidateAudioChannel(channels),
                               kQtExportSettingsAudioChannelChanged,
                               &CQtExportSettings::SideEffectAudioChannelChanged);
}

bool CQtExportSettings::SetAudioBitsPerSample(unsigned short bits) {
    return UDataCommon::Change(*this, mAudioBitsPerSample, ValidateAudioBitsPerSample(bits),
                               kQtExportSettingsAudioBitsPerSampleChanged,
                               &CQtExportSettings::SideEffectAudioBitsPerSampleChanged);
}

bool CQtExportSettings::SetAudioBitrate(ULONG bitrate) {
    return UDataCommon::Change(*this, mAudioBitrate, ValidateAudioBitrate(bitrate),
                               kQtExportSettingsAudioBitrateChanged,
                               &CQtExportSettings::SideEffectAudioBitrateChanged);
}

void CQtExportSettings::SetSettings(const void* bytes, DWORD length) {
    // Emptied first so that Append replaces the old block instead of extending it. For the same
    // reason bytes must not point into this preset's own block.
    mSettings.GetData().Clean();
    if (bytes && length)
        mSettings.GetData().Append(bytes, length);
    // Sent last, so a listener that calls GetSettings in response already sees the new block.
    Notify(kQtExportSettingsSettingsChanged, 0, 0);
}

void CQtExportSettings::SetSettings(const CHandle& settings) { mSettings.SetData(settings); }

void CQtExportSettings::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // Each value goes under its own tag, and LoadSelf reads the same tags with the same field
    // types; a change to one side needs the same change on the other.
    storage.Save(kQtExportSettingsTvTypeTag, mTvType);
    storage.Save(kQtExportSettingsVideoCodecNameTag, static_cast<const char*>(mVideoCodecName));
    storage.Save(kQtExportSettingsAudioCodecNameTag, static_cast<const char*>(mAudioCodecName));
    storage.Save(kQtExportSettingsAudioSampleRateTag, mAudioSampleRate);
    storage.Save(kQtExportSettingsAudioChannelTag, mAudioChannel);
    storage.Save(kQtExportSettingsAudioBitsPerSampleTag, mAudioBitsPerSample);
    storage.Save(kQtExportSettingsAudioBitrateTag, mAudioBitrate);
    mSettings.Save(kQtExportSettingsSettingsTag, storage);
}

void CQtExportSettings::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Read straight into the field: stored values do not pass ValidateTvType or the other hooks,
    // so a subclass that restricts values has to check them again after loading.
    storage.Load(kQtExportSettingsTvTypeTag, mTvType);
    UDataCommon::LoadText(storage, kQtExportSettingsVideoCodecNameTag, mVideoCodecName);
    UDataCommon::LoadText(storage, kQtExportSettingsAudioCodecNameTag, mAudioCodecName);
    storage.Load(kQtExportSettingsAudioSampleRateTag, mAudioSampleRate);
    storage.Load(kQtExportSettingsAudioChannelTag, mAudioChannel);
    storage.Load(kQtExportSettingsAudioBitsPerSampleTag, mAudioBitsPerSample);
    storage.Load(kQtExportSettingsAudioBitrateTag, mAudioBitrate);
    mSettings.Load(kQtExportSettingsSettingsTag, storage);
}
