/*
 * Holds the top level of an audio encoder's settings tree: a list of sample rates, each leading
 * down to channels, sample widths and bit rates. AddSetting builds one path through the tree and
 * creates the levels that are absent. FindBestFit goes the other way, choosing the nearest sample
 * rate and letting that entry settle the deeper values. The encoder control is set to constant bit
 * rate on construction and again after a load that leaves it at none.
 */
#include "graphengine/codecs/CAudioCodecInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "graphengine/codecs/UCodecListUtils.h"

CMetaClass CAudioCodecInfo::sMetaClass;
bool CAudioCodecInfo::sInitialized = CAudioCodecInfo::Initialize();

bool CAudioCodecInfo::Initialize() {
    return InitializeMetaClass<CAudioCodecInfo>(sMetaClass, kAudioCodecInfoType);
}

CAudioCodecInfo::CAudioCodecInfo() : mSampleRates(true) { SetEncoderControlDefault(kEncoderConstantBitrate); }

CAudioCodecInfo::CAudioCodecInfo(const CAudioCodecInfo& other)
    : CCodecInfo(other), mSampleRates(other.mSampleRates) {}

CAudioCodecInfo& CAudioCodecInfo::operator=(const CAudioCodecInfo& other) {
    CCodecInfo::operator=(other);
    if (this != &other)
        mSampleRates = other.mSampleRates;
    return *this;
}

CAudioCodecInfo::~CAudioCodecInfo() {}

bool CAudioCodecInfo::IsInstanceOf(LONG type) const {
    return type == kAudioCodecInfoType || CCodecInfo::IsInstanceOf(type);
}

CPersistObject* CAudioCodecInfo::Clone() const { return ClonePersistObject(*this); }

CAudioCodecSampleRate* CAudioCodecInfo::GetSampleRate(int index) const {
    return UCodecListUtils::ItemAt<CAudioCodecSampleRate>(mSampleRates, index,
                                                          CAudioCodecSampleRate::kAudioCodecSampleRateType);
}

void CAudioCodecInfo::AddSampleRate(CAudioCodecSampleRate* rate) {
    if (rate)
        UCodecListUtils::AddSorted(mSampleRates, rate,
                                   [](const CAudioCodecSampleRate& a, const CAudioCodecSampleRate& b) {
                                       // Ascending by rate, so 44100 goes before 48000.
                                       return a.GetSampleRate() < b.GetSampleRate();
                                   });
}

CAudioCodecSampleRate* CAudioCodecInfo::Find(ULONG rate) const {
    for (int i = 0; i < GetSampleRateCount(); ++i) {
        CAudioCodecSampleRate* entry = GetSampleRate(i);
        // Exact match; FindBestFit is the one that accepts a near rate.
        if (entry && entry->GetSampleRate() == rate)
            return entry;
    }
    return nullptr;
}

CAudioCodecSampleRate* CAudioCodecInfo::Add(ULONG rate) {
    CAudioCodecSampleRate* entry = Find(rate);
    if (entry)
        return entry;
    entry = new CAudioCodecSampleRate;
    // Set the rate before AddSampleRate: a new entry starts at 48000 and would otherwise be sorted
    // by that value.
    entry->SetSampleRate(rate);
    AddSampleRate(entry);
    return entry;
}

void CAudioCodecInfo::AddSetting(ULONG rate, unsigned short channels, unsigned short bits, ULONG bitrate) {
    // Add returns either the found entry or a new one, so the result is used without a null test.
    // A second call with 48000 reuses the 48000 entry and extends its subtree.
    Add(rate)->AddSetting(channels, bits, bitrate);
}

CAudioCodecSampleRate* CAudioCodecInfo::FindBestFit(ULONG& rate) const {
    CAudioCodecSampleRate* pick = nullptr;
    ULONGLONG best = 0;
    for (int i = 0; i < GetSampleRateCount(); ++i) {
        CAudioCodecSampleRate* entry = GetSampleRate(i);
        if (!entry)
            continue;
        ULONG value = entry->GetSampleRate();
        // The smaller value is taken from the larger because both are unsigned and a negative
        // result would wrap.
        ULONGLONG d = value > rate ? value - rate : rate - value;
        // With 44100 and 48000 listed, a request for 46000 gives distances 1900 and 2000 and picks
        // 44100. The strict comparison keeps the earlier entry on a tie.
        if (!pick || d < best) {
            pick = entry;
            best = d;
        }
    }
    // The caller's rate is replaced after the loop, since every distance must be measured from the
    // requested value. With no entries it stays as it was.
    if (pick)
        rate = pick->GetSampleRate();
    return pick;
}

CAudioCodecSampleRate* CAudioCodecInfo::FindBestFit(ULONG& rate, unsigned short& channels,
                                                    unsigned short& bits, ULONG& bitrate,
                                                    unsigned char quality) const {
    // Once the rate is fixed, the search stays in that entry's subtree, even if another rate would
    // suit the channels or width better.
    CAudioCodecSampleRate* pick = FindBestFit(rate);
    if (pick)
        pick->FindBestFit(channels, bits, bitrate, quality);
    return pick;
}

void CAudioCodecInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CCodecInfo::SaveSelf(key, storage);
    mSampleRates.Save(kAudioCodecInfoSampleRatesTag, storage);
}

void CAudioCodecInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CCodecInfo::LoadSelf(key, storage);
    mSampleRates.Load(kAudioCodecInfoSampleRatesTag, storage);
    // Has to follow the base load, which would otherwise be able to replace the default set here.
    if (GetEncoderControl() == kEncoderNone)
        SetEncoderControlDefault(kEncoderConstantBitrate);
}
