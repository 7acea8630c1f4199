/*
 * Exercises a filter's test result, an id with an installed flag, and the tracker that keeps such
 * results in a list. The record has to notify once per real change and carry both members through
 * copy, clone and stream. The tracker answers by id from its list, so its tests cover an empty
 * list, a repeated id and an id one byte off. No filter is created here; the ids serve as values
 * to compare.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/outputs/CFilterCheck.h"
#include "graphengine/outputs/CFilterTracker.h"

namespace {

GUID Id(const char* text) { return UGuidUtils::GuidFromString(text); }

const char kFileWriter[] = "8596E5F0-0DA5-11D0-BD21-00A0C911CE86";
const char kAviMux[] = "E2510970-F137-11CE-8B67-00AA00A3F1A6";
// Differs from the file writer in the last byte only.
const char kNearFileWriter[] = "8596E5F0-0DA5-11D0-BD21-00A0C911CE87";

TEST(CFilterCheckTest, SettersNotifyOnlyOnChange) {
    CFilterCheck check;
    EXPECT_TRUE((check.GetId() == GUID_NULL));
    EXPECT_FALSE(check.GetInstalled());
    CodeRecorder recorder(check);
    EXPECT_TRUE(check.SetId(Id(kFileWriter)));
    EXPECT_FALSE(check.SetId(Id(kFileWriter)));
    EXPECT_TRUE(check.SetInstalled(true));
    EXPECT_FALSE(check.SetInstalled(true));
    // Four setter calls leave two codes, in call order, because a repeated value must not notify.
    EXPECT_EQ(
        (std::vector<LONG>{CFilterCheck::kFilterCheckIdChanged, CFilterCheck::kFilterCheckInstalledChanged}),
        recorder.codes);
}

TEST(CFilterCheckTest, CopiesAndStreamsBothMembers) {
    CFilterCheck check;
    check.SetId(Id(kAviMux));
    check.SetInstalled(true);

    CFilterCheck copy(check);
    EXPECT_TRUE((copy.GetId() == Id(kAviMux)));
    EXPECT_TRUE(copy.GetInstalled());

    CFilterCheck* clone = static_cast<CFilterCheck*>(check.Clone());
    ASSERT_NE(nullptr, clone);
    // Clone hands back a base pointer, so the type code confirms that the cast above met the right
    // class.
    EXPECT_EQ(LONG(CFilterCheck::kFilterCheckType), clone->GetObjectType());
    EXPECT_TRUE(clone->GetInstalled());
    delete clone;

    CFilterCheck loaded;
    // Starts as true so that loading the empty record has to write false over it; a stream that
    // skipped the flag would leave true here.
    loaded.SetInstalled(true);
    CFilterCheck empty;
    StreamRoundTrip(empty, loaded);
    EXPECT_FALSE(loaded.GetInstalled());
    StreamRoundTrip(check, loaded);
    EXPECT_TRUE((loaded.GetId() == Id(kAviMux)));
    EXPECT_TRUE(loaded.GetInstalled());
}

TEST(CFilterTrackerTest, FindsByAllSixteenBytesInListOrder) {
    CFilterTracker tracker;
    bool installed = true;
    EXPECT_EQ(nullptr, tracker.Find(Id(kFileWriter)));
    EXPECT_FALSE(tracker.IsTested(Id(kFileWriter), installed));
    EXPECT_TRUE(installed) << "an unknown id leaves the out parameter alone";

    tracker.Add(Id(kFileWriter), false);
    tracker.Add(Id(kAviMux), true);
    // No duplicate check: the first of an id wins.
    tracker.Add(Id(kFileWriter), true);
    EXPECT_EQ(3, tracker.GetItemCount());

    EXPECT_TRUE(tracker.IsTested(Id(kFileWriter), installed));
    EXPECT_FALSE(installed);
    EXPECT_TRUE(tracker.IsTested(Id(kAviMux), installed));
    EXPECT_TRUE(installed);
    // A comparison that stopped before the last byte would report this id as tested.
    EXPECT_FALSE(tracker.IsTested(Id(kNearFileWriter), installed));
    EXPECT_EQ(nullptr, tracker.Find(Id(kNearFileWriter)));
    ASSERT_NE(nullptr, tracker.Find(Id(kAviMux)));
    EXPECT_TRUE((tracker.Find(Id(kAviMux))->GetId() == Id(kAviMux)));
}

TEST(CFilterTrackerTest, ProcessTrackerIsOneInstance) {
    EXPECT_EQ(&CFilterTracker::sFilterTracker(), &CFilterTracker::sFilterTracker());
}

} // namespace
