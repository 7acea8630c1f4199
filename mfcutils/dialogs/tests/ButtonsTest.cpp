/*
 * Checks the button and label controls by their visible results: pixels drawn on a canvas, window
 * regions, and messages that reach the parent. The fixture gives each test a new popup parent that
 * records commands and notices. Drawing tests call DrawItem directly with a chosen item state, and
 * mouse tests send the messages themselves, so neither depends on real input. Blinking, flashing
 * and repeated clicks involve real time, so those tests pump messages or sleep.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/app/CTimer.h"
#include "mfcutils/dialogs/CBitmapCheckBox.h"
#include "mfcutils/dialogs/CColorStatic.h"
#include "mfcutils/dialogs/CIconButtonFlasher.h"
#include "mfcutils/dialogs/CTooltipButton.h"
#include "mfcutils/dialogs/CXpButton.h"
#include "mfcutils/dialogs/CXpHoverButton.h"
#include "mfcutils/dialogs/tests/ButtonsTestResources.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"

#include <memory>
#include <vector>

namespace {

// Colours of the skin's state images, in their order.
const COLORREF kSkinFill[] = {RGB(180, 210, 240), RGB(200, 220, 245), RGB(230, 230, 230), RGB(160, 160, 160),
                              RGB(240, 240, 240)};

// A parent that records the commands and posted notices of its children.
class CButtonParent : public CWnd {
public:
    std::vector<WPARAM> commands;
    std::vector<WPARAM> notices;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
    // The test reads the control id from wParam, so that is the part kept.
    LRESULT OnNotice(WPARAM w, LPARAM) {
        notices.push_back(w);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

const UINT kNoticeMessage = WM_APP + 7;

BEGIN_MESSAGE_MAP(CButtonParent, CWnd)
ON_MESSAGE(kNoticeMessage, OnNotice)
END_MESSAGE_MAP()

class ButtonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        ::SetCursorPos(1270, 1010); // away from the windows: no real hover reports
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Buttons", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // The button is 100 wide and, by default, 30 high; the pixel and region coordinates in the
    // tests are worked out from that size.
    std::unique_ptr<CXpButton> MakeSkinButton(UINT id, int height = 30) {
        std::unique_ptr<CXpButton> button(new CXpButton);
        EXPECT_TRUE(button->Create("Go", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                   CRect(10, 10, 110, 10 + height), &parent, id));
        return button;
    }
    // Draws the button as the system would for the item state.
    static void Draw(CButton& button, CTestCanvas& canvas, UINT itemState) {
        // Filling the record by hand allows states such as pressed or focused without touching the
        // mouse or the focus.
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_BUTTON;
        draw.hwndItem = button.m_hWnd;
        draw.hDC = canvas.Dc();
        draw.itemState = itemState;
        button.GetClientRect(&draw.rcItem);
        button.DrawItem(&draw);
    }
    // The first column of the row whose pixel has the colour, or -1.
    static int FirstColumnOf(CTestCanvas& canvas, int y, int width, COLORREF color) {
        for (int x = 0; x < width; ++x) {
            if (canvas.Pixel(x, y) == color)
                return x;
        }
        return -1;
    }

    // The same search down one column: the first row with the colour, or -1.
    static int FirstRowOf(CTestCanvas& canvas, int x, int height, COLORREF color) {
        for (int y = 0; y < height; ++y) {
            if (canvas.Pixel(x, y) == color)
                return y;
        }
        return -1;
    }

    CButtonParent parent;
};

} // namespace

TEST_F(ButtonsTest, SkinButtonsShareOneBitmap) {
    // The count is static, so a skin button left over from an earlier test would upset the numbers
    // below.
    ASSERT_EQ(0, CXpButton::sReferenceCount);
    auto first = MakeSkinButton(1);
    auto second = MakeSkinButton(2);
    EXPECT_EQ(2, CXpButton::sReferenceCount);
    ASSERT_NE(nullptr, CXpButton::sButtonBitmap);
    EXPECT_EQ(51, CXpButton::sButtonBitmapWidth);
    EXPECT_EQ(47, CXpButton::sButtonBitmapHeight);

    // The count falls from 2 to 1, so the skin must stay loaded and the second button must still
    // paint from it.
    first.reset();
    ASSERT_NE(nullptr, CXpButton::sButtonBitmap);
    CTestCanvas canvas(100, 30);
    Draw(*second, canvas, 0);
    EXPECT_EQ(kSkinFill[CXpButton::kDrawNormal], canvas.Pixel(20, 6));

    // The last button takes the bitmap and the DC with it; a third one then starts from a count of
    // zero and loads the skin again.
    second.reset();
    EXPECT_EQ(nullptr, CXpButton::sButtonBitmap);
    EXPECT_EQ(nullptr, CXpButton::sButtonDc);
    auto third = MakeSkinButton(3);
    EXPECT_NE(nullptr, CXpButton::sButtonBitmap);
}

TEST_F(ButtonsTest, SkinButtonDrawsTheStateImageOfItsState) {
    struct Case {
        const char* name;
        UINT itemState;
        int index;
    };
    // Several states are combined to show the priority: focus beats default, pressed beats focus,
    // and disabled beats both pressed and focus.
    const Case cases[] = {
        {"normal", 0, CXpButton::kDrawNormal},
        {"default", ODS_DEFAULT, CXpButton::kDrawDefault},
        {"focused", ODS_FOCUS | ODS_DEFAULT, CXpButton::kDrawFocused},
        {"pressed", ODS_SELECTED | ODS_FOCUS, CXpButton::kDrawPressed},
        {"disabled while pressed", ODS_DISABLED | ODS_SELECTED | ODS_FOCUS, CXpButton::kDrawDisabled},
    };
    auto button = MakeSkinButton(1);
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, CXpButton::GetDrawIndex(c.itemState & ODS_SELECTED, c.itemState & ODS_FOCUS,
                                                   c.itemState & ODS_DISABLED, c.itemState & ODS_DEFAULT))
            << c.name;
        // A new canvas for each case keeps the colour of the previous state from passing as a
        // result.
        CTestCanvas canvas(100, 30);
        Draw(*button, canvas, c.itemState);
        // With corners of 4 pixels the stretched centre covers columns 4 to 95 and rows 4 to 25.
        // The first point lies well inside it and the second is its last pixel, so both must show
        // the fill.
        EXPECT_EQ(kSkinFill[c.index], canvas.Pixel(20, 6)) << c.name;
        EXPECT_EQ(kSkinFill[c.index], canvas.Pixel(95, 25)) << c.name;
    }
}

TEST_F(ButtonsTest, SkinButtonCornersAreCutFromItsWindow) {
    auto button = MakeSkinButton(1);
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. It
    // returns ERROR for a window without a region, which would mean that creation did not set one.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(button->m_hWnd, region));
    struct Case {
        int x, y;
        BOOL inside;
    };
    // The skin's corners are cut by three, two, one and one pixels.
    const Case cases[] = {{0, 0, FALSE},  {2, 0, FALSE},  {3, 0, TRUE},   {0, 3, FALSE},   {1, 3, TRUE},
                          {99, 0, FALSE}, {96, 0, TRUE},  {0, 29, FALSE}, {99, 29, FALSE}, {97, 29, FALSE},
                          {96, 29, TRUE}, {50, 15, TRUE}, {4, 4, TRUE}};
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, ::PtInRegion(region, c.x, c.y)) << c.x << "," << c.y;
    ::DeleteObject(region);

    // The region follows the size.
    button->MoveWindow(10, 10, 60, 50);
    // The second point lies below the old height of 30, so it can be inside only if the region was
    // rebuilt for 60 by 50; the first is the new bottom right corner pixel.
    region = ::CreateRectRgn(0, 0, 0, 0);
    ::GetWindowRgn(button->m_hWnd, region);
    EXPECT_FALSE(::PtInRegion(region, 59, 49));
    EXPECT_TRUE(::PtInRegion(region, 55, 45));
    ::DeleteObject(region);
}

TEST_F(ButtonsTest, SkinButtonIconMovesWhenPressedAndGreysWhenDisabled) {
    // A height of 50 leaves room above and below an icon of 32 pixels, so its first row can be
    // found.
    auto button = MakeSkinButton(1, 50);
    HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_TEST_FIRST));
    ASSERT_NE(nullptr, icon);
    button->SetIcon(icon);
    const COLORREF red = RGB(200, 0, 0);

    CTestCanvas normal(100, 50), pressed(100, 50), disabled(100, 50);
    Draw(*button, normal, 0);
    Draw(*button, pressed, ODS_SELECTED);
    Draw(*button, disabled, ODS_DISABLED);
    // Normal: ((1 + 99 - 32 + 1) / 2, (1 + 49 - 32 + 1) / 2); pressed one pixel further on each axis.
    EXPECT_EQ(34, FirstColumnOf(normal, 25, 100, red));
    EXPECT_EQ(9, FirstRowOf(normal, 50, 50, red));
    // Pressed, the rectangle runs from 2 to 100 and from 2 to 50: (2 + 100 - 32 + 1) / 2 = 35 and
    // (2 + 50 - 32 + 1) / 2 = 10.
    EXPECT_EQ(35, FirstColumnOf(pressed, 25, 100, red));
    EXPECT_EQ(10, FirstRowOf(pressed, 50, 50, red));

    ASSERT_NE(nullptr, button->GetDisabledIcon());
    // This point is in the middle of the icon. Equal channels mean grey, but the disabled fill is
    // grey as well, so the pixel must also differ from the fill to prove that the icon was drawn.
    COLORREF grey = disabled.Pixel(50, 25);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_NE(kSkinFill[CXpButton::kDrawDisabled], grey);
    EXPECT_EQ(-1, FirstColumnOf(disabled, 25, 100, red));
}

TEST_F(ButtonsTest, PixelSizes) {
    // Depths below 8 and the unusual 48 give 0, which makes the skin button fall back to its base
    // class drawing.
    const int table[][2] = {{8, 1}, {15, 2}, {16, 2}, {24, 3}, {32, 4}, {1, 0}, {4, 0}, {48, 0}};
    for (const auto& row : table)
        EXPECT_EQ(row[1], CXpButton::GetPixelSize(static_cast<unsigned short>(row[0]))) << row[0];
}

TEST_F(ButtonsTest, HoverButtonRepeatsOnlyAfterTheDelayWhileHeld) {
    CXpHoverButton button;
    ASSERT_TRUE(button.Create("+", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 42));
    // Repeats are posted, not sent, so the queue is pumped before counting. The result is the
    // total since the start of the test, not the number since the last call.
    auto clicks = [&] {
        PumpPending();
        int n = 0;
        for (WPARAM w : parent.commands)
            n += (w == MAKEWPARAM(42, BN_CLICKED));
        return n;
    };
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsPressed());
    // This report comes right after the press, before the delay has passed, so it must not click.
    button.SendMessage(WM_MOUSEHOVER, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(0, clicks());
    // The delay must be exceeded, not just reached; the extra 50 allows for the coarse tick count.
    Sleep(CXpHoverButton::kRepeatDelay + 50);
    button.SendMessage(WM_MOUSEHOVER, MK_LBUTTON, MAKELPARAM(5, 5));
    // The press time is not reset by a repeat, so the second report clicks at once without a new
    // delay.
    button.SendMessage(WM_MOUSEHOVER, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(2, clicks());
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(button.IsPressed());
    int afterRelease = clicks(); // the release is one ordinary click
    EXPECT_EQ(3, afterRelease);
    // A late report after the release finds mPressed false and must add nothing to the total.
    button.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(afterRelease, clicks());
}

TEST_F(ButtonsTest, FlasherAlternatesTheIconsOnItsTimer) {
    CButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_ICON, CRect(0, 0, 40, 40), &parent, 5));
    CIconButtonFlasher flasher;
    flasher.SetIcons(IDI_TEST_FIRST, IDI_TEST_SECOND);
    ASSERT_NE(nullptr, flasher.GetFirstIcon());
    ASSERT_NE(nullptr, flasher.GetSecondIcon());
    EXPECT_EQ(nullptr, button.GetIcon()); // nothing reaches a button not yet set
    // Handing over the button shows the first icon at once, before any tick.
    flasher.SetButton(&button);
    EXPECT_EQ(flasher.GetFirstIcon(), button.GetIcon());

    // The tick is delivered by hand, so the change to the second icon is checked without waiting;
    // Flash then changes it back.
    EXPECT_TRUE(flasher.ListenToMessage(CTimer::kTimerTick, &flasher.GetTimer(), nullptr));
    EXPECT_EQ(flasher.GetSecondIcon(), button.GetIcon());
    flasher.Flash();
    EXPECT_EQ(flasher.GetFirstIcon(), button.GetIcon());

    flasher.Activate(true);
    EXPECT_EQ(static_cast<DWORD>(CIconButtonFlasher::kFlashPeriod), flasher.GetTimer().GetPeriod());
    // Now the real timer has to bring up the second icon. Stopping while that icon is showing
    // proves that Activate(false) puts the first one back.
    EXPECT_TRUE(PumpUntil([&] { return button.GetIcon() == flasher.GetSecondIcon(); }, 3000));
    flasher.Activate(false);
    EXPECT_FALSE(flasher.GetTimer().IsActive());
    EXPECT_EQ(flasher.GetFirstIcon(), button.GetIcon());
}

TEST_F(ButtonsTest, BitmapCheckBoxShowsTheBitmapOfItsState) {
    const COLORREF normal = RGB(200, 0, 0), selected = RGB(0, 160, 0), checked = RGB(230, 200, 0),
                   black = RGB(0, 0, 0);
    struct Case {
        const char* name;
        bool withChecked;
        int check;
        UINT itemState;
        COLORREF shown;
    };
    // Selection beats the check mark. Without a checked bitmap, a checked box shows the normal
    // one.
    const Case cases[] = {
        {"unchecked", true, 0, 0, normal},
        {"checked", true, 1, 0, checked},
        {"selected wins", true, 1, ODS_SELECTED, selected},
        {"focus only when nothing else", true, 0, ODS_FOCUS, normal},
        {"no checked bitmap", false, 1, 0, normal},
        {"no checked bitmap, unchecked", false, 0, 0, normal},
    };
    for (const Case& c : cases) {
        CBitmapCheckBox box;
        ASSERT_TRUE(box.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 9));
        // The style was not passed to Create, so the control must have added it itself.
        EXPECT_NE(0u, box.GetStyle() & BS_OWNERDRAW);
        ASSERT_TRUE(box.LoadBitmaps(IDB_TEST_NORMAL, IDB_TEST_SELECTED, IDB_TEST_FOCUS, IDB_TEST_DISABLED));
        if (c.withChecked) {
            ASSERT_EQ(1, box.LoadCheckedBitmap(IDB_TEST_CHECKED));
        }
        box.SetCheck(c.check);
        CTestCanvas canvas(20, 20);
        Draw(box, canvas, c.itemState);
        EXPECT_EQ(c.shown, canvas.Pixel(3, 3)) << c.name;
        EXPECT_EQ(black, canvas.Pixel(18, 18)) << c.name; // unscaled: the 16-pixel bitmap ends at 16
        box.DestroyWindow();
    }

    CBitmapCheckBox box;
    ASSERT_TRUE(box.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 9));
    // A resource id that does not exist reports 0, and the box still has to work as a check box
    // below.
    EXPECT_EQ(0, box.LoadCheckedBitmap(12345));
    // Earlier commands are dropped so that the count below belongs to this one click.
    parent.commands.clear();
    // Down and up inside the box make one click: the check goes from 0 to 1 and the parent gets a
    // single BN_CLICKED.
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    box.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    PumpPending();
    EXPECT_EQ(1, box.GetCheck());
    ASSERT_EQ(1u, parent.commands.size());
    EXPECT_EQ(MAKEWPARAM(9, BN_CLICKED), parent.commands[0]);
}

TEST_F(ButtonsTest, ColorStaticPaintsAndBlinksItsColours) {
    CColorStatic label;
    ASSERT_TRUE(label.Create("Caption", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &parent, 77));
    label.SetBkColor(RGB(10, 20, 30));
    label.SetTextColor(RGB(255, 0, 0));
    // The point is near the bottom right corner of the 120 by 20 label, away from the caption at
    // the left, so it shows the background.
    EXPECT_EQ(RGB(10, 20, 30), PrintedPixel(&label, 118, 18));
    // The special value is resolved when it is set: GetBkColor returns the actual button face
    // colour.
    label.SetBkColor(CColorStatic::kSystemColor);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), label.GetBkColor());
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PrintedPixel(&label, 118, 18));

    struct Case {
        UINT speed;
        UINT period;
    };
    // Speeds 0, 1 and 2 select fixed periods, while 750 is taken as the period itself.
    const Case periods[] = {{0, 2000}, {1, 1000}, {2, 500}, {750, 750}};
    for (const Case& c : periods)
        EXPECT_EQ(c.period, CColorStatic::GetBlinkPeriod(c.speed)) << c.speed;

    // Blinking flips the phases on the timer and posts the notice at each phase that is on.
    label.SetBlinkBkColors(RGB(0, 0, 255), RGB(0, 255, 0));
    label.EnableNotify(&parent, kNoticeMessage);
    label.StartBkBlink(1, 40);
    // The first blink colour must show as soon as blinking starts, before the timer has fired.
    EXPECT_EQ(RGB(0, 0, 255), PrintedPixel(&label, 118, 18));
    // Two notices need two phases that are on, so the blink must have gone off and come back in
    // between.
    ASSERT_TRUE(PumpUntil([&] { return parent.notices.size() >= 2; }, 3000));
    EXPECT_EQ(77u, parent.notices[0]);
    // Starting or stopping the text blink ends the shared timer, background blinking too.
    label.StartTextBlink(0, 0);
    // The first pump lets notices that were already posted arrive. Only then is the count steady
    // enough for the second pump to prove that no more are coming.
    PumpFor(100);
    size_t seen = parent.notices.size();
    PumpFor(200);
    EXPECT_EQ(seen, parent.notices.size());
}

TEST_F(ButtonsTest, TooltipButtonGetsItsToolOnFirstText) {
    CTooltipButton button;
    ASSERT_TRUE(button.Create("Tip", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &parent, 3));
    // A null text must not create the tooltip window; the first real text creates it and registers
    // one tool.
    button.SetTooltipText(nullptr);
    EXPECT_EQ(nullptr, button.GetToolTip().GetSafeHwnd());
    button.SetTooltipText("Convert the list");
    ASSERT_NE(nullptr, button.GetToolTip().GetSafeHwnd());
    EXPECT_EQ(1, button.GetToolTip().GetToolCount());
    // A later text replaces the old one under the same tool id, so the count stays at 1 and the
    // new text is read back.
    button.MakeTooltip("Stop");
    EXPECT_EQ(1, button.GetToolTip().GetToolCount());
    CString text;
    button.GetToolTip().GetText(text, &button, CTooltipButton::kToolId);
    EXPECT_STREQ("Stop", text);
}
