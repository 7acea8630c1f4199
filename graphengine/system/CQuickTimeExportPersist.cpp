/*
 * Finds a stored export preset that fits a requested format, TV type, codecs and audio parameters.
 * Requests enter at CQuickTimeExportPersist, which picks or creates the entry of the output format
 * and passes the rest on to it. That entry walks its presets in list order through FindFirst, the
 * one place where presets are compared; the Find overloads differ only in how many audio
 * parameters they let it check. RoughFind repeats the search with looser terms. Both levels save
 * and load their lists along with themselves, and sData gives access to the first container
 * constructed.
 */
#include "graphengine/system/CQuickTimeExportPersist.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

#include <cstring>

namespace {

// Tests the pointer before reading through it, so null and "" both mean that a name is not asked
// for.
bool IsEmpty(const char* text) { return !text || !*text; }

} // namespace

CMetaClass CQuickTimeExportTypePersist::sMetaClass;
bool CQuickTimeExportTypePersist::sInitialized = CQuickTimeExportTypePersist::Initialize();

// Also initializes the preset class, since the order in which statics of different source files
// are set up is not fixed. It runs from sInitialized and again from each default-constructed
// CQuickTimeExportPersist, so it has to bear repeated calls.
bool CQuickTimeExportTypePersist::Initialize() {
    return InitializeMetaClass<CQuickTimeExportTypePersist>(sMetaClass, kQuickTimeExportTypeType) &&
           CQtExportSettings::Initialize();
}

// The entry belongs to no format until SetSplitterType or LoadSelf gives it one; Add does so
// before listing it.
CQuickTimeExportTypePersist::CQuickTimeExportTypePersist() : mSplitterType(kSplitterNone) {}

CQuickTimeExportTypePersist::CQuickTimeExportTypePersist(const CQuickTimeExportTypePersist& other)
    : CPersistObject(other), mSplitterType(other.mSplitterType), mSettings(other.mSettings) {}

CQuickTimeExportTypePersist&
CQuickTimeExportTypePersist::operator=(const CQuickTimeExportTypePersist& other) {
    CPersistObject::operator=(other);
    mSplitterType = other.mSplitterType;
    mSettings = other.mSettings;
    return *this;
}

CQuickTimeExportTypePersist::~CQuickTimeExportTypePersist() {}

bool CQuickTimeExportTypePersist::IsInstanceOf(LONG type) const {
    return type == kQuickTimeExportTypeType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CQuickTimeExportTypePersist::Clone() const { return ClonePersistObject(*this); }

bool CQuickTimeExportTypePersist::SetSplitterType(ESplitterType type) {
    return UDataCommon::Change(*this, mSplitterType, ValidateSplitterType(type),
                               kQuickTimeExportTypeSplitterChanged,
                               &CQuickTimeExportTypePersist::SideEffectSplitterTypeChanged);
}

// The list hands out plain CPersistObject pointers, so the type is checked before the cast. An
// item of another type gives null, which callers have to expect even for an index below the count.
CQtExportSettings* CQuickTimeExportTypePersist::GetExportSetting(int index) const {
    CPersistObject* item = mSettings.GetAt(index);
    return item && item->IsInstanceOf(CQtExportSettings::kQtExportSettingsType)
               ? static_cast<CQtExportSettings*>(item)
               : nullptr;
}

// Returns the first match in list order, so of two presets that both fit, the one added earlier
// wins. The result still belongs to this entry. With count 2, for instance, the sample rate and
// channels are compared, while bits and bitrate are ignored whatever their value.
CQtExportSettings* CQuickTimeExportTypePersist::FindFirst(LONG tvType, const char* videoName,
                                                          const char* audioName, int count, ULONG sampleRate,
                                                          unsigned short channels, unsigned short bits,
                                                          ULONG bitrate) const {
    for (int i = 0; i < GetExportSettingCount(); ++i) {
        CQtExportSettings* s = GetExportSetting(i);
        // The TV type has no wildcard: a request for kTvNone skips presets made for kTvNtsc or
        // kTvPal.
        if (!s || s->GetTvType() != tvType)
            continue;
        // An exact comparison that respects case.
        if (!IsEmpty(videoName) && std::strcmp(s->GetVideoCodecName(), videoName) != 0)
            continue;
        // Without an audio name the audio parameters are not looked at, even when count is 4.
        if (!IsEmpty(audioName)) {
            if (std::strcmp(s->GetAudioCodecName(), audioName) != 0)
                continue;
            if (count > 0 && s->GetAudioSampleRate() != sampleRate)
                continue;
            if (count > 1 && s->GetAudioChannel() != channels)
                continue;
            if (count > 2 && s->GetAudioBitsPerSample() != bits)
                continue;
            if (count > 3 && s->GetAudioBitrate() != bitrate)
                continue;
        }
        return s;
    }
    return nullptr;
}

CQtExportSettings* CQuickTimeExportTypePersist::Find(LONG tvType, const char* videoName,
                                                     const char* audioName) const {
    // The count of 0 keeps FindFirst from reading the zeros that fill the remaining arguments. The
    // overloads below raise it by one for each parameter they add.
    return FindFirst(tvType, videoName, audioName, 0, 0, 0, 0, 0);
}

CQtExportSettings* CQuickTimeExportTypePersist::Find(LONG tvType, const char* videoName,
                                                     const char* audioName, ULONG sampleRate) const {
    return FindFirst(tvType, videoName, audioName, 1, sampleRate, 0, 0, 0);
}

CQtExportSettings* CQuickTimeExportTypePersist::Find(LONG tvType, const char* videoName,
                                                     const char* audioName, ULONG sampleRate,
                                                     unsigned short channels) const {
    return FindFirst(tvType, videoName, audioName, 2, sampleRate, channels, 0, 0);
}

CQtExportSettings* CQuickTimeExportTypePersist::Find(LONG tvType, const char* videoName,
                                                     const char* audioName, ULONG sampleRate,
                                                     unsigned short channels, unsigned short bits) const {
    return FindFirst(tvType, videoName, audioName, 3, sampleRate, channels, bits, 0);
}

CQtExportSettings* CQuickTimeExportTypePersist::Find(LONG tvType, const char* videoName,
                                                     const char* audioName, ULONG sampleRate,
                                                     unsigned short channels, unsigned short bits,
                                                     ULONG bitrate) const {
    return FindFirst(tvType, videoName, audioName, 4, sampleRate, channels, bits, bitrate);
}

// Tries the strictest terms first and stops at the first hit. Take one preset with the requested
// names, 48000, 2, 16 and 128000, and a request that differs only in a bitrate of 192000: the
// first two searches fail on the bitrate, the third leaves it out and returns the preset. The TV
// type is never relaxed, so the result is null when no preset has it.
CQtExportSettings* CQuickTimeExportTypePersist::RoughFind(LONG tvType, const char* videoName,
                                                          const char* audioName, ULONG sampleRate,
                                                          unsigned short channels, unsigned short bits,
                                                          ULONG bitrate) const {
    if (CQtExportSettings* s = Find(tvType, videoName, audioName, sampleRate, channels, bits, bitrate))
        return s;
    // Gives up the video codec before any audio parameter. With an empty audio name as well, this
    // returns the first preset of the TV type.
    if (CQtExportSettings* s = Find(tvType, "", audioName, sampleRate, channels, bits, bitrate))
        return s;
    // From here on the video name counts again, and one audio parameter fewer is compared at each
    // step: bitrate goes first, then bits, channels and sample rate.
    if (CQtExportSettings* s = Find(tvType, videoName, audioName, sampleRate, channels, bits))
        return s;
    if (CQtExportSettings* s = Find(tvType, videoName, audioName, sampleRate, channels))
        return s;
    if (CQtExportSettings* s = Find(tvType, videoName, audioName, sampleRate))
        return s;
    return Find(tvType, videoName, audioName);
}

void CQuickTimeExportTypePersist::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kQuickTimeExportTypeSplitterTag, static_cast<LONG>(mSplitterType));
    mSettings.Save(kQuickTimeExportTypeExportTag, storage);
}

void CQuickTimeExportTypePersist::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Load needs a LONG to write to, not the enum. Starting from the current value means that a
    // Load which writes nothing leaves the format as it was.
    LONG type = static_cast<LONG>(mSplitterType);
    storage.Load(kQuickTimeExportTypeSplitterTag, type);
    mSplitterType = static_cast<ESplitterType>(type);
    mSettings.Load(kQuickTimeExportTypeExportTag, storage);
}

CQuickTimeExportPersist* CQuickTimeExportPersist::sData = nullptr;

// Only this constructor claims sData, and only while it is unset, so further instances leave the
// first one in place.
CQuickTimeExportPersist::CQuickTimeExportPersist() {
    CQuickTimeExportTypePersist::Initialize();
    if (!sData)
        sData = this;
}

// A copy does not become sData, even when none is set, so temporary copies and clones cannot take
// the role over.
CQuickTimeExportPersist::CQuickTimeExportPersist(const CQuickTimeExportPersist& other)
    : CPersistObject(other), mTypes(other.mTypes) {}

CQuickTimeExportPersist& CQuickTimeExportPersist::operator=(const CQuickTimeExportPersist& other) {
    CPersistObject::operator=(other);
    mTypes = other.mTypes;
    return *this;
}

// Clears the pointer only if it is this instance's, so destroying another one does no harm.
// Instances still alive are not promoted; the next default-constructed one takes the role.
CQuickTimeExportPersist::~CQuickTimeExportPersist() {
    if (sData == this)
        sData = nullptr;
}

CPersistObject* CQuickTimeExportPersist::Clone() const { return ClonePersistObject(*this); }

CQuickTimeExportTypePersist* CQuickTimeExportPersist::GetType(int index) const {
    CPersistObject* item = mTypes.GetAt(index);
    return item && item->IsInstanceOf(CQuickTimeExportTypePersist::kQuickTimeExportTypeType)
               ? static_cast<CQuickTimeExportTypePersist*>(item)
               : nullptr;
}

// Returns null for a format without an entry and adds nothing, unlike the preset lookups below,
// which go through Add.
CQuickTimeExportTypePersist* CQuickTimeExportPersist::Find(ESplitterType type) const {
    for (int i = 0; i < GetTypeCount(); ++i)
        if (CQuickTimeExportTypePersist* entry = GetType(i))
            if (entry->GetSplitterType() == type)
                return entry;
    return nullptr;
}

// Looks before creating, which keeps one entry per format; a second would stay hidden, because
// Find stops at the first.
CQuickTimeExportTypePersist* CQuickTimeExportPersist::Add(ESplitterType type) {
    if (CQuickTimeExportTypePersist* entry = Find(type))
        return entry;
    CQuickTimeExportTypePersist* entry = new CQuickTimeExportTypePersist;
    // Set before the entry joins the list, so that it is never listed under kSplitterNone by
    // mistake.
    entry->SetSplitterType(type);
    mTypes.Add(entry);
    return entry;
}

// Not const, because Add appends an empty entry when the format has none. The lookup then returns
// null, but the new entry stays and is saved with the others.
CQtExportSettings* CQuickTimeExportPersist::Find(ESplitterType type, LONG tvType, const char* videoName,
                                                 const char* audioName, ULONG sampleRate,
                                                 unsigned short channels, unsigned short bits,
                                                 ULONG bitrate) {
    return Add(type)->Find(tvType, videoName, audioName, sampleRate, channels, bits, bitrate);
}

// Loosens the codecs and audio parameters only; presets of other formats are not considered. Like
// Find above, it may add an empty entry.
CQtExportSettings* CQuickTimeExportPersist::RoughFind(ESplitterType type, LONG tvType, const char* videoName,
                                                      const char* audioName, ULONG sampleRate,
                                                      unsigned short channels, unsigned short bits,
                                                      ULONG bitrate) {
    return Add(type)->RoughFind(tvType, videoName, audioName, sampleRate, channels, bits, bitrate);
}

void CQuickTimeExportPersist::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mTypes.Save(kQuickTimeExportPersistExportTag, storage);
}

void CQuickTimeExportPersist::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Fills the list of this same object, so sData stays valid across a load.
    mTypes.Load(kQuickTimeExportPersistExportTag, storage);
}
