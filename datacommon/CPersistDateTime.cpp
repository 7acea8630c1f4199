/*
 * Extends a time of day with a year, month and day, and keeps the day within the month as the
 * other two change. Setting the year or month leads through its side-effect hook back to SetDay,
 * which fits the stored day to the new month. Callers should set year and month before the day,
 * because SetDay judges the day by the month stored at that moment.
 */
#include "datacommon/CPersistDateTime.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CPersistDateTime::sMetaClass;
bool CPersistDateTime::sInitialized = CPersistDateTime::Initialize();

bool CPersistDateTime::Initialize() {
    return InitializeMetaClass<CPersistDateTime>(sMetaClass, kPersistDateTimeType);
}

CPersistDateTime::CPersistDateTime() : mYear(kDefaultYear), mMonth(1), mDay(1) {}

CPersistDateTime::CPersistDateTime(const CPersistDateTime& other)
    : CPersistTime(other), mYear(other.mYear), mMonth(other.mMonth), mDay(other.mDay) {}

CPersistDateTime& CPersistDateTime::operator=(const CPersistDateTime& other) {
    CPersistTime::operator=(other);
    mYear = other.mYear;
    mMonth = other.mMonth;
    mDay = other.mDay;
    return *this;
}

CPersistDateTime::~CPersistDateTime() {}

bool CPersistDateTime::IsInstanceOf(LONG type) const {
    return type == kPersistDateTimeType || CPersistTime::IsInstanceOf(type);
}

CPersistObject* CPersistDateTime::Clone() const { return ClonePersistObject(*this); }

unsigned char CPersistDateTime::GetMonthLength(unsigned short year, unsigned char month) {
    // For month 2, 2024 gives 29 and 2023 gives 28. The default branch also serves the regular
    // months of 31 days.
    switch (month) {
    case 2:
        return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

unsigned char CPersistDateTime::ValidateMonth(unsigned char month) {
    // An invalid month is refused rather than clamped: 0 or 13 leaves the stored month as it is.
    return month >= 1 && month <= 12 ? month : mMonth;
}

unsigned char CPersistDateTime::ValidateDay(unsigned char day) {
    if (day == 0)
        return 1;
    unsigned char length = GetMonthLength(mYear, mMonth);
    return day > length ? length : day;
}

void CPersistDateTime::SideEffectYearChanged() { SetDay(mDay); }

// From 31 January 2004, SetMonth(2) cuts the day to 29. A following SetMonth(3) leaves it at 29,
// since the earlier 31 is not remembered.
void CPersistDateTime::SideEffectMonthChanged() { SetDay(mDay); }

bool CPersistDateTime::SetYear(unsigned short year) {
    return UDataCommon::Change(*this, mYear, ValidateYear(year), kPersistDateTimeYearChanged,
                               &CPersistDateTime::SideEffectYearChanged);
}

bool CPersistDateTime::SetMonth(unsigned char month) {
    return UDataCommon::Change(*this, mMonth, ValidateMonth(month), kPersistDateTimeMonthChanged,
                               &CPersistDateTime::SideEffectMonthChanged);
}

bool CPersistDateTime::SetDay(unsigned char day) {
    return UDataCommon::Change(*this, mDay, ValidateDay(day), kPersistDateTimeDayChanged,
                               &CPersistDateTime::SideEffectDayChanged);
}

void CPersistDateTime::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistTime::SaveSelf(key, storage);
    storage.Save(kPersistDateTimeYearTag, mYear);
    storage.Save(kPersistDateTimeMonthTag, mMonth);
    storage.Save(kPersistDateTimeDayTag, mDay);
}

// The fields are filled directly, so the day is not fitted to the month while loading.
void CPersistDateTime::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistTime::LoadSelf(key, storage);
    storage.Load(kPersistDateTimeYearTag, mYear);
    storage.Load(kPersistDateTimeMonthTag, mMonth);
    storage.Load(kPersistDateTimeDayTag, mDay);
}
