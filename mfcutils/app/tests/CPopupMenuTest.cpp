/*
 * Checks that a popup menu comes into being once items are added and grows at the top, and that
 * nested StDirectShow scopes leave the outermost one registered while COM stays initialised on the
 * thread.
 */
#include "mfcutils/app/CPopupMenu.h"
#include "mfcutils/app/StDirectShow.h"
#include "platform/gtest/WineGTest.h"

#include <objbase.h>

namespace {

TEST(CPopupMenuTest, ItemAddedLastComesFirst) {
    CPopupMenu menu;
    EXPECT_FALSE(menu.IsCreated());
    menu.PopupRight(nullptr); // nothing to show yet
    menu.AddItem("Open", 101);
    menu.AddItem("Quit", 102);
    ASSERT_TRUE(menu.IsCreated());
    ASSERT_EQ(2u, menu.GetMenu().GetMenuItemCount());
    EXPECT_EQ(102u, menu.GetMenu().GetMenuItemID(0));
    EXPECT_EQ(101u, menu.GetMenu().GetMenuItemID(1));
    CString text;
    menu.GetMenu().GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(CString("Quit"), text);
}

TEST(StDirectShowTest, FirstScopeIsTheProcessWideOneAndEachInitialisesCom) {
    EXPECT_EQ(nullptr, StDirectShow::sDirectShow);
    {
        StDirectShow outer;
        EXPECT_EQ(&outer, StDirectShow::sDirectShow);
        {
            StDirectShow inner;
            EXPECT_EQ(&outer, StDirectShow::sDirectShow);
        }
        // COM is still initialised for this thread: a second call only counts up.
        HRESULT again = CoInitialize(nullptr);
        // S_FALSE still counts as a successful initialisation, so the CoUninitialize below has to
        // pair with it, or this thread's COM count would stay one too high.
        EXPECT_EQ(S_FALSE, again);
        CoUninitialize();
    }
    EXPECT_EQ(nullptr, StDirectShow::sDirectShow);
}

} // namespace
