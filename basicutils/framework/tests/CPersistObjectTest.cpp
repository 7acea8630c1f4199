/*
 * Checks the behaviour that persistent objects inherit: drawing ids, validating, and loading or
 * saving around a class's own values. Storages are filled by hand or by a save, then loaded into a
 * test item whose fields, notifications and storage log are compared. The id counter is shared by
 * the tests, so they either compare ids with one another or set the counter first.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistObject.h"
#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UStringBuffer.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "basicutils/framework/tests/TestPersistItem.h"

#include <string>
#include <vector>

namespace {

// Its validity is chosen by the test: a null text makes it valid, and a non-null one is returned
// as the complaint.
class Invalid : public CPersistObject {
public:
    explicit Invalid(const char* text) : mText(text) {}
    const char* ValidateSelf() override { return mText ? UStringBuffer::Text(mText) : nullptr; }
    const char* mText;
};

// A keyed storage that holds the given object id and version for the root object.
KeyedTestStorage StoredIds(const std::string& id, const std::string& version) {
    KeyedTestStorage storage;
    // An empty argument leaves the value out of the storage altogether, which stands for a stored
    // object without that value.
    if (!id.empty())
        storage.values["root/obj id"] = id;
    if (!version.empty())
        storage.values["root/obj ver"] = version;
    storage.values["root/value"] = "5";
    return storage;
}

} // namespace

TEST(CPersistObject, IdsComeFromTheCounterAndCopiesGetNewOnes) {
    CPersistObject a;
    CPersistObject b;
    // Neighbouring ids hold only while nothing else draws from the counter, so no other persistent
    // object may be created between a and b.
    EXPECT_EQ(a.GetObjectId() + 1, b.GetObjectId());
    // The counter holds the next id to give out, not the last one given.
    EXPECT_EQ(b.GetObjectId() + 1, CPersistObject::sObjectId.load());
    CPersistObject c(a);
    EXPECT_EQ(b.GetObjectId() + 1, c.GetObjectId());
    DWORD before = b.GetObjectId();
    b = a;
    EXPECT_EQ(before, b.GetObjectId()) << "assignment keeps the target's id";
    EXPECT_EQ(2500u, c.GetObjectVersion());
}

TEST(CPersistObject, BaseAnswersNothing) {
    CPersistObject o;
    CEnumMap map;
    EXPECT_EQ(0, o.GetObjectType());
    // The base type is 0, yet asking for 0 still answers false.
    EXPECT_FALSE(o.IsInstanceOf(0));
    EXPECT_FALSE(o.IsList());
    EXPECT_EQ(CPersistObject::kDropNothing, o.Accept(&o));
    EXPECT_FALSE(o.GetEnumText("x", map));
    EXPECT_EQ(nullptr, o.Validate(true));
    CPersistObject* clone = o.Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(o.GetObjectId(), clone->GetObjectId());
    delete clone;
}

TEST(CPersistObject, LoadedIdMovesTheCounterOnlyForward) {
    // After a load the counter is the larger of its old value and the loaded id plus 1. From 10,
    // id 41 moves it to 42, id 3 leaves it, and id 10 moves it to 11 because 10 is now taken. A
    // missing id loads as 0 and moves nothing.
    const struct {
        DWORD counter;
        const char* stored;
        DWORD expectedId, expectedCounter;
    } cases[] = {{10, "41", 41, 42}, {10, "3", 3, 10}, {10, "10", 10, 11}, {10, "", 0, 10}};
    for (const auto& c : cases) {
        TestPersistItem item;
        KeyedTestStorage storage = StoredIds(c.stored, "1200");
        // Set after the item is built, because its constructor draws an id and would move the
        // counter on.
        CPersistObject::sObjectId = c.counter;
        item.Load("root", storage);
        EXPECT_EQ(c.expectedId, item.GetObjectId()) << c.stored;
        EXPECT_EQ(c.expectedCounter, CPersistObject::sObjectId.load()) << c.stored;
        EXPECT_EQ(1200u, item.loadedVersion) << "a class reads its layout with the stored version";
        // The old version matters only while reading; afterwards the object carries the current
        // one again.
        EXPECT_EQ(2500u, item.GetObjectVersion());
        EXPECT_EQ(5, item.mValue);
    }
    // Puts the counter above the ids loaded here, so objects made later do not repeat them.
    CPersistObject::sObjectId = 1000;
}

TEST(CPersistObject, LoadCleansThenNotifiesInsideTheObject) {
    TestPersistItem item(9, "old");
    CodeRecorder recorder;
    item.AddListener(&recorder);
    // Nothing is stored under root, so the old value and name can disappear only because the load
    // cleans the item first.
    KeyedTestStorage storage;
    item.Load("root", storage);
    EXPECT_EQ(0, item.mValue);
    EXPECT_EQ("", item.mName);
    EXPECT_EQ((std::vector<LONG>{CPersistObject::kPersistObjectLoaded}), recorder.codes);
    // The object is entered and left once even though it holds no values.
    EXPECT_EQ((std::vector<std::string>{"enter root", "leave"}), storage.log);
}

TEST(CPersistObject, ValidateNotifiesOnlyWhenAskedAndInvalid) {
    const struct {
        const char* text;
        bool notify;
        size_t notifications;
    } cases[] = {{nullptr, true, 0}, {"bad", false, 0}, {"bad", true, 1}, {"", true, 1}};
    // The last case shows that an empty text still counts as invalid; only a null pointer means
    // valid.
    for (const auto& c : cases) {
        Invalid o(c.text);
        CodeRecorder recorder;
        o.AddListener(&recorder);
        const char* result = o.Validate(c.notify);
        EXPECT_STREQ(c.text, result);
        // Asserted, so that reading the first code below stays in range.
        ASSERT_EQ(c.notifications, recorder.codes.size());
        if (c.notifications) {
            EXPECT_EQ(CPersistObject::kPersistObjectInvalid, recorder.codes[0]);
        }
    }
}

TEST(CPersistObject, CompleteSaveLoadsBackWithoutKnowingTheClass) {
    TestPersistItem item(17, "seventeen");
    for (int keyed = 0; keyed < 2; ++keyed) {
        KeyedTestStorage keyedStorage;
        CPersistStorage stream;
        // Both kinds are used through the common base, so the same save and load run once on the
        // stream and once on the keyed storage.
        CPersistStorage& storage = keyed ? static_cast<CPersistStorage&>(keyedStorage) : stream;
        item.SaveComplete(storage);
        // The object is created from the stored type and belongs to the caller, who deletes it
        // below.
        CPersistObject* loaded = CPersistObject::LoadComplete(storage);
        ASSERT_NE(nullptr, loaded) << keyed;
        ASSERT_EQ(TestPersistItem::kType, loaded->GetObjectType());
        EXPECT_EQ(17, static_cast<TestPersistItem*>(loaded)->mValue);
        EXPECT_EQ("seventeen", static_cast<TestPersistItem*>(loaded)->mName);
        delete loaded;
    }
    UnregisteredItem unknown(1, "x");
    CPersistStorage stream;
    unknown.SaveComplete(stream);
    // The save of an unregistered class works, but the load cannot create it and answers null.
    EXPECT_EQ(nullptr, CPersistObject::LoadComplete(stream));
}
