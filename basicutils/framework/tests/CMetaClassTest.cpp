/*
 * Checks the registry that creates persistent objects from a type code. A CMetaClass joins a code
 * to a factory function and can be found through CMetaClassController while it lives; CreateOne
 * looks up the code and calls the factory. The registry is reached by static calls and shared by
 * the tests, so they use codes of their own and let their registrations end with them. The generic
 * classes are expected to be registered already.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CMetaClass.h"
#include "basicutils/framework/CPersistHandle.h"
#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"
#include "basicutils/framework/CTaggedCollection.h"
#include "basicutils/framework/tests/TestPersistItem.h"

#include <memory>

namespace {

// Both factories make the same type, so the name in the object tells which of them ran.
CPersistObject* NewItem() { return new TestPersistItem(1, "first factory"); }
CPersistObject* NewOtherItem() { return new TestPersistItem(2, "second factory"); }

// A meta class registered for the lifetime of one test.
std::unique_ptr<CMetaClass> Register(LONG type, TNewObjectFunc factory) {
    // Lives on the heap so that its address stays the same when handed to the test: lookups return
    // that address, and a copy would not be registered.
    auto meta = std::make_unique<CMetaClass>();
    meta->SetType(type);
    meta->SetNewObjectFunc(factory);
    return meta;
}

} // namespace

TEST(CMetaClass, GenericClassesAreRegisteredWithTheirCodes) {
    // The packed column pins the number behind each code, so a changed constant fails here even if
    // its factory still works.
    const struct {
        LONG type;
        DWORD packed;
        bool list;
    } cases[] = {{CPersistList::kPersistListType, 0x6C697374, true},
                 {CPersistValueList::kPersistValueListType, 0x76616C73, true},
                 {CPersistHandle::kPersistHandleType, 0x70736864, false},
                 {CTaggedHandle::kTaggedHandleType, 0x74676864, false},
                 {CTaggedCollection::kTaggedCollectionType, 0x7467636C, true},
                 {TestPersistItem::kType, 0x74737469, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.packed, static_cast<DWORD>(c.type));
        // The caller owns the new object.
        std::unique_ptr<CPersistObject> o(CMetaClassController::CreateOne(c.type));
        ASSERT_NE(nullptr, o) << c.packed;
        EXPECT_EQ(c.type, o->GetObjectType());
        EXPECT_TRUE(o->IsInstanceOf(c.type));
        EXPECT_EQ(c.list, o->IsList());
    }
    std::unique_ptr<CPersistObject> list(CMetaClassController::CreateOne(CPersistList::kPersistListType));
    EXPECT_TRUE(static_cast<CPersistList*>(list.get())->IsOwning()) << "factories make owning lists";
    std::unique_ptr<CPersistObject> tagged(
        CMetaClassController::CreateOne(CTaggedCollection::kTaggedCollectionType));
    // The type test also accepts a base class: a tagged collection is a persist list too.
    EXPECT_TRUE(tagged->IsInstanceOf(CPersistList::kPersistListType));
    EXPECT_FALSE(tagged->IsInstanceOf(CTaggedHandle::kTaggedHandleType));
}

TEST(CMetaClass, FirstRegisteredWinsAndDestructionUnregisters) {
    const LONG type = 'zzt1';
    // Makes sure that the code is free before the test claims it.
    EXPECT_EQ(nullptr, CMetaClassController::GetMetaClass(type));
    EXPECT_EQ(nullptr, CMetaClassController::CreateOne(type));
    auto first = Register(type, NewItem);
    auto second = Register(type, NewOtherItem);
    EXPECT_EQ(first.get(), CMetaClassController::GetMetaClass(type));
    std::unique_ptr<CPersistObject> o(CMetaClassController::CreateOne(type));
    EXPECT_EQ("first factory", static_cast<TestPersistItem*>(o.get())->mName);
    // The second registration was hidden, not refused, so it takes over once the first is gone.
    first.reset();
    EXPECT_EQ(second.get(), CMetaClassController::GetMetaClass(type));
    second.reset();
    EXPECT_EQ(nullptr, CMetaClassController::GetMetaClass(type));
}

TEST(CMetaClass, WithoutFactoryCreatesNothingAndCopiesAreNotRegistered) {
    const LONG type = 'zzt2';
    auto bare = Register(type, nullptr);
    // A null factory is a permitted state that yields null.
    EXPECT_EQ(nullptr, bare->CreateOne());
    EXPECT_EQ(nullptr, CMetaClassController::CreateOne(type));
    // The list holds the generic classes as well, so the count is compared with itself and not
    // with a fixed number.
    int before = CMetaClassController::GetClassList().GetItemCount();
    {
        CMetaClass copy(*bare);
        EXPECT_EQ(type, copy.GetType());
        EXPECT_EQ(before, CMetaClassController::GetClassList().GetItemCount());
    }
    EXPECT_EQ(bare.get(), CMetaClassController::GetMetaClass(type)) << "a copy's end does not unregister";
}

TEST(CMetaClass, CloseRangeCoversTwentyEitherSide) {
    const LONG base = 0x10000000;
    auto meta = Register(base, NewItem);
    // Both ends belong to the range: a distance of 20 is found, 21 is not.
    const struct {
        LONG probe;
        bool found;
    } cases[] = {{base, true}, {base + 20, true}, {base - 20, true}, {base + 21, false}, {base - 21, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.found ? meta.get() : nullptr, CMetaClassController::FindCloseRange(c.probe))
            << c.probe - base;

    // A class does not count as its own neighbour.
    EXPECT_TRUE(CMetaClassController::Verify(meta.get()));
    auto neighbour = Register(base + 20, NewItem);
    // Verify fails for both classes of a close pair, whichever was registered first.
    EXPECT_FALSE(CMetaClassController::Verify(meta.get()));
    EXPECT_FALSE(CMetaClassController::Verify(neighbour.get()));
    neighbour.reset();
    auto distant = Register(base + 21, NewItem);
    EXPECT_TRUE(CMetaClassController::Verify(meta.get()));
}

TEST(CMetaClass, CloseRangeDoesNotWrapAtTheEndsOfTheRange) {
    // This is the lowest LONG. With 32-bit wrapping, 0x7FFFFFFF would seem to be 1 away from it,
    // but the true distance is 4294967295; 0x80000005 is really 5 away.
    auto low = Register(static_cast<LONG>(0x80000000), NewItem);
    EXPECT_EQ(nullptr, CMetaClassController::FindCloseRange(0x7FFFFFFF));
    EXPECT_EQ(low.get(), CMetaClassController::FindCloseRange(static_cast<LONG>(0x80000005)));
}
