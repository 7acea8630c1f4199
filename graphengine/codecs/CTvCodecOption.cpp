/*
 * Builds, searches, copies and stores the frame sizes and audio rates allowed under one TV
 * standard. Both Add methods look an entry up first and create one only when Find returns null, so
 * repeated settings gather under the entry already there. AddAudioSetting goes through the rate's
 * entry to reach its channel, bit and bitrate settings. SaveSelf and LoadSelf handle the base
 * part, then the standard, then the two lists, under the same tags.
 */
#include "graphengine/codecs/CTvCodecOption.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

CMetaClass CTvCodecOption::sMetaClass;
// Must stay below sMetaClass: statics of one source file are initialised in order of definition,
// and Initialize uses that object.
bool CTvCodecOption::sInitialized = CTvCodecOption::Initialize();

bool CTvCodecOption::Initialize() {
    return InitializeMetaClass<CTvCodecOption>(sMetaClass, kTvCodecOptionType);
}

CTvCodecOption::CTvCodecOption() : mTvType(kTvTypeNtsc), mSizes(true), mSampleRates(true) {}

CTvCodecOption::CTvCodecOption(const CTvCodecOption& other)
    : CPersistObject(other), mTvType(other.mTvType), mSizes(other.mSizes), mSampleRates(other.mSampleRates) {}

CTvCodecOption& CTvCodecOption::operator=(const CTvCodecOption& other) {
    CPersistObject::operator=(other);
    mTvType = other.mTvType;
    // The enum can be assigned to itself without harm; the guard keeps each list from being
    // assigned from itself.
    if (this != &other) {
        mSizes = other.mSizes;
        mSampleRates = other.mSampleRates;
    }
    return *this;
}

CTvCodecOption::~CTvCodecOption() {}

bool CTvCodecOption::IsInstanceOf(LONG type) const {
    return type == kTvCodecOptionType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CTvCodecOption::Clone() const { return ClonePersistObject(*this); }

// ValidateTvType runs before Change is called, so an override decides which value Change is given.
bool CTvCodecOption::SetTvType(ETvType type) {
    return UDataCommon::Change(*this, mTvType, ValidateTvType(type), kTvCodecOptionTvTypeChanged,
                               &CTvCodecOption::SideEffectTvTypeChanged);
}

CVideoCodecSize* CTvCodecOption::GetSize(int index) const {
    return UCodecListUtils::ItemAt<CVideoCodecSize>(mSizes, index, CVideoCodecSize::kVideoCodecSizeType);
}

CVideoCodecSize* CTvCodecOption::Find(unsigned short width, unsigned short height) const {
    for (int i = 0; i < GetSizeCount(); ++i) {
        CVideoCodecSize* size = GetSize(i);
        if (size && size->GetWidth() == width && size->GetHeight() == height)
            return size;
    }
    return nullptr;
}

// Never returns null: a pair that Find knows yields its existing entry, another pair a new one put
// in the list.
CVideoCodecSize* CTvCodecOption::Add(unsigned short width, unsigned short height) {
    CVideoCodecSize* size = Find(width, height);
    if (size)
        return size;
    size = new CVideoCodecSize;
    size->SetWidth(width);
    size->SetHeight(height);
    mSizes.Add(size);
    return size;
}

CAudioCodecSampleRate* CTvCodecOption::GetSampleRate(int index) const {
    return UCodecListUtils::ItemAt<CAudioCodecSampleRate>(mSampleRates, index,
                                                          CAudioCodecSampleRate::kAudioCodecSampleRateType);
}

CAudioCodecSampleRate* CTvCodecOption::Find(ULONG rate) const {
    for (int i = 0; i < GetSampleRateCount(); ++i) {
        CAudioCodecSampleRate* entry = GetSampleRate(i);
        if (entry && entry->GetSampleRate() == rate)
            return entry;
    }
    return nullptr;
}

CAudioCodecSampleRate* CTvCodecOption::Add(ULONG rate) {
    CAudioCodecSampleRate* entry = Find(rate);
    if (entry)
        return entry;
    entry = new CAudioCodecSampleRate;
    entry->SetSampleRate(rate);
    mSampleRates.Add(entry);
    return entry;
}

void CTvCodecOption::AddAudioSetting(ULONG rate, unsigned short channels, unsigned short bits,
                                     ULONG bitrate) {
    // Add returns a found or a new entry, never null, so the chained call needs no test.
    Add(rate)->AddSetting(channels, bits, bitrate);
}

void CTvCodecOption::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kTvCodecOptionTvTag, static_cast<LONG>(mTvType));
    mSizes.Save(kTvCodecOptionSizesTag, storage);
    mSampleRates.Save(kTvCodecOptionSampleRatesTag, storage);
}

void CTvCodecOption::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Starts at 0 so the cast below reads a defined value even if Load leaves it untouched.
    LONG type = 0;
    storage.Load(kTvCodecOptionTvTag, type);
    // Written straight to the field, so ValidateTvType and SideEffectTvTypeChanged are not called
    // here.
    mTvType = static_cast<ETvType>(type);
    mSizes.Load(kTvCodecOptionSizesTag, storage);
    mSampleRates.Load(kTvCodecOptionSampleRatesTag, storage);
}
