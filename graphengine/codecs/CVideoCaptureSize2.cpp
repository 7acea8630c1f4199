/*
 * Implements the two lower levels of a capture description: a frame size with its rates, and a
 * rate with its colours. AddSetting on a size finds or creates the rate, then hands it the colour,
 * which is appended only if new. New rates go in at their sorted place through AddFrameRate and
 * are looked up by exact value. Both classes save their base part first, then their own numbers,
 * then their list, and load in the same order.
 */
#include "graphengine/codecs/CVideoCaptureSize2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/codecs/UCodecListUtils.h"

CMetaClass CVideoCaptureFrameRate2::sMetaClass;
// Each meta class is defined before the flag whose initialiser uses it; swapping a pair could run
// Initialize on an object not yet constructed.
bool CVideoCaptureFrameRate2::sInitialized = CVideoCaptureFrameRate2::Initialize();
CMetaClass CVideoCaptureSize2::sMetaClass;
bool CVideoCaptureSize2::sInitialized = CVideoCaptureSize2::Initialize();

bool CVideoCaptureFrameRate2::Initialize() {
    return InitializeMetaClass<CVideoCaptureFrameRate2>(sMetaClass, kVideoCaptureFrameRateType);
}

CVideoCaptureFrameRate2::CVideoCaptureFrameRate2() : mFrameRate(0) {}

CVideoCaptureFrameRate2::CVideoCaptureFrameRate2(const CVideoCaptureFrameRate2& other)
    : CPersistObject(other), mFrameRate(other.mFrameRate), mColors(other.mColors) {}

CVideoCaptureFrameRate2& CVideoCaptureFrameRate2::operator=(const CVideoCaptureFrameRate2& other) {
    CPersistObject::operator=(other);
    mFrameRate = other.mFrameRate;
    // The colour list is skipped when an object is assigned to itself.
    if (this != &other)
        mColors = other.mColors;
    return *this;
}

CVideoCaptureFrameRate2::~CVideoCaptureFrameRate2() {}

bool CVideoCaptureFrameRate2::IsInstanceOf(LONG type) const {
    return type == kVideoCaptureFrameRateType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CVideoCaptureFrameRate2::Clone() const { return ClonePersistObject(*this); }

// ValidateFrameRate still sees the old mFrameRate and returns it for a rate of 0 or below, so
// Change then gets the value already held.
bool CVideoCaptureFrameRate2::SetFrameRate(double rate) {
    return UDataCommon::Change(*this, mFrameRate, ValidateFrameRate(rate), kVideoCaptureFrameRateChanged,
                               &CVideoCaptureFrameRate2::SideEffectFrameRateChanged);
}

void CVideoCaptureFrameRate2::Add(LONG color) {
    // A negative index means the colour is not listed yet.
    if (mColors.GetIndex(color) < 0)
        mColors.Add(color);
}

void CVideoCaptureFrameRate2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kVideoCaptureFrameRateTag, mFrameRate);
    mColors.Save(kVideoCaptureColorsTag, storage);
}

void CVideoCaptureFrameRate2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Bypasses ValidateFrameRate, so a stored rate is taken as it is.
    storage.Load(kVideoCaptureFrameRateTag, mFrameRate);
    mColors.Load(kVideoCaptureColorsTag, storage);
}

bool CVideoCaptureSize2::Initialize() {
    return InitializeMetaClass<CVideoCaptureSize2>(sMetaClass, kVideoCaptureSizeType);
}

CVideoCaptureSize2::CVideoCaptureSize2() : mWidth(0), mHeight(0), mFrameRates(true) {}

CVideoCaptureSize2::CVideoCaptureSize2(const CVideoCaptureSize2& other)
    : CPersistObject(other), mWidth(other.mWidth), mHeight(other.mHeight), mFrameRates(other.mFrameRates) {}

CVideoCaptureSize2& CVideoCaptureSize2::operator=(const CVideoCaptureSize2& other) {
    CPersistObject::operator=(other);
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    if (this != &other)
        mFrameRates = other.mFrameRates;
    return *this;
}

CVideoCaptureSize2::~CVideoCaptureSize2() {}

bool CVideoCaptureSize2::IsInstanceOf(LONG type) const {
    return type == kVideoCaptureSizeType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CVideoCaptureSize2::Clone() const { return ClonePersistObject(*this); }

// The default ValidateWidth accepts every width, 0 included; SetHeight works alike.
bool CVideoCaptureSize2::SetWidth(unsigned short width) {
    return UDataCommon::Change(*this, mWidth, ValidateWidth(width), kVideoCaptureSizeWidthChanged,
                               &CVideoCaptureSize2::SideEffectWidthChanged);
}

bool CVideoCaptureSize2::SetHeight(unsigned short height) {
    return UDataCommon::Change(*this, mHeight, ValidateHeight(height), kVideoCaptureSizeHeightChanged,
                               &CVideoCaptureSize2::SideEffectHeightChanged);
}

// Can yield null, which is why Find tests each entry before reading it.
CVideoCaptureFrameRate2* CVideoCaptureSize2::GetFrameRate(int index) const {
    return UCodecListUtils::ItemAt<CVideoCaptureFrameRate2>(
        mFrameRates, index, CVideoCaptureFrameRate2::kVideoCaptureFrameRateType);
}

// Ignores null. It does not call Find for an equal rate; Add does that before coming here.
void CVideoCaptureSize2::AddFrameRate(CVideoCaptureFrameRate2* rate) {
    if (rate)
        UCodecListUtils::AddSorted(mFrameRates, rate,
                                   [](const CVideoCaptureFrameRate2& a, const CVideoCaptureFrameRate2& b) {
                                       // Ascending: 25 goes between 15 and 30.
                                       return a.GetFrameRate() < b.GetFrameRate();
                                   });
}

CVideoCaptureFrameRate2* CVideoCaptureSize2::Find(double rate) const {
    for (int i = 0; i < GetFrameRateCount(); ++i) {
        CVideoCaptureFrameRate2* entry = GetFrameRate(i);
        // Exact comparison without tolerance: 29.97 does not find an entry of 30000.0 / 1001,
        // which is about 29.97003.
        if (entry && entry->GetFrameRate() == rate)
            return entry;
    }
    return nullptr;
}

CVideoCaptureFrameRate2* CVideoCaptureSize2::Add(double rate) {
    CVideoCaptureFrameRate2* entry = Find(rate);
    if (entry)
        return entry;
    entry = new CVideoCaptureFrameRate2;
    // Set before insertion, because AddFrameRate sorts by it; a new entry still holds 0 and would
    // land ahead of the positive rates.
    entry->SetFrameRate(rate);
    AddFrameRate(entry);
    return entry;
}

// Add(rate) is never null, so the colour can be passed on at once. Called with 30 and two
// different colours in turn, it leaves one rate entry listing both.
void CVideoCaptureSize2::AddSetting(double rate, LONG color) { Add(rate)->Add(color); }

void CVideoCaptureSize2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kVideoCaptureSizeWidthTag, mWidth);
    storage.Save(kVideoCaptureSizeHeightTag, mHeight);
    mFrameRates.Save(kVideoCaptureFrameRatesTag, storage);
}

void CVideoCaptureSize2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kVideoCaptureSizeWidthTag, mWidth);
    storage.Load(kVideoCaptureSizeHeightTag, mHeight);
    // The list reads its own entries; AddFrameRate is not called, so nothing here sorts them
    // again.
    mFrameRates.Load(kVideoCaptureFrameRatesTag, storage);
}
