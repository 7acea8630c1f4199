/*
 * Keeps an hour, a minute and a second as plain fields with one path for edits. A setter asks its
 * validator for the value to use, and UDataCommon::Change then stores it, notifies listeners and
 * runs the side effect, but only if that value differs from the field. Saving and loading let the
 * base class go first, then use one key per field. Copying, cleaning and loading write the fields
 * directly, so they skip the setters' notifications and side effects.
 */
#include "datacommon/CPersistTime.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Must stay above sInitialized: statics of one file are initialized in the order of their
// definitions, and Initialize hands sMetaClass to the registration.
CMetaClass CPersistTime::sMetaClass;
bool CPersistTime::sInitialized = CPersistTime::Initialize();

bool CPersistTime::Initialize() { return InitializeMetaClass<CPersistTime>(sMetaClass, kPersistTimeType); }

CPersistTime::CPersistTime() : mHour(0), mMinute(0), mSecond(0) {}

CPersistTime::CPersistTime(const CPersistTime& other)
    : CPersistObject(other), mHour(other.mHour), mMinute(other.mMinute), mSecond(other.mSecond) {}

CPersistTime& CPersistTime::operator=(const CPersistTime& other) {
    CPersistObject::operator=(other);
    mHour = other.mHour;
    mMinute = other.mMinute;
    mSecond = other.mSecond;
    return *this;
}

CPersistTime::~CPersistTime() {}

bool CPersistTime::IsInstanceOf(LONG type) const {
    return type == kPersistTimeType || CPersistObject::IsInstanceOf(type);
}

void CPersistTime::Clean() {
    mHour = 0;
    mMinute = 0;
    mSecond = 0;
}

CPersistObject* CPersistTime::Clone() const { return ClonePersistObject(*this); }

// 23 passes. 24 gives back the stored hour, so Change finds no difference and SetHour(24) returns
// false without a notification.
unsigned short CPersistTime::ValidateHour(unsigned short hour) { return hour < 24 ? hour : mHour; }

unsigned char CPersistTime::ValidateMinute(unsigned char minute) { return minute < 60 ? minute : mMinute; }

unsigned char CPersistTime::ValidateSecond(unsigned char second) { return second < 60 ? second : mSecond; }

bool CPersistTime::SetHour(unsigned short hour) {
    return UDataCommon::Change(*this, mHour, ValidateHour(hour), kPersistTimeHourChanged,
                               &CPersistTime::SideEffectHourChanged);
}

bool CPersistTime::SetMinute(unsigned char minute) {
    return UDataCommon::Change(*this, mMinute, ValidateMinute(minute), kPersistTimeMinuteChanged,
                               &CPersistTime::SideEffectMinuteChanged);
}

bool CPersistTime::SetSecond(unsigned char second) {
    return UDataCommon::Change(*this, mSecond, ValidateSecond(second), kPersistTimeSecondChanged,
                               &CPersistTime::SideEffectSecondChanged);
}

void CPersistTime::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kPersistTimeHourTag, mHour);
    storage.Save(kPersistTimeMinuteTag, mMinute);
    storage.Save(kPersistTimeSecondTag, mSecond);
}

void CPersistTime::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kPersistTimeHourTag, mHour);
    storage.Load(kPersistTimeMinuteTag, mMinute);
    storage.Load(kPersistTimeSecondTag, mSecond);
}
