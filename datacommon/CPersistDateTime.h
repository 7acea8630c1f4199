#pragma once

#include "datacommon/CPersistTime.h"

// A date with a time of day; new ones are 1 January 2004, 00:00:00.
class CPersistDateTime : public CPersistTime {
public:
    enum : LONG {
        kPersistDateTimeType = 'pdtm',
        kPersistDateTimeYearChanged = 'pdtn',
        kPersistDateTimeMonthChanged = 'pdto',
        kPersistDateTimeDayChanged = kPersistDateTimeMonthChanged // the day has no code of its own
    };
    enum : unsigned short { kDefaultYear = 2004 };
    static constexpr const char* kPersistDateTimeYearTag = "year";
    static constexpr const char* kPersistDateTimeMonthTag = "month";
    static constexpr const char* kPersistDateTimeDayTag = "day";

    CPersistDateTime();
    CPersistDateTime(const CPersistDateTime& other);
    CPersistDateTime& operator=(const CPersistDateTime& other);
    ~CPersistDateTime() override;

    LONG GetObjectType() const override { return kPersistDateTimeType; }
    bool IsInstanceOf(LONG type) const override;
    // Resets neither the date nor the time of day.
    void Clean() override {}
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual unsigned short ValidateYear(unsigned short year) { return year; }
    // Both re-apply the stored day, pulling it back into the new month.
    virtual void SideEffectYearChanged();
    virtual unsigned char ValidateMonth(unsigned char month);
    virtual void SideEffectMonthChanged();
    // 0 becomes 1, a day beyond the month its last day.
    virtual unsigned char ValidateDay(unsigned char day);
    virtual void SideEffectDayChanged() {}

    bool SetYear(unsigned short year);
    bool SetMonth(unsigned char month);
    bool SetDay(unsigned char day);
    unsigned short GetYear() const { return mYear; }
    unsigned char GetMonth() const { return mMonth; }
    unsigned char GetDay() const { return mDay; }

    // February has 29 days in every year divisible by 4; a month outside 1 to
    // 12 (only a damaged file holds one) counts 31.
    static unsigned char GetMonthLength(unsigned short year, unsigned char month);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mYear;
    unsigned char mMonth;
    unsigned char mDay;
};
