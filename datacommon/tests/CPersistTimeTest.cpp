/*
 * Checks times of day, dates and durations: which field values are accepted, which codes a change
 * sends, and how the values are stored and copied. The date and the duration are also instances of
 * the time type, so its field setters are exercised through a shared base reference. Out-of-range
 * hours, minutes, seconds and months are refused, whereas a day is clamped to the length of its
 * month. Loading bypasses these checks and sends one notice instead of one per field.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CPersistDateTime.h"
#include "datacommon/CPersistDuration.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>

namespace {

enum EField { kHour, kMinute, kSecond };

// Lets a table choose the setter by value. The casts narrow the int, so a minute or second in a
// table must stay within 0 to 255 or it would wrap before the setter sees it.
bool Set(CPersistTime& time, EField field, int value) {
    switch (field) {
    case kHour:
        return time.SetHour(static_cast<unsigned short>(value));
    case kMinute:
        return time.SetMinute(static_cast<unsigned char>(value));
    default:
        return time.SetSecond(static_cast<unsigned char>(value));
    }
}

int Get(const CPersistTime& time, EField field) {
    return field == kHour ? time.GetHour() : field == kMinute ? time.GetMinute() : time.GetSecond();
}

// Year and month are set before the day, because the day is clamped against the month and year
// held at that moment.
CPersistDateTime Date(unsigned short year, unsigned char month, unsigned char day) {
    CPersistDateTime date;
    date.SetYear(year);
    date.SetMonth(month);
    date.SetDay(day);
    return date;
}

} // namespace

TEST(CPersistTime, FieldsStayInRangeAndAnnounceTheirCodes) {
    // Each refused row expects 5, the value put in beforehand, and code 0 stands for no notice at
    // all. Hours announce 'ptin', minutes and seconds share 'ptio'.
    const struct {
        bool duration;
        EField field;
        int value;
        bool changed;
        int stored;
        LONG code;
    } cases[] = {
        {false, kHour, 23, true, 23, 'ptin'},   {false, kHour, 24, false, 5, 0},
        {true, kHour, 30, true, 30, 'ptin'},    {false, kMinute, 59, true, 59, 'ptio'},
        {false, kMinute, 60, false, 5, 0},      {true, kMinute, 60, false, 5, 0},
        {false, kSecond, 59, true, 59, 'ptio'}, {false, kSecond, 60, false, 5, 0},
        {false, kSecond, 5, false, 5, 0},
    };
    for (const auto& c : cases) {
        CPersistTime time;
        CPersistDuration duration;
        // Both objects are driven through the base reference, so the duration's wider hour range
        // must hold there too: 30 is taken by a duration, while 24 is refused by a plain time.
        CPersistTime& t = c.duration ? duration : time;
        // Done before the recorder is attached, so this first change is not counted. It also makes
        // the last row, which sets 5 again, a call without a change.
        Set(t, c.field, 5);
        CodeRecorder recorder(t);
        EXPECT_EQ(c.changed, Set(t, c.field, c.value)) << c.field << " " << c.value;
        EXPECT_EQ(c.stored, Get(t, c.field)) << c.field << " " << c.value;
        EXPECT_EQ(c.changed ? std::vector<LONG>({c.code}) : std::vector<LONG>(), recorder.codes);
    }
}

TEST(CPersistDateTime, DaysAreClampedToTheMonth) {
    // Days too large drop to the last day of the month, as 31 April becomes 30 and 29 February
    // 2005 becomes 28. A day of 0 rises to 1.
    const struct {
        unsigned short year;
        unsigned char month, day, stored;
    } cases[] = {{2004, 4, 31, 30}, {2005, 2, 29, 28},  {2004, 2, 29, 29}, {1900, 2, 29, 29},
                 {2004, 1, 0, 1},   {2004, 12, 31, 31}, {2004, 11, 31, 30}};
    for (const auto& c : cases) {
        CPersistDateTime date;
        date.SetYear(c.year);
        date.SetMonth(c.month);
        date.SetDay(c.day);
        EXPECT_EQ(c.stored, date.GetDay()) << c.year << "-" << int(c.month) << "-" << int(c.day);
    }
}

TEST(CPersistDateTime, MonthAndYearChangesPullTheDayBack) {
    CPersistDateTime date;
    EXPECT_EQ(2004, date.GetYear());
    EXPECT_EQ(1, date.GetMonth());
    EXPECT_EQ(1, date.GetDay());
    date = Date(2004, 3, 31);
    {
        CodeRecorder recorder(date);
        // April has 30 days, so the 31st is pulled back as part of the month change and sends a
        // second 'pdto'.
        EXPECT_TRUE(date.SetMonth(4));
        EXPECT_EQ(30, date.GetDay());
        EXPECT_EQ(std::vector<LONG>({'pdto', 'pdto'}), recorder.codes) << "month, then day";
        // Months outside 1 to 12 are refused, not clamped as days are, and the month stays 4.
        EXPECT_FALSE(date.SetMonth(13));
        EXPECT_FALSE(date.SetMonth(0));
        EXPECT_EQ(4, date.GetMonth());
    }
    date = Date(2004, 2, 29);
    CodeRecorder recorder(date);
    EXPECT_TRUE(date.SetYear(2005));
    EXPECT_EQ(28, date.GetDay());
    EXPECT_TRUE(date.SetMonth(3));
    EXPECT_TRUE(date.SetDay(31));
    // The year sends 'pdtn' and pulls the 29th back to the 28th with a 'pdto'. March then sends
    // just one 'pdto', since 28 fits, and the day 31 sends the last.
    EXPECT_EQ(std::vector<LONG>({'pdtn', 'pdto', 'pdto', 'pdto'}), recorder.codes);
    EXPECT_EQ(2005, date.GetYear());
    EXPECT_EQ(3, date.GetMonth());
    EXPECT_EQ(31, date.GetDay());
}

TEST(CPersistDateTime, SavesItsTimeThenItsDateAndLoadsThemBack) {
    CPersistDateTime date = Date(2006, 7, 14);
    date.SetHour(21);
    date.SetMinute(5);
    date.SetSecond(9);
    KeyedTestStorage storage;
    date.Save("root", storage);
    // The date fields follow the time fields on the same level, with no nested key, so the whole
    // order of the log is part of the stored form.
    EXPECT_EQ(
        std::vector<std::string>({"enter root", "ulong obj id=" + std::to_string(date.GetObjectId()),
                                  "ulong obj ver=2500", "ushort hour=21", "uchar minute=5", "uchar second=9",
                                  "ushort year=2006", "uchar month=7", "uchar day=14", "leave"}),
        storage.log);

    TestTempFolder folder;
    for (int how = 0; how < 2; ++how) {
        CPersistDateTime loaded;
        CodeRecorder recorder(loaded);
        if (how == 0)
            StreamRoundTrip(date, loaded);
        else
            XmlRoundTrip(date, loaded, folder);
        EXPECT_EQ(21, loaded.GetHour());
        EXPECT_EQ(5, loaded.GetMinute());
        EXPECT_EQ(9, loaded.GetSecond());
        EXPECT_EQ(2006, loaded.GetYear());
        EXPECT_EQ(7, loaded.GetMonth());
        EXPECT_EQ(14, loaded.GetDay());
        // The recorder was attached before the load, so a load that went through the setters would
        // add their codes to this one.
        EXPECT_EQ(std::vector<LONG>({1}), recorder.codes);
    }
}

TEST(CPersistDateTime, CleanResetsOnlyAPlainTime) {
    CPersistTime time;
    time.SetHour(3);
    time.Clean();
    EXPECT_EQ(0, time.GetHour());
    CPersistDateTime date = Date(2008, 5, 6);
    date.SetHour(3);
    date.Clean();
    // On a date, Clean leaves the hour and the year as they were, unlike on the plain time above.
    EXPECT_EQ(3, date.GetHour());
    EXPECT_EQ(2008, date.GetYear());
}

TEST(CPersistDateTime, AStoredMonthOutOfRangeLoadsAsStoredAndDaysStillWork) {
    KeyedTestStorage storage;
    storage.values["root/year"] = "2004";
    storage.values["root/month"] = "13";
    storage.values["root/day"] = "40";
    CPersistDateTime date;
    date.Load("root", storage);
    // Loading takes 13 and 40 as stored, without the setters' range checks.
    EXPECT_EQ(13, date.GetMonth());
    EXPECT_EQ(40, date.GetDay());
    // Setting the same 40 still reports a change, because the setter clamps it first: with month
    // 13 the limit is 31, which differs from the stored 40.
    EXPECT_TRUE(date.SetDay(40));
    EXPECT_EQ(31, date.GetDay());
}

TEST(CPersistDateTime, TypesAndCopies) {
    CPersistTime time;
    CPersistDateTime date = Date(2010, 10, 10);
    CPersistDuration duration;
    // Forty hours lie beyond a plain time's range, so the clone must keep the duration's own type
    // and value.
    duration.SetHour(40);
    EXPECT_EQ('ptim', time.GetObjectType());
    EXPECT_EQ('pdtm', date.GetObjectType());
    EXPECT_EQ('pdur', duration.GetObjectType());
    EXPECT_TRUE(date.IsInstanceOf('ptim'));
    EXPECT_TRUE(duration.IsInstanceOf('ptim'));
    EXPECT_FALSE(duration.IsInstanceOf('pdtm'));
    EXPECT_FALSE(time.IsInstanceOf('pdtm'));
    std::unique_ptr<CPersistObject> dateClone(date.Clone());
    std::unique_ptr<CPersistObject> durationClone(duration.Clone());
    EXPECT_EQ(10, static_cast<CPersistDateTime*>(dateClone.get())->GetDay());
    EXPECT_EQ(40, static_cast<CPersistDuration*>(durationClone.get())->GetHour());
    EXPECT_EQ('pdur', durationClone->GetObjectType());
}
