/*
 * Checks a scheduler made of two flags and two moments, start and stop. Listeners of the scheduler
 * hear its flags, while a change to a moment is heard by listeners of that moment. The sample uses
 * different values for the start and stop sides, so a swap in saving, loading or copying shows up.
 * The helpers set and compare moments down to the hour.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CScheduler.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>

namespace {

// The day comes after year and month because it is clamped to the month held when it is set.
void SetMoment(CPersistDateTime& moment, unsigned short year, unsigned char month, unsigned char day,
               unsigned short hour) {
    moment.SetYear(year);
    moment.SetMonth(month);
    moment.SetDay(day);
    moment.SetHour(hour);
}

void ExpectMoment(CPersistDateTime& moment, unsigned short year, unsigned char month, unsigned char day,
                  unsigned short hour) {
    EXPECT_EQ(year, moment.GetYear());
    EXPECT_EQ(month, moment.GetMonth());
    EXPECT_EQ(day, moment.GetDay());
    EXPECT_EQ(hour, moment.GetHour());
}

// Only the stop flag is on and the hours are 20 and 22, so neither the flags nor the moments can
// be exchanged unnoticed.
CScheduler Sample() {
    CScheduler scheduler;
    scheduler.SetStopOn(true);
    SetMoment(scheduler.GetStartTime(), 2007, 3, 4, 20);
    SetMoment(scheduler.GetStopTime(), 2007, 3, 4, 22);
    return scheduler;
}

} // namespace

TEST(CScheduler, ListenersHearOnlyTheFlags) {
    CScheduler scheduler;
    EXPECT_FALSE(scheduler.GetStartOn());
    EXPECT_FALSE(scheduler.GetStopOn());
    ExpectMoment(scheduler.GetStartTime(), 2004, 1, 1, 0);
    ExpectMoment(scheduler.GetStopTime(), 2004, 1, 1, 0);
    CodeRecorder recorder(scheduler);
    CodeRecorder momentRecorder(scheduler.GetStopTime());
    EXPECT_TRUE(scheduler.SetStartOn(true));
    EXPECT_FALSE(scheduler.SetStartOn(true));
    EXPECT_TRUE(scheduler.SetStopOn(true));
    EXPECT_TRUE(scheduler.GetStopTime().SetHour(8));
    // Two codes from three flag calls, as the repeated start adds none; the new stop hour reaches
    // only the moment's own recorder.
    EXPECT_EQ(std::vector<LONG>({'scdm', 'scdn'}), recorder.codes);
    EXPECT_EQ(std::vector<LONG>({'ptin'}), momentRecorder.codes);
}

TEST(CScheduler, StoresItsFlagsAndMomentsUnderTheirKeys) {
    CScheduler scheduler = Sample();
    KeyedTestStorage storage;
    scheduler.Save("root", storage);
    std::vector<std::string> outline;
    for (const std::string& line : storage.log)
        if (line.rfind("bool", 0) == 0 || line.rfind("enter", 0) == 0 || line == "leave")
            outline.push_back(line);
    // The stored keys differ from the members they hold: "start time" carries the stop flag, here
    // 1, and "stop" the start moment. Saving and loading have to agree on these keys, or stored
    // schedules would come back mixed up.
    EXPECT_EQ(std::vector<std::string>({"enter root", "bool start=0", "bool start time=1", "enter stop",
                                        "leave", "enter stop time", "leave", "leave"}),
              outline);
    EXPECT_EQ("20", storage.values["root/stop/hour"]) << "the start moment is kept under \"stop\"";
    EXPECT_EQ("22", storage.values["root/stop time/hour"]);

    TestTempFolder folder;
    for (int how = 0; how < 3; ++how) {
        CScheduler loaded;
        // The saved start flag is off, so the load has to clear this one actively.
        loaded.SetStartOn(true);
        if (how == 0)
            StreamRoundTrip(scheduler, loaded);
        else if (how == 1)
            XmlRoundTrip(scheduler, loaded, folder);
        else
            loaded.Load("root", storage);
        EXPECT_FALSE(loaded.GetStartOn()) << how;
        EXPECT_TRUE(loaded.GetStopOn()) << how;
        ExpectMoment(loaded.GetStartTime(), 2007, 3, 4, 20);
        ExpectMoment(loaded.GetStopTime(), 2007, 3, 4, 22);
    }
}

TEST(CScheduler, CopiesTakeBothFlagsAndMoments) {
    CScheduler source = Sample();
    CScheduler assigned;
    CodeRecorder recorder(assigned);
    CodeRecorder momentRecorder(assigned.GetStartTime());
    assigned = source;
    // Assignment is silent: neither the scheduler's listeners nor those of its moment are told,
    // though both flags and moments may have changed.
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_TRUE(momentRecorder.codes.empty());
    std::unique_ptr<CPersistObject> clone(source.Clone());
    for (CScheduler* copy : {&assigned, static_cast<CScheduler*>(clone.get())}) {
        EXPECT_TRUE(copy->GetStopOn());
        ExpectMoment(copy->GetStartTime(), 2007, 3, 4, 20);
        ExpectMoment(copy->GetStopTime(), 2007, 3, 4, 22);
    }
    // A later change to the source must not reach the copy, which therefore has moments of its
    // own.
    source.GetStartTime().SetHour(1);
    EXPECT_EQ(20, assigned.GetStartTime().GetHour());
}
