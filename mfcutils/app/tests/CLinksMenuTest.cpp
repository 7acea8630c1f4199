/*
 * Tests the links menus, the web address filter behind them and the stored frame placement, using
 * real menus, windows and ini files. The fixture sets an application id, replaces the shell opener
 * by a recorder and removes the files afterwards. Menu tests write a links file, attach a
 * CLinksMenu to a frame and read the resulting menu bar back; placement tests compare window
 * rectangles with the values in the ini file.
 */
#include "mfcutils/app/CLinksMenu.h"
#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/app/CApplicationFrame.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/WineGTest.h"
#include "windowsutils/UApplicationUtils.h"

#include <string>

namespace {

// Texts passed to the opener in the current test, in order of arrival. It is global because an
// opener is a plain function pointer and can carry no state.
std::vector<std::string> gOpened;

void RecordOpen(const char* text) { gOpened.push_back(text); }

// The running application is the PSP converter, "Quillo Video for PSP".
const char kLinks[] = "[Link]\n"
                      "Alpha=http://alpha.example/\n"
                      "Beta=https://beta.example/page\n"
                      "Evil=C:\\windows\\system32\\calc.exe\n"
                      "Sneaky=file:///C:/windows/notepad.exe\n"
                      "[Download 0]\n"
                      "0=Alpha\n"
                      "1=Hidden\n"
                      "2=Own\n"
                      "3=Evil\n"
                      "[Download 1]\n"
                      "0=Beta\n"
                      "[Alpha]\n"
                      "default=1\n"
                      "[Hidden]\n"
                      "default=1\n"
                      "Quillo Video for PSP=0\n"
                      "[Own]\n"
                      "Quillo Video for PSP=1\n"
                      "[Evil]\n"
                      "default=1\n"
                      "[Beta]\n"
                      "default=0\n"
                      "Quillo Video for PSP=1\n"
                      "[Category 0]\n"
                      "name=Tools\n"
                      "0=Quillo\n"
                      "1=Sneaky\n"
                      "[Category 1]\n"
                      "name=Empty\n"
                      "0=Quillo Video\n"
                      "[Category 3]\n"
                      "name=Behind a gap\n"
                      "0=Alpha\n";

class CLinksMenuTest : public ::testing::Test {
protected:
    // The menus depend on the running application, so the id is set before SetUp and stays for the
    // fixture's life.
    CLinksMenuTest() : mId(UApplicationUtils::kQuilloVideoPspId) {}
    void SetUp() override {
        gOpened.clear();
        // From here on, opening a link only records its text and starts no browser.
        mPrevious = UShellUtils::SetOpener(RecordOpen);
        mFile = UWebAddresses::GetLinksFile();
        UDirectoryUtils::EstablishPath(mFile);
        ASSERT_EQ(StApplicationId::Id(), UApplicationUtils::kQuilloVideoPspId);
    }
    void TearDown() override {
        // The opener outlives the fixture, so the previous one is put back for other tests.
        UShellUtils::SetOpener(mPrevious);
        DeleteFileA(mFile);
        // A frame may have stored its placement during the test; a leftover file would move the
        // frames of the next one.
        DeleteFileA(UWindowsUtils::GetPlacementFile());
    }
    // Replaces the whole links file. It must run before Attach in a test that expects these
    // entries.
    void WriteLinks(const char* text) {
        HANDLE file =
            CreateFileA(mFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, text, lstrlenA(text), &written, nullptr);
        CloseHandle(file);
    }
    // Texts of a menu's items ("-" for a separator).
    static std::vector<std::string> Items(HMENU menu) {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[128] = {0};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            out.push_back((GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) ? "-" : text);
        }
        return out;
    }
    // Builds a bar with the first `items` of three titles, at most 3, each with an empty popup.
    static HMENU MenuBar(int items) {
        HMENU bar = CreateMenu();
        const char* titles[] = {"File", "View", "Help"};
        for (int i = 0; i < items; ++i)
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), titles[i]);
        return bar;
    }
    // A hidden frame with the menu bar, for Attach.
    struct SFrame {
        // The menu belongs to the window once it is set and is destroyed along with it, so tests
        // do not free it.
        explicit SFrame(HMENU bar) {
            frame = new CFrameWnd;
            frame->Create(nullptr, "Links", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200));
            ::SetMenu(frame->GetSafeHwnd(), bar);
        }
        // A CFrameWnd deletes itself when its window is destroyed, so there is no delete here.
        ~SFrame() { frame->DestroyWindow(); }
        HMENU Bar() { return ::GetMenu(frame->GetSafeHwnd()); }
        CFrameWnd* frame;
    };

    StApplicationId mId;
    UShellUtils::TOpener mPrevious;
    CString mFile;
};

TEST_F(CLinksMenuTest, PopupsGoBeforeTheLastItemWithOwnAndRefusedEntriesLeftOut) {
    WriteLinks(kLinks);
    // 0xD000 is the command id of the first link; later ones count up from it.
    CLinksMenu links(0xD000);
    SFrame window(MenuBar(3));
    links.Attach(window.frame);

    // The two new popups sit at positions 2 and 3, ahead of "Help".
    EXPECT_EQ((std::vector<std::string>{"File", "View", "Download", "Demo", "Help"}), Items(window.Bar()));
    HMENU download = GetSubMenu(window.Bar(), 2);
    // "Hidden" is switched off for this application, "Own" switched on by its key.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Own", "Evil", "-", "Beta"}), Items(download));
    // Ids run on across the separator: Alpha 0xD000, Own 0xD001, Evil 0xD002, then Beta 0xD003
    // although it is at position 4. Beta's default of 0 is overridden by the application's own
    // key.
    EXPECT_EQ(0xD000u, GetMenuItemID(download, 0));
    EXPECT_EQ(0xD002u, GetMenuItemID(download, 2));
    EXPECT_EQ(0xD003u, GetMenuItemID(download, 4));

    // "Quillo" is part of this application's name: not offered, and the ids close up.
    HMENU demo = GetSubMenu(window.Bar(), 3);
    // Only "Tools" is left: the single entry of "Empty" is part of this application's name, and
    // the missing section "Category 2" ends the search before "Behind a gap".
    EXPECT_EQ((std::vector<std::string>{"Tools"}), Items(demo));
    HMENU tools = GetSubMenu(demo, 0);
    EXPECT_EQ((std::vector<std::string>{"Sneaky"}), Items(tools));
    // Numbering carries on from the download popup, whose last id was 0xD003.
    EXPECT_EQ(0xD004u, GetMenuItemID(tools, 0));
    // The entry left out stays in its category but has no command id.
    EXPECT_EQ(0u, links.GetCategory(0)->GetEntry(0)->GetCommandId());
}

TEST_F(CLinksMenuTest, OnlyWebAddressesAreOpened) {
    WriteLinks(kLinks);
    CLinksMenu links(0xD000);
    SFrame window(MenuBar(3));
    links.Attach(window.frame);

    // Evil and Sneaky do appear in the menu, so it is the command that has to refuse their
    // addresses.
    for (UINT id : {0xD002u, 0xD004u, 0xD0FFu}) // Evil, Sneaky, nobody's
        links.HandleCommand(id);
    EXPECT_TRUE(gOpened.empty());
    links.HandleCommand(0xD000);
    links.HandleCommand(0xD003);
    EXPECT_EQ((std::vector<std::string>{"http://alpha.example/", "https://beta.example/page"}), gOpened);

    // The refused value reads as empty; it is not replaced by the home page.
    EXPECT_EQ(CString(""), UWebAddresses::GetAddressByTag("Evil"));
    // Covers an upper-case scheme, a scheme with nothing after it, another scheme, a blank, a
    // quote, a network path, and empty and null text.
    struct {
        const char* text;
        bool web;
    } cases[] = {
        {"http://a.example/", true},
        {"HTTPS://a.example/x?y=1", true},
        {"http://", false},
        {"ftp://a.example/", false},
        {"http://a b", false},
        {"http://a\"b", false},
        {"\\\\server\\share", false},
        {"", false},
        {nullptr, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.web, UWebAddresses::IsWebAddress(c.text)) << (c.text ? c.text : "null");
}

TEST_F(CLinksMenuTest, MissingTagGetsTheHomePageWrittenBack) {
    // Without the file, any tag counts as missing.
    DeleteFileA(mFile);
    EXPECT_EQ(CString(UWebAddresses::kHomePageAddress), UWebAddresses::GetDxDownloadAddress());
    char stored[256] = {0};
    // Reading through the Windows call checks the file itself rather than the classes that wrote
    // it.
    GetPrivateProfileStringA("Link", "Download DX", "", stored, sizeof stored, mFile);
    EXPECT_STREQ(UWebAddresses::kHomePageAddress, stored);
    // The application's short name is a missing tag as well and takes the same way to the home
    // page.
    EXPECT_EQ(CString(UWebAddresses::kHomePageAddress), UWebAddresses::GetProductAddress());
}

TEST_F(CLinksMenuTest, SmallMenuBarsAndEmptyGroupsGetNoPopups) {
    // Only "Download 1" has an entry to offer. The one category holds nothing but a name that is
    // part of this application's, so no "Demo" popup is expected.
    WriteLinks("[Download 1]\n0=Beta\n[Beta]\ndefault=1\n[Category 0]\nname=Empty\n0=Quillo\n");
    CLinksMenu links(0xD000);
    {
        // A bar of two items is left unchanged. The inner block destroys this frame before the
        // same CLinksMenu is attached to the next one.
        SFrame twoItems(MenuBar(2));
        links.Attach(twoItems.frame);
        EXPECT_EQ(2, GetMenuItemCount(twoItems.Bar()));
    }
    SFrame window(MenuBar(3));
    links.Attach(window.frame);
    EXPECT_EQ((std::vector<std::string>{"File", "View", "Download", "Help"}), Items(window.Bar()));
    // Group 1 alone: no separator.
    EXPECT_EQ((std::vector<std::string>{"Beta"}), Items(GetSubMenu(window.Bar(), 2)));
    // A second Attach to the same frame must not add the popup again.
    links.Attach(window.frame);
    EXPECT_EQ(4, GetMenuItemCount(window.Bar()));
}

// The frame base: title, links menus from its menu bar, placement in "window.ini".
class CTestFrame : public CApplicationFrame {
public:
    // Creates the frame visible and in the normal state, which placement requires.
    BOOL Make(const CRect& rect) {
        return Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, nullptr, 0, nullptr);
    }
};

TEST_F(CLinksMenuTest, FrameRestoresAndKeepsItsPlacement) {
    WriteLinks(kLinks);
    CString ini = UWindowsUtils::GetPlacementFile();
    UDirectoryUtils::EstablishPath(ini);
    // Written before the frame exists, because the placement is read while it is being created.
    WritePrivateProfileStringA("Window", "Left", "120", ini);
    WritePrivateProfileStringA("Window", "Top", "80", ini);
    WritePrivateProfileStringA("Window", "Width", "400", ini);
    WritePrivateProfileStringA("Window", "Height", "300", ini);

    CTestFrame* frame = new CTestFrame;
    ASSERT_TRUE(frame->Make(CRect(10, 10, 210, 160)));
    // Kept apart because the frame object is gone after WM_CLOSE, while the handle can still be
    // tested.
    HWND hwnd = frame->GetSafeHwnd();
    CRect rect;
    frame->GetWindowRect(&rect);
    // The stored values win over the rectangle given to Make: 120 + 400 = 520 and 80 + 300 = 380.
    EXPECT_EQ(CRect(120, 80, 520, 380), rect);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(CString(UApplicationUtils::GetApplicationNameWithVersion(StApplicationId::Id())), title);

    frame->MoveWindow(150, 90, 420, 310);
    // The move alone has already stored the new placement; the frame need not be closed first.
    EXPECT_EQ(150u, GetPrivateProfileIntA("Window", "Left", 0, ini));
    EXPECT_EQ(310u, GetPrivateProfileIntA("Window", "Height", 0, ini));

    // Maximised and closed: the placement of the normal window stays.
    frame->ShowWindow(SW_MAXIMIZE);
    // Lets the messages of the maximising run before the close.
    PumpFor(50);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(hwnd));
    // All four values are still those of the last MoveWindow, not of the maximised window.
    EXPECT_EQ(150u, GetPrivateProfileIntA("Window", "Left", 0, ini));
    EXPECT_EQ(90u, GetPrivateProfileIntA("Window", "Top", 0, ini));
    EXPECT_EQ(420u, GetPrivateProfileIntA("Window", "Width", 0, ini));
    EXPECT_EQ(310u, GetPrivateProfileIntA("Window", "Height", 0, ini));
}

TEST_F(CLinksMenuTest, PlacementNeedsAPositionAndWithSizeASize) {
    CString ini = UWindowsUtils::GetPlacementFile();
    UDirectoryUtils::EstablishPath(ini);
    // Frames start at (10, 20) with size 200 by 150. Position (0, 0) leaves them there, and so
    // does a zero size when the size is wanted. Otherwise (50, 60) gives a right edge of 50 + 300
    // = 350 with the stored size, or 50 + 200 = 250 with the frame's own. The last case shows that
    // a negative left with a zero top is a real position.
    struct {
        const char *left, *top, *width, *height;
        bool withSize;
        CRect expected;
    } cases[] = {
        {"0", "0", "300", "200", true, CRect(10, 20, 210, 170)},
        {"50", "60", "0", "0", true, CRect(10, 20, 210, 170)},
        {"50", "60", "300", "200", true, CRect(50, 60, 350, 260)},
        {"50", "60", "0", "0", false, CRect(50, 60, 250, 210)},
        {"-30", "0", "0", "0", false, CRect(-30, 0, 170, 150)},
    };
    for (auto& c : cases) {
        WritePrivateProfileStringA("Window", "Left", c.left, ini);
        WritePrivateProfileStringA("Window", "Top", c.top, ini);
        WritePrivateProfileStringA("Window", "Width", c.width, ini);
        WritePrivateProfileStringA("Window", "Height", c.height, ini);
        // A plain CFrameWnd is used so that only the explicit PlaceWindow call moves it.
        CFrameWnd* frame = new CFrameWnd;
        ASSERT_TRUE(
            frame->Create(nullptr, "Place", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 20, 210, 170)));
        UWindowsUtils::PlaceWindow(frame, c.withSize);
        CRect rect;
        frame->GetWindowRect(&rect);
        EXPECT_EQ(c.expected, rect) << c.left << " " << c.top << " " << c.width << " " << c.height;
        frame->DestroyWindow();
    }
    // Null windows are simply ignored; the test passes if both calls return.
    UWindowsUtils::PlaceWindow(nullptr, true);
    UWindowsUtils::StoreLocation(nullptr);
}

} // namespace
