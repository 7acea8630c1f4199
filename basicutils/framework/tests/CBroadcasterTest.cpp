/*
 * Exercises the links between broadcasters and listeners, and the order in which notifications are
 * served. Recorder objects write their names to a log shared within one test, so the order of the
 * entries is the order of the calls, and they keep the arguments of the last call. A test links
 * some listeners, notifies, then compares the log or counts the links from both ends: the
 * listeners of a broadcaster and the broadcasters of a listener. Both counts matter, because
 * either side may die first and must not stay in the other's list.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CBroadcaster.h"

#include <string>
#include <vector>

namespace {

// Records the notifications it hears in a shared log.
class Recorder : public CListener {
public:
    // The log is borrowed, so it has to outlive the recorder; the tests declare it first.
    Recorder(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override {
        mLog->push_back(mName);
        lastCode = code;
        lastSender = sender;
        lastP1 = p1;
        lastP2 = p2;
        // Both switches change the sender's listener list while the sender is still walking it.
        if (removeSelf)
            sender->RemoveListener(this);
        // As long as the pointer stays set, a further notification adds the same listener once
        // more.
        if (addDuringBroadcast)
            sender->AddListener(addDuringBroadcast);
        return true;
    }

    bool removeSelf = false;
    CListener* addDuringBroadcast = nullptr;
    LONG lastCode = 0;
    CBroadcaster* lastSender = nullptr;
    LPARAM lastP1 = 0, lastP2 = 0;

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

using Log = std::vector<std::string>;

} // namespace

TEST(CBroadcaster, ServesTheLastAddedFirst) {
    Log log;
    Recorder a("A", &log), b("B", &log), c("C", &log);
    CBroadcaster caster;
    caster.AddListener(&a);
    caster.AddListener(&b);
    caster.AddListener(&c);
    // A null listener is ignored: the log below still has three entries.
    caster.AddListener(nullptr);
    EXPECT_TRUE(caster.Notify('lisu', 5, 7));
    EXPECT_EQ((Log{"C", "B", "A"}), log);
    // The four characters are packed with the first in the highest byte.
    EXPECT_EQ(static_cast<LONG>(0x6C697375), a.lastCode);
    EXPECT_EQ(&caster, a.lastSender);
    EXPECT_EQ(5, a.lastP1);
    EXPECT_EQ(7, a.lastP2);
}

TEST(CBroadcaster, ParametersCarryPointers) {
    Log log;
    Recorder a("A", &log);
    CBroadcaster caster;
    caster.AddListener(&a);
    int item = 0;
    // LPARAM is as wide as a pointer and signed, so an address survives the round trip and -1
    // stays negative.
    caster.Notify(1, reinterpret_cast<LPARAM>(&item), -1);
    EXPECT_EQ(&item, reinterpret_cast<int*>(a.lastP1));
    EXPECT_EQ(-1, a.lastP2);
}

TEST(CBroadcaster, ListenerAddedTwiceHearsTwiceUntilOneRemoval) {
    Log log;
    Recorder a("A", &log);
    CBroadcaster caster;
    caster.AddListener(&a);
    caster.AddListener(&a);
    caster.Notify(1, 0, 0);
    EXPECT_EQ(2u, log.size());
    // One call removes one of the two entries, so the other still gets the next notification.
    caster.RemoveListener(&a);
    log.clear();
    caster.Notify(1, 0, 0);
    EXPECT_EQ(1u, log.size());
}

TEST(CBroadcaster, StoppedBroadcasterCallsNobodyAndStillSucceeds) {
    Log log;
    Recorder a("A", &log);
    CBroadcaster caster;
    caster.AddListener(&a);
    caster.StopBroadcasting();
    // True does not mean that somebody was reached.
    EXPECT_TRUE(caster.Notify(1, 0, 0));
    EXPECT_TRUE(caster.Broadcast(1234, nullptr, nullptr));
    EXPECT_TRUE(log.empty());
}

TEST(CBroadcaster, SelfRemovalAndAdditionsDuringABroadcast) {
    Log log;
    Recorder a("A", &log), b("B", &log), c("C", &log), late("late", &log);
    CBroadcaster caster;
    caster.AddListener(&a);
    caster.AddListener(&b);
    caster.AddListener(&c);
    b.removeSelf = true;
    c.addDuringBroadcast = &late;
    // Serving order is c, b, a. c adds late and b removes itself, yet the running broadcast still
    // reaches a and leaves late for the next one. Three listeners plus late minus b makes three.
    caster.Notify(1, 0, 0);
    EXPECT_EQ((Log{"C", "B", "A"}), log);
    EXPECT_EQ(3, caster.GetListeners().GetItemCount()); // a, c, late
    EXPECT_EQ(0, b.GetBroadcasters().GetItemCount());

    log.clear();
    c.addDuringBroadcast = nullptr;
    caster.Notify(1, 0, 0);
    EXPECT_EQ((Log{"late", "C", "A"}), log);
}

TEST(CBroadcaster, NonListeningListenerIsSkippedButLosesItsLinkOnDeath) {
    Log log;
    Recorder a("A", &log);
    {
        CBroadcaster caster;
        caster.AddListener(&a);
        // Stopping mutes the listener but keeps the link, so the broadcaster's end must still
        // clear it.
        a.StopListening();
        caster.Notify(1, 0, 0);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(1, a.GetBroadcasters().GetItemCount());
    }
    EXPECT_EQ(0, a.GetBroadcasters().GetItemCount());
}

TEST(CBroadcaster, DeadBroadcasterIsForgottenByListeningListeners) {
    Log log;
    Recorder a("A", &log);
    auto* caster = new CBroadcaster;
    caster->AddListener(&a);
    caster->StopBroadcasting();
    delete caster; // announces its end even when stopped
    EXPECT_EQ(0, a.GetBroadcasters().GetItemCount());
}

TEST(CListener, DeadListenerIsRemovedFromEveryBroadcaster) {
    Log log;
    CBroadcaster one, two;
    Recorder survivor("S", &log);
    one.AddListener(&survivor);
    {
        Recorder a("A", &log);
        one.AddListener(&a);
        two.AddListener(&a);
        // The second link to the same broadcaster needs a removal of its own when a dies; an entry
        // left behind would make the notifications below call a destroyed object.
        two.AddListener(&a);
    }
    EXPECT_EQ(1, one.GetListeners().GetItemCount());
    EXPECT_EQ(0, two.GetListeners().GetItemCount());
    one.Notify(1, 0, 0);
    two.Notify(1, 0, 0);
    EXPECT_EQ((Log{"S"}), log);
}

TEST(CListener, UnknownDirectMessageIsNotHandled) {
    CListener plain;
    EXPECT_FALSE(plain.ListenToMessage(70983483, nullptr, nullptr));
    SNotification n = {1, nullptr, 0, 0};
    // A notification arrives through the same entry point, packed in an SNotification, and a plain
    // listener declines it too.
    EXPECT_FALSE(plain.ListenToMessage(kMessageNotification, &n, nullptr));
}

TEST(CListener, CopiesStartWithoutLinks) {
    Log log;
    Recorder a("A", &log);
    CBroadcaster caster;
    caster.AddListener(&a);
    // Gives the copy a state to take over: the stopped flag is copied, the link is not.
    a.StopListening();
    Recorder copy(a);
    EXPECT_FALSE(copy.IsListening());
    EXPECT_EQ(0, copy.GetBroadcasters().GetItemCount());

    CBroadcaster casterCopy(caster);
    EXPECT_EQ(0, casterCopy.GetListeners().GetItemCount());
    Recorder other("O", &log);
    caster.AddListener(&other);
    other = a; // assignment keeps the target's own links
    EXPECT_EQ(1, other.GetBroadcasters().GetItemCount());
}
