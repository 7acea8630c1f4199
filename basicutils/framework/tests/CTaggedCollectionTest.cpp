/*
 * Checks the byte-holding handles and the collection that looks them up by tag. CPersistHandle
 * holds a copy of the bytes given to it, CTaggedHandle adds a tag that SetTag passes through
 * ValidateTag before storing it, and CTaggedCollection finds or replaces handles by tag. EvenTag
 * and CodeRecorder make the effects of SetTag countable, and Bytes compares contents by length.
 * Tagged handles and collections are also saved and loaded again to show that bytes and tags
 * survive.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/CTaggedCollection.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "basicutils/framework/tests/TestPersistItem.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Accepts only even tags and counts its side effects.
class EvenTag : public CTaggedHandle {
public:
    // Clears the lowest bit, so 5 becomes 4 and 1 becomes 0.
    DWORD ValidateTag(DWORD tag) override { return tag & ~1u; }
    void SideEffectTagChanged() override { ++sideEffects; }
    int sideEffects = 0;
};

std::string Bytes(const CHandle& h) {
    // The size is passed explicitly because the data may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(h.GetBuffer()), h.GetSize());
}

} // namespace

TEST(CPersistHandle, SetDataCopiesOrCleans) {
    CPersistHandle handle;
    handle.SetData("abc", 3);
    EXPECT_EQ("abc", Bytes(handle.GetData()));
    // A null pointer empties the handle, even with a length of 3.
    handle.SetData(nullptr, 3);
    EXPECT_EQ(0u, handle.GetData().GetSize());
    CHandle other;
    other.Append("xy", 2);
    handle.SetData(other);
    EXPECT_EQ("xy", Bytes(handle.GetData()));
    CPersistObject* clone = handle.Clone();
    handle.SetData("changed", 7);
    EXPECT_EQ("xy", Bytes(static_cast<CPersistHandle*>(clone)->GetData()));
    delete clone;
}

TEST(CTaggedHandle, SetTagValidatesNotifiesAndRunsTheSideEffect) {
    EvenTag handle;
    CodeRecorder recorder;
    handle.AddListener(&recorder);
    EXPECT_EQ(0u, handle.GetTag());
    const struct {
        DWORD tag;
        bool changed;
        DWORD result;
    } cases[] = {{0, false, 0}, {1, false, 0}, {4, true, 4}, {5, false, 4}, {6, true, 6}};
    // Tags are compared after validation: 5 becomes 4, which is already set, so SetTag returns
    // false and neither notifies nor runs the side effect.
    for (const auto& c : cases) {
        EXPECT_EQ(c.changed, handle.SetTag(c.tag)) << c.tag;
        EXPECT_EQ(c.result, handle.GetTag()) << c.tag;
    }
    EXPECT_EQ(
        (std::vector<LONG>{CTaggedHandle::kTaggedHandleTagChanged, CTaggedHandle::kTaggedHandleTagChanged}),
        recorder.codes);
    EXPECT_EQ(2, handle.sideEffects);

    CTaggedHandle plain;
    plain = handle; // copies without notifying
    EXPECT_EQ(6u, plain.GetTag());
    EXPECT_EQ(2u, recorder.codes.size());
}

TEST(CTaggedHandle, KeepsBytesAndTagThroughBothStorages) {
    CTaggedHandle handle;
    handle.SetData("\x01\x00\x02", 3);
    handle.SetTag(0xCAFEF00D);
    KeyedTestStorage keyed;
    handle.Save("h", keyed);
    // The bytes entry needs its length, 16 characters of text plus 3 data bytes, because a C
    // string would end at the zero byte.
    const std::vector<std::string> expected = {"enter h",
                                               "ulong obj id=" + std::to_string(handle.GetObjectId()),
                                               "ulong obj ver=2500",
                                               "ulong data size=3",
                                               std::string("bytes data data=\x01\x00\x02", 19),
                                               "ulong tag=" + std::to_string(0xCAFEF00Du),
                                               "leave"};
    EXPECT_EQ(expected, keyed.log);

    CPersistStorage stream;
    handle.Save("h", stream);
    for (CPersistStorage* storage : {static_cast<CPersistStorage*>(&keyed), &stream}) {
        CTaggedHandle loaded;
        CodeRecorder recorder;
        loaded.AddListener(&recorder);
        loaded.Load("h", *storage);
        EXPECT_EQ(std::string("\x01\x00\x02", 3), Bytes(loaded.GetData()));
        EXPECT_EQ(0xCAFEF00Du, loaded.GetTag());
        EXPECT_EQ((std::vector<LONG>{CPersistObject::kPersistObjectLoaded}), recorder.codes)
            << "the tag is stored without SetTag";
    }

    keyed.values.erase("h/tag");
    // With the size gone, the handle loads as empty although its bytes are still stored, and the
    // old contents are replaced.
    keyed.values.erase("h/data size");
    CTaggedHandle missing;
    missing.SetData("old", 3);
    missing.Load("h", keyed);
    EXPECT_EQ(0u, missing.GetTag());
    EXPECT_EQ(0u, missing.GetData().GetSize());
}

TEST(CTaggedCollection, AddTagReplacesTheDataOfAnExistingTag) {
    CTaggedCollection tags;
    CTaggedHandle* a = tags.AddTag(1, "one", 3);
    CTaggedHandle* b = tags.AddTag(2, "two", 3);
    CTaggedHandle* again = tags.AddTag(1, "uno", 3);
    // The handle is reused, so the pointer from the first AddTag stays valid and sees the new
    // data.
    EXPECT_EQ(a, again);
    EXPECT_EQ(2, tags.GetItemCount());
    EXPECT_EQ(b, tags.FindTag(2));
    EXPECT_EQ(nullptr, tags.FindTag(3));
    EXPECT_EQ("uno", Bytes(a->GetData()));

    CPersistStorage stream;
    tags.Save("t", stream);
    CTaggedCollection loaded;
    loaded.Load("t", stream);
    ASSERT_EQ(2, loaded.GetItemCount());
    // FindTag returns null for an absent tag, so this stops the test before the result is
    // dereferenced.
    ASSERT_NE(nullptr, loaded.FindTag(1));
    EXPECT_EQ("uno", Bytes(loaded.FindTag(1)->GetData()));
    EXPECT_EQ("two", Bytes(loaded.FindTag(2)->GetData()));

    CPersistObject* clone = tags.Clone();
    ASSERT_EQ(CTaggedCollection::kTaggedCollectionType, clone->GetObjectType());
    CTaggedCollection* cloned = static_cast<CTaggedCollection*>(clone);
    // The clone holds handles of its own.
    EXPECT_NE(a, cloned->FindTag(1));
    EXPECT_EQ("uno", Bytes(cloned->FindTag(1)->GetData()));
    delete clone;
}
