/*
 * Checks that a hot key entry turns an identifier into a broadcast and holds its key combination
 * while it lives. The tests call SetWindow before Add, then call Process directly with
 * identifiers, so no key press or message loop is needed; a recording listener collects what is
 * broadcast. Registration is probed from outside, by trying to register the same combination for a
 * second window.
 */
#include "platform/gtest/WineGTest.h"

#include "windowsutils/CHotKeyListener.h"

#include <vector>

namespace {

class Heard : public CListener {
public:
    // Each broadcast lands at the same index in the three vectors, so its code and parameters can
    // be checked together.
    bool Respond(LONG code, CBroadcaster*, LPARAM p1, LPARAM p2) override {
        codes.push_back(code);
        values.push_back(p1);
        seconds.push_back(p2);
        return true;
    }
    std::vector<LONG> codes;
    std::vector<LPARAM> values, seconds;
};

HWND MakeWindow() {
    return CreateWindowExA(0, "STATIC", "hot keys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

} // namespace

TEST(CHotKeyListener, ProcessBroadcastsTheValueOfTheKey) {
    HWND window = MakeWindow();
    CHotKeyListener keys;
    Heard heard;
    keys.AddListener(&heard);
    keys.SetWindow(window);
    keys.Add(7, true, false, false, 'P');
    // 0x00120009 & 0xFFFF = 9, so Process(9) finds this entry, yet the broadcast carries the full
    // 0x00120009.
    keys.Add(0x00120009, false, true, true, 'Q'); // identifier from the low 16 bits
    keys.Add(0xC005, false, false, false, 'R');   // outside the integer atoms: identifier 0

    keys.Process(8);
    EXPECT_TRUE(heard.codes.empty());
    keys.Process(7);
    keys.Process(9);
    // Finds the entry added with 0xC005, since application identifiers for RegisterHotKey end at
    // 0xBFFF.
    keys.Process(0);
    ASSERT_EQ(3u, heard.codes.size());
    EXPECT_EQ(CHotKeyListener::kHotKeyPressed, heard.codes[0]);
    EXPECT_EQ(43334953, heard.codes[0]);
    EXPECT_EQ((std::vector<LPARAM>{7, 0x00120009, 0xC005}), heard.values);
    EXPECT_EQ((std::vector<LPARAM>{0, 0, 0}), heard.seconds);
    EXPECT_EQ(0u, keys.GetFlagById(8));
    EXPECT_EQ(3, keys.GetCount());

    keys.Reset();
    EXPECT_EQ(0, keys.GetCount());
    keys.Process(7);
    EXPECT_EQ(3u, heard.codes.size());
    // heard is declared after keys and so destroyed first; it leaves the listener list while both
    // exist.
    keys.RemoveListener(&heard);
    DestroyWindow(window);
}

TEST(CHotKeyListener, KeysAreRegisteredUntilReset) {
    HWND window = MakeWindow();
    HWND other = MakeWindow();
    {
        CHotKeyListener keys;
        keys.SetWindow(window);
        // RegisterHotKey fails for a combination that is already registered, so the attempt with
        // the other window shows who holds it.
        keys.Add(21, true, true, false, VK_F9);
        // The key is taken while the entry lives.
        EXPECT_FALSE(RegisterHotKey(other, 99, MOD_CONTROL | MOD_ALT, VK_F9));
        keys.Reset();
        EXPECT_TRUE(RegisterHotKey(other, 99, MOD_CONTROL | MOD_ALT, VK_F9));
        UnregisterHotKey(other, 99);
        keys.Add(22, false, false, true, VK_F11);
        EXPECT_FALSE(RegisterHotKey(other, 99, MOD_SHIFT, VK_F11));
    }
    // The destructor unregistered the last one.
    EXPECT_TRUE(RegisterHotKey(other, 99, MOD_SHIFT, VK_F11));
    UnregisterHotKey(other, 99);
    DestroyWindow(other);
    DestroyWindow(window);
}
