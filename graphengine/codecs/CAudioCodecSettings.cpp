/*
 * Implements the three lower levels of the settings tree: a sample rate holds channel counts, a
 * channel count holds sample widths, and a sample width holds plain bit rates. AddSetting passes
 * down the levels, reusing an entry where the value exists and creating it where it does not.
 * FindBestFit passes down the same way, fixing the nearest value at one level before looking at
 * the next, and ends by turning a quality figure into a bit rate. Each level saves its own value
 * and then its list, so storing the top entry takes the subtree with it.
 */
#include "graphengine/codecs/CAudioCodecSettings.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstdlib>

namespace {

// Widened to LONGLONG before subtracting, so the gap between two ULONG values neither wraps nor
// depends on their order.
LONGLONG Distance(ULONG a, ULONG b) { return a > b ? LONGLONG(a) - b : LONGLONG(b) - a; }

// The list hands rates over as LONG. Casting back to ULONG keeps very large rates, which look
// negative as LONG, above the small ones, and comparing instead of subtracting avoids overflow.
int CompareRates(LONG a, LONG b) {
    ULONG x = static_cast<ULONG>(a), y = static_cast<ULONG>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The item of list nearest to value by valueOf; the earliest wins a tie.
template <class T, class V> T* Nearest(const CPersistList& list, LONG type, ULONG value, V valueOf) {
    T* pick = nullptr;
    LONGLONG best = 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        T* item = UCodecListUtils::ItemAt<T>(list, i, type);
        // An item that does not come back as the wanted type is passed over, so the result is null
        // when the list has no usable item.
        if (!item)
            continue;
        LONGLONG d = Distance(valueOf(*item), value);
        // The test of pick takes the first usable item whatever its distance; without it the
        // initial best of 0 could never be beaten.
        if (!pick || d < best) {
            pick = item;
            best = d;
        }
    }
    return pick;
}

} // namespace

CMetaClass CAudioCodecBitsPerSample::sMetaClass;
// As with the other pairs here, the metaclass is defined first because Initialize receives it
// during static initialisation.
bool CAudioCodecBitsPerSample::sInitialized = CAudioCodecBitsPerSample::Initialize();
CMetaClass CAudioCodecChannel::sMetaClass;
bool CAudioCodecChannel::sInitialized = CAudioCodecChannel::Initialize();
CMetaClass CAudioCodecSampleRate::sMetaClass;
bool CAudioCodecSampleRate::sInitialized = CAudioCodecSampleRate::Initialize();

bool CAudioCodecBitsPerSample::Initialize() {
    return InitializeMetaClass<CAudioCodecBitsPerSample>(sMetaClass, kAudioCodecBitsPerSampleType);
}

CAudioCodecBitsPerSample::CAudioCodecBitsPerSample() : mBitsPerSample(16) {
    // Gives the list an unsigned ordering; the copy constructor installs the same function on the
    // copied list.
    mBitrates.SetCompareFunction(CompareRates);
}

CAudioCodecBitsPerSample::CAudioCodecBitsPerSample(const CAudioCodecBitsPerSample& other)
    : CPersistObject(other), mBitsPerSample(other.mBitsPerSample), mBitrates(other.mBitrates) {
    mBitrates.SetCompareFunction(CompareRates);
}

CAudioCodecBitsPerSample& CAudioCodecBitsPerSample::operator=(const CAudioCodecBitsPerSample& other) {
    CPersistObject::operator=(other);
    mBitsPerSample = other.mBitsPerSample;
    // Self-assignment leaves the list alone, while the plain value can be copied onto itself
    // without effect.
    if (this != &other)
        mBitrates = other.mBitrates;
    return *this;
}

CAudioCodecBitsPerSample::~CAudioCodecBitsPerSample() {}

bool CAudioCodecBitsPerSample::IsInstanceOf(LONG type) const {
    return type == kAudioCodecBitsPerSampleType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CAudioCodecBitsPerSample::Clone() const { return ClonePersistObject(*this); }

bool CAudioCodecBitsPerSample::SetBitsPerSample(unsigned short bits) {
    // Change is given the result of ValidateBitsPerSample, not the raw argument, so the stored
    // width may differ from the one asked for. It also gets the change message and the side-effect
    // method that belong to this field.
    return UDataCommon::Change(*this, mBitsPerSample, ValidateBitsPerSample(bits),
                               kAudioCodecBitsPerSampleChanged,
                               &CAudioCodecBitsPerSample::SideEffectBitsPerSampleChanged);
}

void CAudioCodecBitsPerSample::Add(ULONG bitrate) {
    // A negative index means the rate is not listed yet, so adding the same rate twice keeps one
    // copy.
    if (GetBitrateIndex(bitrate) < 0)
        AddBitrate(bitrate);
}

// Treats quality as a percentage of the span between the lowest and highest rate, then returns the
// listed rate nearest to that point. Quality 0 aims at the lowest rate and 100 at the highest.
ULONG CAudioCodecBitsPerSample::FindBestFit(unsigned char quality) const {
    int count = GetBitrateCount();
    // With no rates there is nothing to choose, and GetBitrate(0) below needs at least one; 0
    // tells the caller so.
    if (count == 0)
        return 0;
    // Both ends are found by scanning, so the result does not rely on the list being in order.
    ULONG smallest = GetBitrate(0), largest = GetBitrate(0);
    for (int i = 1; i < count; ++i) {
        ULONG rate = GetBitrate(i);
        if (rate < smallest)
            smallest = rate;
        if (rate > largest)
            largest = rate;
    }
    // With 64000, 128000 and 192000 and quality 50, the span 128000 times 50 is 6400000, a
    // hundredth of that is 64000, and the target becomes 128000.
    ULONG product = (largest - smallest) * static_cast<ULONG>(quality);
    // Adding 0.5 before the cast rounds to the nearest whole number, as the cast alone drops the
    // fraction.
    ULONG target = smallest + static_cast<ULONG>(product * 0.01 + 0.5);
    ULONG pick = GetBitrate(0);
    // When pick is below target the unsigned difference wraps, and the cast to LONG turns it back
    // into a negative gap: 64000 against 128000 gives -64000, a distance of 64000.
    LONG best = std::abs(static_cast<LONG>(pick - target));
    for (int i = 1; i < count; ++i) {
        LONG d = std::abs(static_cast<LONG>(GetBitrate(i) - target));
        // Strictly nearer, so the earlier of two equally distant rates stays.
        if (d < best) {
            best = d;
            pick = GetBitrate(i);
        }
    }
    return pick;
}

ULONG CAudioCodecBitsPerSample::FindBestFitBitrate(ULONG target) const {
    int count = GetBitrateCount();
    if (count == 0)
        return 0;
    ULONG pick = GetBitrate(0);
    // Starts from the first rate and moves on a strictly smaller distance. For a target of 80000,
    // 64000 and 96000 are both 16000 away and the one listed first is returned.
    for (int i = 1; i < count; ++i)
        if (Distance(GetBitrate(i), target) < Distance(pick, target))
            pick = GetBitrate(i);
    return pick;
}

ULONG CAudioCodecBitsPerSample::FindBestFitBelow(ULONG target) const {
    int count = GetBitrateCount();
    if (count == 0)
        return 0;
    ULONG pick = GetBitrate(0);
    for (int i = 1; i < count; ++i) {
        ULONG rate = GetBitrate(i);
        // A later rate must not exceed the target and must be nearer than the current pick. With
        // 64000, 128000 and 192000 in that order, a target of 150000 gives 128000, while 32000
        // gives 64000 because no later rate qualifies and the first one stays.
        if (rate <= target && Distance(rate, target) < Distance(pick, target))
            pick = rate;
    }
    return pick;
}

void CAudioCodecBitsPerSample::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // The width and the list have separate tags, and LoadSelf reads them in the same order.
    storage.Save(kAudioCodecBitsPerSampleTag, mBitsPerSample);
    mBitrates.Save(kAudioCodecBitratesTag, storage);
}

void CAudioCodecBitsPerSample::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Storage is given the field itself, so loading does not pass through SetBitsPerSample and its
    // validation.
    storage.Load(kAudioCodecBitsPerSampleTag, mBitsPerSample);
    mBitrates.Load(kAudioCodecBitratesTag, storage);
}

bool CAudioCodecChannel::Initialize() {
    return InitializeMetaClass<CAudioCodecChannel>(sMetaClass, kAudioCodecChannelType);
}

CAudioCodecChannel::CAudioCodecChannel() : mChannel(16), mBits(true) {}

CAudioCodecChannel::CAudioCodecChannel(const CAudioCodecChannel& other)
    : CPersistObject(other), mChannel(other.mChannel), mBits(other.mBits) {}

CAudioCodecChannel& CAudioCodecChannel::operator=(const CAudioCodecChannel& other) {
    CPersistObject::operator=(other);
    mChannel = other.mChannel;
    if (this != &other)
        mBits = other.mBits;
    return *this;
}

CAudioCodecChannel::~CAudioCodecChannel() {}

bool CAudioCodecChannel::IsInstanceOf(LONG type) const {
    return type == kAudioCodecChannelType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CAudioCodecChannel::Clone() const { return ClonePersistObject(*this); }

bool CAudioCodecChannel::SetChannel(unsigned short channels) {
    // Follows the pattern of SetBitsPerSample: validate first, then let Change deal with the
    // field, its message and its side effect.
    return UDataCommon::Change(*this, mChannel, ValidateChannel(channels), kAudioCodecChannelChanged,
                               &CAudioCodecChannel::SideEffectChannelChanged);
}

CAudioCodecBitsPerSample* CAudioCodecChannel::GetBitsPerSample(int index) const {
    return UCodecListUtils::ItemAt<CAudioCodecBitsPerSample>(
        mBits, index, CAudioCodecBitsPerSample::kAudioCodecBitsPerSampleType);
}

void CAudioCodecChannel::AddBitsPerSample(CAudioCodecBitsPerSample* bits) {
    if (bits)
        UCodecListUtils::AddSorted(mBits, bits,
                                   [](const CAudioCodecBitsPerSample& a, const CAudioCodecBitsPerSample& b) {
                                       // Ascending by width, which puts 16 before 24.
                                       return a.GetBitsPerSample() < b.GetBitsPerSample();
                                   });
}

CAudioCodecBitsPerSample* CAudioCodecChannel::Find(unsigned short bits) const {
    for (int i = 0; i < GetBitsPerSampleCount(); ++i) {
        CAudioCodecBitsPerSample* entry = GetBitsPerSample(i);
        // Compares the stored width exactly; a null entry is stepped over.
        if (entry && entry->GetBitsPerSample() == bits)
            return entry;
    }
    return nullptr;
}

CAudioCodecBitsPerSample* CAudioCodecChannel::Add(unsigned short bits) {
    CAudioCodecBitsPerSample* entry = Find(bits);
    if (entry)
        return entry;
    entry = new CAudioCodecBitsPerSample;
    // The width is set before the insert, because a new entry holds 16 and would be placed by
    // that.
    entry->SetBitsPerSample(bits);
    AddBitsPerSample(entry);
    return entry;
}

// The inner Add skips a bit rate that is already listed, so repeating a setting leaves the tree
// unchanged.
void CAudioCodecChannel::AddSetting(unsigned short bits, ULONG bitrate) { Add(bits)->Add(bitrate); }

CAudioCodecBitsPerSample* CAudioCodecChannel::FindBestFit(unsigned short& bits) const {
    // The request is passed by value and widened to ULONG, so one template serves widths and
    // channel counts alike. A request for 20 bits lies 4 from both 16 and 24, and the earlier
    // entry wins.
    CAudioCodecBitsPerSample* pick = Nearest<CAudioCodecBitsPerSample>(
        mBits, CAudioCodecBitsPerSample::kAudioCodecBitsPerSampleType, bits,
        [](const CAudioCodecBitsPerSample& e) { return static_cast<ULONG>(e.GetBitsPerSample()); });
    // Tells the caller which width was really chosen; with no entry the requested width is left in
    // place.
    if (pick)
        bits = pick->GetBitsPerSample();
    return pick;
}

CAudioCodecBitsPerSample* CAudioCodecChannel::FindBestFit(unsigned short& bits, ULONG& bitrate,
                                                          unsigned char quality) const {
    CAudioCodecBitsPerSample* pick = FindBestFit(bits);
    // A width that has no bit rates still counts as found, and bitrate then becomes 0. If no width
    // is found, bitrate keeps the caller's value.
    if (pick)
        bitrate = pick->FindBestFit(quality);
    return pick;
}

void CAudioCodecChannel::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kAudioCodecChannelTag, mChannel);
    // Saving the list here is what carries the widths and their bit rates along with the channel
    // count.
    mBits.Save(kAudioCodecBitsPerSampleListTag, storage);
}

void CAudioCodecChannel::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kAudioCodecChannelTag, mChannel);
    mBits.Load(kAudioCodecBitsPerSampleListTag, storage);
}

bool CAudioCodecSampleRate::Initialize() {
    return InitializeMetaClass<CAudioCodecSampleRate>(sMetaClass, kAudioCodecSampleRateType);
}

CAudioCodecSampleRate::CAudioCodecSampleRate() : mSampleRate(48000), mChannels(true) {}

CAudioCodecSampleRate::CAudioCodecSampleRate(const CAudioCodecSampleRate& other)
    : CPersistObject(other), mSampleRate(other.mSampleRate), mChannels(other.mChannels) {}

CAudioCodecSampleRate& CAudioCodecSampleRate::operator=(const CAudioCodecSampleRate& other) {
    CPersistObject::operator=(other);
    mSampleRate = other.mSampleRate;
    if (this != &other)
        mChannels = other.mChannels;
    return *this;
}

CAudioCodecSampleRate::~CAudioCodecSampleRate() {}

bool CAudioCodecSampleRate::IsInstanceOf(LONG type) const {
    return type == kAudioCodecSampleRateType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CAudioCodecSampleRate::Clone() const { return ClonePersistObject(*this); }

bool CAudioCodecSampleRate::SetSampleRate(ULONG rate) {
    // The rate is validated before Change sees it, as at the two levels below.
    return UDataCommon::Change(*this, mSampleRate, ValidateSampleRate(rate), kAudioCodecSampleRateChanged,
                               &CAudioCodecSampleRate::SideEffectSampleRateChanged);
}

CAudioCodecChannel* CAudioCodecSampleRate::GetChannel(int index) const {
    return UCodecListUtils::ItemAt<CAudioCodecChannel>(mChannels, index,
                                                       CAudioCodecChannel::kAudioCodecChannelType);
}

void CAudioCodecSampleRate::AddChannel(CAudioCodecChannel* channel) {
    if (channel)
        UCodecListUtils::AddSorted(mChannels, channel,
                                   [](const CAudioCodecChannel& a, const CAudioCodecChannel& b) {
                                       // Ascending by channel count, so mono comes before stereo.
                                       return a.GetChannel() < b.GetChannel();
                                   });
}

CAudioCodecChannel* CAudioCodecSampleRate::Find(unsigned short channels) const {
    for (int i = 0; i < GetChannelCount(); ++i) {
        CAudioCodecChannel* entry = GetChannel(i);
        if (entry && entry->GetChannel() == channels)
            return entry;
    }
    return nullptr;
}

CAudioCodecChannel* CAudioCodecSampleRate::Add(unsigned short channels) {
    CAudioCodecChannel* entry = Find(channels);
    if (entry)
        return entry;
    entry = new CAudioCodecChannel;
    // Needed before AddChannel, which sorts by the count; afterwards the entry would sit where its
    // default value put it.
    entry->SetChannel(channels);
    AddChannel(entry);
    return entry;
}

void CAudioCodecSampleRate::AddSetting(unsigned short channels, unsigned short bits, ULONG bitrate) {
    // Adding 2 channels, 16 bits and 128000 finds or creates the entry for 2, then the one for 16
    // beneath it, then lists 128000 there.
    Add(channels)->AddSetting(bits, bitrate);
}

CAudioCodecChannel* CAudioCodecSampleRate::FindBestFit(unsigned short& channels) const {
    // With entries for 1 and 2 channels, a request for 6 gives distances 5 and 4 and picks 2.
    CAudioCodecChannel* pick = Nearest<CAudioCodecChannel>(
        mChannels, CAudioCodecChannel::kAudioCodecChannelType, channels,
        [](const CAudioCodecChannel& e) { return static_cast<ULONG>(e.GetChannel()); });
    if (pick)
        channels = pick->GetChannel();
    return pick;
}

CAudioCodecChannel* CAudioCodecSampleRate::FindBestFit(unsigned short& channels, unsigned short& bits,
                                                       ULONG& bitrate, unsigned char quality) const {
    // The channel count is settled first and has priority over width and bit rate. When there is
    // no channel entry, all three of the caller's values stay as they were.
    CAudioCodecChannel* pick = FindBestFit(channels);
    if (pick)
        pick->FindBestFit(bits, bitrate, quality);
    return pick;
}

void CAudioCodecSampleRate::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kAudioCodecSampleRateTag, mSampleRate);
    // The rate is written before its channels, and LoadSelf mirrors both the tags and the order.
    mChannels.Save(kAudioCodecChannelsTag, storage);
}

void CAudioCodecSampleRate::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kAudioCodecSampleRateTag, mSampleRate);
    mChannels.Load(kAudioCodecChannelsTag, storage);
}
