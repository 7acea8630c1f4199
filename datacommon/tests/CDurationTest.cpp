/*
 * Checks how a duration keeps its maximum, start and end consistent, what it broadcasts and how it
 * is copied and stored. The first test is driven by a table: each case runs its steps on a new
 * object through Apply, compares every return value with the expected one and then checks the
 * final state. The other tests attach a recorder to see the change codes and use a keyed storage
 * whose log shows exactly what is written.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CDuration.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>

namespace {

enum EOp { kMax, kStart, kEnd, kLength };

// One setter call: changed is the return value expected from it, not whether the value was
// accepted as given. A start of -3 is expected to report a change, because it moves the start from
// 5 to 0.
struct SStep {
    EOp op;
    double value;
    bool changed;
};

bool Apply(CDuration& d, const SStep& step) {
    switch (step.op) {
    case kMax:
        return d.SetMax(step.value);
    case kStart:
        return d.SetStart(step.value);
    case kEnd:
        return d.SetEnd(step.value);
    default:
        return d.SetDuration(step.value);
    }
}

} // namespace

TEST(CDuration, KeepsStartBeforeEndWithinTheMaximum) {
    // A max of 0 in the expected values belongs to a duration whose maximum was never set, and
    // there the end is not limited. For the length cases: start 5 with length 10 puts the end at
    // 15; with a maximum of 20, length 100 would reach 105, is cut to 20, and reports no change
    // because the end was already 20. When the maximum drops to 60, an end of 100 becomes 60, but
    // a start of 80 goes to 0.
    const struct {
        const char* what;
        std::vector<SStep> steps;
        double max, start, end;
    } cases[] = {
        {"a maximum spans a new duration", {{kMax, 120, true}}, 120, 0, 120},
        {"start above the maximum", {{kMax, 120, true}, {kStart, 130, false}}, 120, 0, 120},
        {"end above the maximum", {{kMax, 120, true}, {kEnd, 150, false}}, 120, 0, 120},
        {"end below the start keeps the end",
         {{kEnd, 60, true}, {kStart, 10, true}, {kEnd, -5, false}},
         0,
         10,
         60},
        {"start refused before an end", {{kStart, 5, false}}, 0, 0, 0},
        {"end first, then start", {{kEnd, 30, true}, {kStart, 5, true}}, 0, 5, 30},
        {"negative start", {{kEnd, 30, true}, {kStart, 5, true}, {kStart, -3, true}}, 0, 0, 30},
        {"start beyond the end keeps the start",
         {{kEnd, 30, true}, {kStart, 5, true}, {kStart, 40, false}},
         0,
         5,
         30},
        {"the maximum cannot be removed", {{kMax, 50, true}, {kMax, 0, false}, {kMax, -1, false}}, 50, 0, 50},
        {"a smaller maximum pulls start and end in",
         {{kEnd, 100, true}, {kStart, 80, true}, {kMax, 60, true}},
         60,
         0,
         60},
        {"a larger maximum keeps the span",
         {{kMax, 60, true}, {kStart, 10, true}, {kEnd, 40, true}, {kMax, 90, true}},
         90,
         10,
         40},
        {"length from the start", {{kEnd, 30, true}, {kStart, 5, true}, {kLength, 10, true}}, 0, 5, 15},
        {"length cut at the maximum",
         {{kMax, 20, true}, {kStart, 5, true}, {kLength, 100, false}},
         20,
         5,
         20},
    };
    for (const auto& c : cases) {
        CDuration d;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(c.steps[i].changed, Apply(d, c.steps[i])) << c.what << ", step " << i;
        EXPECT_EQ(c.max, d.GetMax()) << c.what;
        EXPECT_EQ(c.start, d.GetStart()) << c.what;
        EXPECT_EQ(c.end, d.GetEnd()) << c.what;
        // The length follows from the two ends, for example 15 - 5 = 10.
        EXPECT_EQ(c.end - c.start, d.GetDuration()) << c.what;
    }
}

TEST(CDuration, AMaximumBroadcastsItsChangeAndThoseItCauses) {
    CDuration d;
    CodeRecorder recorder(d);
    d.SetMax(120);
    // The maximum's code comes first. The second one belongs to the end, which moves from 0 to 120
    // while the start stays at 0.
    EXPECT_EQ(std::vector<LONG>({'durb', 'durd'}), recorder.codes);
    recorder.codes.clear();
    // The end is already 120, so this call must stay silent.
    d.SetEnd(120);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST(CDuration, CopiesAndStoresTheValuesAsTheyAre) {
    CDuration source;
    source.SetMax(90.5);
    source.SetStart(1.25);
    source.SetEnd(60);
    CDuration assigned;
    // Attached before the assignment, so a notification sent by it would be recorded.
    CodeRecorder recorder(assigned);
    assigned = source;
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_EQ(1.25, assigned.GetStart());
    std::unique_ptr<CPersistObject> clone(source.Clone());
    EXPECT_EQ(60, static_cast<CDuration*>(clone.get())->GetEnd());

    KeyedTestStorage storage;
    source.Save("root", storage);
    // The whole log is compared, so the order of the keys counts as well: the base class's id and
    // version, then maximum, start and end.
    EXPECT_EQ(std::vector<std::string>({"enter root", "ulong obj id=" + std::to_string(source.GetObjectId()),
                                        "ulong obj ver=2500", "double max=90.500000", "double start=1.250000",
                                        "double end=60.000000", "leave"}),
              storage.log);

    // Loading stores without validation: a start beyond the end stays.
    storage.values["root/start"] = "70";
    CDuration loaded;
    loaded.Load("root", storage);
    EXPECT_EQ(70, loaded.GetStart());
    EXPECT_EQ(60, loaded.GetEnd());
    TestTempFolder folder;
    CDuration xml;
    // This trip starts from source, not from the edited storage, so the start is 1.25 again and
    // not 70.
    XmlRoundTrip(source, xml, folder);
    EXPECT_EQ(90.5, xml.GetMax());
    EXPECT_EQ(1.25, xml.GetStart());
    EXPECT_EQ(60, xml.GetEnd());
}
