/*
 * Checks the persisted list of LONG values: what its listeners hear, how copies stay apart, and
 * how it saves and loads. A ValueRecorder attached to a list turns each notification into a line
 * of text, and Values reads the contents back, so a test can compare both with literal vectors.
 * The storage tests send a list through a KeyedTestStorage, whose log and values can be inspected
 * and edited, and through a CPersistStorage stream.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/CPersistValueList.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"

#include <string>
#include <vector>

namespace {

class ValueRecorder : public CListener {
public:
    bool Respond(LONG code, CBroadcaster*, LPARAM p1, LPARAM p2) override {
        // Codes other than the two list codes are written as numbers, so an unexpected
        // notification still shows up in the log.
        std::string kind = code == CPersistValueList::kPersistValueListValueAdded ? "valt "
                           : code == CPersistValueList::kPersistValueListValueRemoved
                               ? "valu "
                               : std::to_string(code) + " ";
        log.push_back(kind + std::to_string(p1) + " " + std::to_string(p2));
        return true;
    }
    std::vector<std::string> log;
};

int Ascending(LONG a, LONG b) { return a < b ? -1 : a > b ? 1 : 0; }

std::vector<LONG> Values(const CPersistValueList& list) {
    std::vector<LONG> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetAt(i));
    return out;
}

using Log = std::vector<std::string>;

} // namespace

TEST(CPersistValueList, NotifiesInsertionsAndRemovalsButNotClean) {
    CPersistValueList list;
    ValueRecorder recorder;
    list.AddListener(&recorder);
    list.Add(5);
    list.AddAt(-3, 0);
    // Index 40 lies beyond the two values held, so 8 goes to the end, yet the notification carries
    // the 40 that was asked for.
    list.AddAt(8, 40);
    list.Remove(5);
    // 77 is not in the list; the contents stay the same but the removal is still notified.
    list.Remove(77);
    EXPECT_EQ((std::vector<LONG>{-3, 8}), Values(list));
    list.Clean();
    EXPECT_EQ(0, list.GetItemCount());
    // Add reports index -1, and Clean leaves no entry.
    EXPECT_EQ((Log{"valt 5 -1", "valt -3 0", "valt 8 40", "valu 5 0", "valu 77 0"}), recorder.log);
    EXPECT_EQ(0, list.GetAt(0));
}

TEST(CPersistValueList, AssignmentNotifiesEachValueAndCopiesOwnTheirValues) {
    CPersistValueList source;
    source.Add(1);
    source.Add(2);
    CPersistValueList target;
    target.Add(9);
    ValueRecorder recorder;
    target.AddListener(&recorder);
    target = source;
    EXPECT_EQ((std::vector<LONG>{1, 2}), Values(target));
    // The 9 that target held before is dropped without a removal entry.
    EXPECT_EQ((Log{"valt 1 -1", "valt 2 -1"}), recorder.log);
    CPersistValueList copy(source);
    source.Add(3);
    EXPECT_EQ((std::vector<LONG>{1, 2}), Values(copy));
    CPersistObject* clone = source.Clone();
    EXPECT_EQ((std::vector<LONG>{1, 2, 3}), Values(*static_cast<CPersistValueList*>(clone)));
    delete clone;
}

TEST(CPersistValueList, SavesCountAndValuesAndLoadsWithTheSortRule) {
    CPersistValueList list;
    list.Add(30);
    list.Add(10);
    list.Add(20);
    KeyedTestStorage keyed;
    list.Save("v", keyed);
    const Log expected = {"enter v",
                          "ulong obj id=" + std::to_string(list.GetObjectId()),
                          "ulong obj ver=2500",
                          "long count=3",
                          "long value 0=30",
                          "long value 1=10",
                          "long value 2=20",
                          "leave"};
    EXPECT_EQ(expected, keyed.log);

    CPersistStorage stream;
    list.Save("v", stream);
    CPersistValueList sorted;
    sorted.SetCompareFunction(Ascending);
    ValueRecorder recorder;
    sorted.AddListener(&recorder);
    sorted.Load("v", stream);
    EXPECT_EQ((std::vector<LONG>{10, 20, 30}), Values(sorted));
    EXPECT_EQ((Log{"1 0 0"}), recorder.log) << "loaded values are not notified one by one";

    // The count stays 3, so position 1 is still read and gives 0 instead of moving 20 down.
    keyed.values.erase("v/value 1");
    CPersistValueList fromKeyed;
    fromKeyed.Load("v", keyed);
    EXPECT_EQ((std::vector<LONG>{30, 0, 20}), Values(fromKeyed)) << "a missing value adds 0";
}

// A keyed file leaves zeros out, so its size cannot bound a count: a count
// above any real list is refused in every storage, quickly and without memory.
TEST(CPersistValueList, CountAboveTheLimitIsRefusedInEveryStorage) {
    const struct {
        LONG count;
        bool refused;
    } cases[] = {{CPersistValueList::kMaxLoadedValues, false},
                 {CPersistValueList::kMaxLoadedValues + 1, true},
                 {0x7FFFFFFF, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        KeyedTestStorage keyed;
        keyed.EnterObject("v");
        // At the limit only value 0 is stored, so the other values load as 0 and the item count
        // still equals the count.
        keyed.Save("count", c.count);
        keyed.Save("value 0", LONG(7));
        keyed.LeaveObject();
        CPersistValueList fromKeyed;
        fromKeyed.Load("v", keyed);
        EXPECT_EQ(c.refused, keyed.HasLoadFailed());
        EXPECT_EQ(c.refused ? 0 : c.count, fromKeyed.GetItemCount());
        EXPECT_EQ(c.refused ? 0 : 7, fromKeyed.GetAt(0));

        // The stream holds two values whatever the count says.
        CPersistStorage out;
        out.Save("", ULONG(1));
        out.Save("", ULONG(2500));
        // Id, version, count and values follow the order that Save logs in the test above.
        out.Save("", c.count);
        out.Save("", LONG(7));
        out.Save("", LONG(8));
        ULONG length = 0;
        const BYTE* data = out.GetData(length);
        CPersistStorage in;
        in.SetData(data, length);
        CPersistValueList fromStream;
        fromStream.Load("v", in);
        // Loading fails in each case: by refusal, or, at the limit, because the values run out
        // after 7 and 8.
        EXPECT_TRUE(in.HasLoadFailed());
        EXPECT_EQ(c.refused ? 0 : 3, fromStream.GetItemCount())
            << "two values, then the zero read past the end";
    }
}
