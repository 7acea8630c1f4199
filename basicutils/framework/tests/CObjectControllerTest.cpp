/*
 * Checks controllers that follow one persistent object. SetObject accepts an object by its type
 * and makes the controller its listener; from then on the object's loaded and invalid
 * notifications become hook calls and direct messages to the controller's own listeners. The hooks
 * and the messages go to the same log, so an expected log gives the order across both. The tests
 * bind first, then add the message listener and clear the log, which leaves just the effects of
 * the step under test.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CObjectController.h"
#include "basicutils/framework/UStringBuffer.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "basicutils/framework/tests/TestPersistItem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A controller of TestPersistItem objects that logs its hooks.
class ItemController : public CObjectController2 {
public:
    // SetObject compares objects with this type, so it has to be set before the first binding.
    explicit ItemController(Log* log) : mLog(log) { SetExpectedType(TestPersistItem::kType); }
    void SetDefault() override { mLog->push_back("default"); }
    void Refresh() override { mLog->push_back("refresh"); }

private:
    Log* mLog;
};

// Logs the direct messages a controller broadcasts.
class MessageLog : public CListener {
public:
    explicit MessageLog(Log* log) : mLog(log) {}
    bool ListenToMessage(LONG message, void* p, void* q) override {
        // The end of a broadcaster is not something the controller relays, so it stays out of the
        // log. It still goes on to the base class, because a listener must forget a dead
        // broadcaster.
        if (message != kMessageBroadcasterDied)
            mLog->push_back(std::to_string(message));
        return CListener::ListenToMessage(message, p, q);
    }

private:
    Log* mLog;
};

class ValidatedItem : public TestPersistItem {
public:
    // Null gives no text at all and "" gives an empty text; the validity test needs both cases.
    const char* ValidateSelf() override { return error ? UStringBuffer::Text(error) : nullptr; }
    const char* error = nullptr;
};

class OldController : public CObjectController {
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

} // namespace

TEST(CObjectController2, BindsOnlyObjectsOfTheExpectedType) {
    Log log;
    ItemController controller(&log);
    TestPersistItem item;
    CPersistList other;
    EXPECT_TRUE(controller.SetObject(&item, false));
    EXPECT_EQ(&item, controller.GetObjectA());
    // A refused object leaves no trace: the old binding stays and the refused list gets no
    // listener.
    EXPECT_FALSE(controller.SetObject(&other, true));
    EXPECT_EQ(&item, controller.GetObjectA()) << "the old binding stays";
    EXPECT_EQ(1, item.GetListeners().GetItemCount());
    EXPECT_EQ(0, other.GetListeners().GetItemCount());
}

TEST(CObjectController2, SetObjectCallsTheHooksAsAsked) {
    // Refresh depends on the flag alone and runs even when null is bound. SetDefault needs an
    // object, and comes after Refresh when both run.
    const struct {
        bool withObject, refresh;
        Log expected;
    } cases[] = {{true, false, {"default"}},
                 {true, true, {"refresh", "default"}},
                 {false, true, {"refresh"}},
                 {false, false, {}}};
    for (const auto& c : cases) {
        Log log;
        TestPersistItem item;
        ItemController controller(&log);
        EXPECT_TRUE(controller.SetObject(c.withObject ? &item : nullptr, c.refresh));
        EXPECT_EQ(c.expected, log) << c.withObject << c.refresh;
    }
}

TEST(CObjectController2, RelaysTheObjectsNotificationsAsDirectMessages) {
    // A load runs refresh, default and refresh again before it sends 70983483. An invalid object
    // runs no hook and sends 70983484, then 70983483. Other codes cause nothing.
    const struct {
        LONG code;
        Log expected;
    } cases[] = {
        {CPersistObject::kPersistObjectLoaded, {"refresh", "default", "refresh", "70983483"}},
        {CPersistObject::kPersistObjectInvalid, {"70983484", "70983483"}},
        {'zzzz', {}},
    };
    for (const auto& c : cases) {
        Log log;
        TestPersistItem item;
        ItemController controller(&log);
        MessageLog messages(&log);
        controller.SetObject(&item, false);
        controller.AddListener(&messages);
        // Binding has already logged "default".
        log.clear();
        item.Notify(c.code, 0, 0);
        EXPECT_EQ(c.expected, log) << c.code;
    }
}

TEST(CObjectController2, LoadAndFailedValidationReachTheListeners) {
    Log log;
    ValidatedItem item;
    ItemController controller(&log);
    MessageLog messages(&log);
    controller.SetObject(&item, false);
    controller.AddListener(&messages);
    KeyedTestStorage storage;
    // Gives the load below something to read under the same key.
    item.Save("i", storage);
    log.clear();
    item.Load("i", storage);
    EXPECT_EQ((Log{"refresh", "default", "refresh", "70983483"}), log);

    log.clear();
    item.error = "wrong";
    // Validate(true) returns the error text and also notifies, with the same two messages as a
    // bare invalid notification.
    EXPECT_STREQ("wrong", item.Validate(true));
    EXPECT_EQ((Log{"70983484", "70983483"}), log);
}

TEST(CObjectController2, DestroyingTheObjectUnbindsTheController) {
    Log log;
    ItemController controller(&log);
    auto item = std::make_unique<TestPersistItem>();
    CPersistList bystander;
    controller.SetObject(item.get(), false);
    // Links the controller to a second broadcaster that is not its object, so that link has to
    // survive the item's end.
    bystander.AddListener(&controller);
    {
        TestPersistItem other;
        // The death of this object reaches the controller too, which must compare the sender with
        // its own object before it unbinds.
        other.AddListener(&controller);
    }
    EXPECT_EQ(item.get(), controller.GetObjectA()) << "another broadcaster's end leaves the binding";
    item.reset();
    EXPECT_EQ(nullptr, controller.GetObjectA());
    // The bystander's link is the one left.
    EXPECT_EQ(1, controller.GetBroadcasters().GetItemCount());
}

TEST(CObjectController2, IsValidNeedsAnObjectWithoutErrorText) {
    const struct {
        const char* error;
        bool valid;
    } cases[] = {{nullptr, true}, {"", true}, {"bad", false}};
    Log log;
    ItemController controller(&log);
    // Without an object the controller is not valid, yet its text is empty and not null.
    EXPECT_FALSE(controller.IsValid());
    EXPECT_STREQ("", controller.GetText());
    for (const auto& c : cases) {
        ValidatedItem item;
        item.error = c.error;
        controller.SetObject(&item, false);
        EXPECT_EQ(c.valid, controller.IsValid()) << (c.error ? c.error : "null");
        controller.SetObject(nullptr, false);
    }
}

TEST(CObjectController2, CopiesBindTheSameObject) {
    Log log;
    TestPersistItem item;
    ItemController controller(&log);
    controller.SetObject(&item, false);
    // Unlike the links of a plain listener, the binding is copied: the copy registers itself with
    // the item, which then has two listeners, and three after the assignment.
    ItemController copy(controller);
    EXPECT_EQ(&item, copy.GetObjectA());
    EXPECT_EQ(TestPersistItem::kType, copy.GetExpectedType());
    EXPECT_EQ(2, item.GetListeners().GetItemCount());
    ItemController assigned(&log);
    assigned = controller;
    EXPECT_EQ(&item, assigned.GetObjectA());
    EXPECT_EQ(3, item.GetListeners().GetItemCount());
}

TEST(CObjectController, RefreshesOnLoadOnly) {
    TestPersistItem item;
    OldController controller;
    // This kind of controller is attached as an ordinary listener, without SetObject or an
    // expected type.
    item.AddListener(&controller);
    item.Notify(CPersistObject::kPersistObjectInvalid, 0, 0);
    EXPECT_EQ(0, controller.refreshes);
    item.Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
    EXPECT_EQ(1, controller.refreshes);
    EXPECT_STREQ("", controller.GetText());
}
