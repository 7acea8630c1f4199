/*
 * Drives a timeline window through calls and mouse messages and checks its thumb, time label,
 * broadcasts and painted spans. Time runs both ways: SetTime moves the thumb and the label, and
 * dragging the thumb sets the time. A listener records the two timeline messages in order, while
 * painting is checked through the spans handed to the nodes and through screen shots. Separate
 * tests use a window of stub nodes that log their drag calls, to show which node takes a press and
 * how its drag ends.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/dialogs/tests/ScreenShot.h"
#include "objectcontrols/CDragIndicator.h"
#include "objectcontrols/CDurationNode.h"
#include "objectcontrols/CTimelineWindow.h"
#include "objectcontrols/tests/TimelineTestResource.h"

#include <string>
#include <utility>
#include <vector>

namespace {

const COLORREF kSpanColor = RGB(255, 0, 0);

// Paints each span red across the bar and remembers the pixels it was given.
class CSpanNode : public CDurationNode {
public:
    explicit CSpanNode(CObjectDisplay* parent, std::vector<std::pair<int, int>>* spans)
        : CDurationNode(parent), mSpans(spans) {}
    void DrawDuration(CDC* dc, unsigned short startPixel, unsigned short endPixel, int xOrigin,
                      int yOrigin) override {
        // The recorded pixels count from the origin of the bar; only the painting adds the origin.
        mSpans->push_back({startPixel, endPixel});
        // The end pixel is exclusive: a span of 13 to 30 is 17 wide and colours pixels 13 to 29.
        dc->FillSolidRect(xOrigin + startPixel, yOrigin + 2, endPixel - startPixel, 10, kSpanColor);
    }

private:
    // Borrowed from the timeline, so it must stay valid for as long as the node can be painted.
    std::vector<std::pair<int, int>>* mSpans;
};

// The slices timeline of the application in miniature: a thumb bitmap, an
// origin of 4, 12 and 10 pixels to the second.
class CTestTimeline : public CTimelineWindow {
public:
    CTestTimeline() {
        mThumbBitmapId = IDB_TEST_THUMB;
        mXOrigin = 4;
        mYOrigin = 12;
        mXScale = 10.0;
    }
    // The tests build their expected label with the same formatter, so they check that the label
    // follows the time and not the format itself.
    CString GetTimeText() override { return UTimecodeUtils::Format(GetTime()); }
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override {
        // Each node reports into the one vector, so the spans appear in painting order across
        // nodes.
        return object ? new CSpanNode(this, &spans) : nullptr;
    }
    std::vector<std::pair<int, int>> spans;
};

class CTimelineRecorder : public CListener {
public:
    std::vector<LONG> messages;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        // Other broadcasts are left out, since the tests compare the whole sequence.
        if (message == CTimelineWindow::kTimelineTimeSet || message == CTimelineWindow::kTimelineThumbMoved)
            messages.push_back(message);
        return CListener::ListenToMessage(message, p, q);
    }
};

// The popup has no border, so client x is screen x less 100. The offset also keeps the drag to
// client x -50 on the screen, at 50.
const int kLeft = 100;
const int kTop = 100;
const int kWidth = 400;

class TimelineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        // Topmost, because the screen shots read whatever is visible at the window's place.
        ASSERT_TRUE(timeline.CreateEx(WS_EX_TOPMOST, nullptr, "Timeline", WS_POPUP | WS_VISIBLE,
                                      CRect(kLeft, kTop, kLeft + kWidth, kTop + 60), nullptr, 0));
        timeline.AddListener(&recorder);
        PumpPending();
    }
    // A test that stops in the middle of a drag would leave the mouse captured, so the capture is
    // released first.
    void TearDown() override {
        ::ReleaseCapture();
        timeline.DestroyWindow();
    }
    CRect ThumbRect() {
        CRect rect;
        // The thumb is a window of its own, so its screen rectangle is converted to the timeline's
        // client coordinates.
        timeline.GetThumb().GetWindowRect(&rect);
        timeline.ScreenToClient(&rect);
        return rect;
    }
    std::string Label() {
        CString text;
        timeline.GetTimeLabel().GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    bool Invalid() {
        RECT rect;
        // Passing FALSE only asks about the update region. It neither erases nor validates, so
        // asking does not change a later answer.
        return ::GetUpdateRect(timeline.GetSafeHwnd(), &rect, FALSE) != FALSE;
    }
    // A mouse message to the thumb with the cursor at that client point.
    void MouseToThumb(UINT message, WPARAM keys, int x) {
        // The message always carries the point 3, 3, so the position that the tests expect can
        // come only from the real cursor. Row 15 lies within the thumb, which covers rows 10 to
        // 16.
        CPoint screen(x, 15);
        timeline.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        timeline.GetThumb().SendMessage(message, keys, MAKELPARAM(3, 3));
    }

    CTestTimeline timeline;
    CTimelineRecorder recorder;
};

TEST_F(TimelineWindowTest, ThumbStandsOnTheTimeAndLabelShowsIt) {
    // At 10 pixels a second and an origin of 4 the 13-pixel thumb starts 6 to the left of its time.
    const struct {
        double seconds;
        int left;
    } cases[] = {{2.5, 23}, {0.04, -2}, {0.05, -1}, {10.0, 98}, {38.7, 385}, {1.0, 8}};
    // The time is rounded to a whole pixel first: 0.04 seconds is 0.4 pixels and becomes 0, giving
    // 0 + 4 - 6 = -2, while 0.05 seconds is 0.5 and becomes 1, giving -1.
    for (const auto& c : cases) {
        recorder.messages.clear();
        timeline.SetTime(c.seconds, false);
        // The time is kept exactly as given, although the thumb can stand only on whole pixels.
        EXPECT_EQ(c.seconds, timeline.GetTime());
        EXPECT_EQ(CRect(c.left, 10, c.left + 13, 17), ThumbRect()) << c.seconds;
        EXPECT_EQ(UTimecodeUtils::Format(c.seconds), Label()) << c.seconds;
        // One message and no thumb-moved message, which the tests see only when the thumb is
        // dragged.
        EXPECT_EQ(std::vector<LONG>{CTimelineWindow::kTimelineTimeSet}, recorder.messages) << c.seconds;
    }
}

TEST_F(TimelineWindowTest, ThumbIsCutToItsBitmapAndLabelKeepsToTheRightOnWhite) {
    // The key colour of the bitmap's top-left pixel is cut out of the thumb.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, and it returns ERROR for a window that has
    // none.
    ASSERT_NE(ERROR, ::GetWindowRgn(timeline.GetThumb().GetSafeHwnd(), region));
    EXPECT_FALSE(::PtInRegion(region, 0, 0));
    // The middle of the 13 by 7 thumb belongs to the region, while the two points tested on its
    // left edge do not.
    EXPECT_TRUE(::PtInRegion(region, 6, 3));
    EXPECT_FALSE(::PtInRegion(region, 0, 3));
    ::DeleteObject(region);

    // Right edge 400 - 4, 140 wide, from below the bar to the bottom less one.
    auto labelRect = [&] {
        CRect rect;
        timeline.GetTimeLabel().GetWindowRect(&rect);
        timeline.ScreenToClient(&rect);
        return rect;
    };
    EXPECT_EQ(CRect(256, 27, 396, 59), labelRect());
    EXPECT_EQ(CTimelineWindow::kTimeLabelId, static_cast<UINT>(timeline.GetTimeLabel().GetDlgCtrlID()));
    // The painting has to reach the screen before the shot: the window is painted now, batched
    // drawing is flushed, and the wait lets the display catch up.
    timeline.UpdateWindow();
    ::GdiFlush();
    PumpFor(100);
    CScreenShot shot;
    ASSERT_TRUE(shot.Take());
    // The label's empty left part shows the timeline's white, not a control face.
    EXPECT_EQ(RGB(255, 255, 255), shot.Pixel(kLeft + 262, kTop + 40));
    EXPECT_EQ(RGB(255, 255, 255), shot.Pixel(kLeft + 100, kTop + 45));

    // It follows the right edge and the bottom as the window grows.
    timeline.SetWindowPos(nullptr, 0, 0, kWidth + 100, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // 500 - 4 = 496 on the right, 140 less on the left, and 80 - 1 = 79 at the bottom; the top
    // stays at 27.
    EXPECT_EQ(CRect(356, 27, 496, 79), labelRect());
}

TEST_F(TimelineWindowTest, UnchangedTimeIsSilentAndSameTextDoesNotRedraw) {
    timeline.SetTime(2.5, false);
    // Paints what is pending, so that Invalid reports only what the calls below add.
    timeline.UpdateWindow();
    recorder.messages.clear();

    timeline.SetTime(2.5, true);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(Invalid());

    // 2.501 formats as 2.50 again: announced, but nothing to repaint.
    timeline.SetTime(2.501, false);
    // 2.501 seconds is 25.01 pixels and rounds to 25 as before, so the thumb does not move either.
    EXPECT_EQ(std::vector<LONG>{CTimelineWindow::kTimelineTimeSet}, recorder.messages);
    EXPECT_FALSE(Invalid());

    timeline.SetTime(3.0, false);
    EXPECT_TRUE(Invalid());
}

TEST_F(TimelineWindowTest, DraggingTheThumbSetsTheTimeUnderItsCentre) {
    const LONG set = CTimelineWindow::kTimelineTimeSet;
    const LONG moved = CTimelineWindow::kTimelineThumbMoved;
    MouseToThumb(WM_LBUTTONDOWN, MK_LBUTTON, 50);
    ASSERT_TRUE(timeline.IsDragging());
    EXPECT_EQ(timeline.GetThumb().GetSafeHwnd(), ::GetCapture());
    // The press alone neither sets the time nor counts as a move.
    EXPECT_TRUE(recorder.messages.empty());

    // Client x, then where the thumb's left edge and the time end up; the bar
    // runs from 4 to 396, and the thumb stops at its ends.
    const struct {
        int x;
        int left;
        double seconds;
    } cases[] = {{129, 123, 12.5}, {4, -2, 0.0},     {-50, -2, 0.0},
                 {396, 390, 39.2}, {700, 390, 39.2}, {54, 48, 5.0}};
    double previous = timeline.GetTime();
    // At x 129 the time is (129 - 4) / 10 = 12.5 and the left edge is 129 - 6 = 123. At x 700 the
    // position is held at 396, which gives (396 - 4) / 10 = 39.2.
    for (const auto& c : cases) {
        recorder.messages.clear();
        MouseToThumb(WM_MOUSEMOVE, MK_LBUTTON, c.x);
        EXPECT_EQ(c.left, ThumbRect().left) << c.x;
        EXPECT_DOUBLE_EQ(c.seconds, timeline.GetTime()) << c.x;
        // The time message comes before the move message. Where the clamped time stays the same,
        // as with -50 after 4, only the move is announced.
        std::vector<LONG> expected{set, moved};
        if (c.seconds == previous)
            expected = {moved};
        EXPECT_EQ(expected, recorder.messages) << c.x;
        previous = c.seconds;
    }

    // Moves with another button or none held are not drags.
    recorder.messages.clear();
    MouseToThumb(WM_MOUSEMOVE, 0, 200);
    // A Shift key held along with the button is enough to have the move ignored.
    MouseToThumb(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 200);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_DOUBLE_EQ(5.0, timeline.GetTime());

    // Releasing takes the last position too, then lets the mouse go.
    MouseToThumb(WM_LBUTTONUP, 0, 104);
    EXPECT_FALSE(timeline.IsDragging());
    EXPECT_EQ(nullptr, ::GetCapture());
    // (104 - 4) / 10 = 10, taken from the release itself, since the moves to 200 were ignored.
    EXPECT_DOUBLE_EQ(10.0, timeline.GetTime());
    EXPECT_EQ((std::vector<LONG>{set, moved}), recorder.messages);

    // Back to following the time.
    timeline.SetTime(2.5, false);
    EXPECT_EQ(23, ThumbRect().left);
}

TEST_F(TimelineWindowTest, DurationsAreDrawnAtTheirPixelSpans) {
    CPersistList durations;
    auto add = [&](double start, double end) {
        CDuration* duration = new CDuration;
        // The end goes in first, so it already lies past the start when the start arrives.
        duration->SetEnd(end);
        duration->SetStart(start);
        durations.Add(duration);
        return duration;
    };
    add(1.25, 3.0);
    CDuration* second = add(20.0, 30.04);
    timeline.SetObject(&durations);
    timeline.UpdateWindow();
    ::GdiFlush();
    PumpFor(100);
    // 1.25 seconds is 12.5 pixels and rounds up to 13, while 30.04 seconds is 300.4 and rounds
    // down to 300.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{13, 30}, {200, 300}}), timeline.spans);

    // Screen pixels of the bar's middle row: red exactly over each span.
    auto red = [](const CScreenShot& shot, int x) {
        // Row 6 of the bar falls inside the ten rows that the node fills from row 2 on.
        return shot.Pixel(kLeft + 4 + x, kTop + 12 + 6) == kSpanColor;
    };
    CScreenShot shot;
    ASSERT_TRUE(shot.Take());
    // The first and last pixel of each span; the next loop takes their neighbours just outside.
    for (int x : {13, 29, 200, 299})
        EXPECT_TRUE(red(shot, x)) << x;
    for (int x : {12, 30, 199, 300})
        EXPECT_FALSE(red(shot, x)) << x;

    // A changed start redraws its span.
    timeline.spans.clear();
    // Only the duration is changed; the timeline has to notice it and invalidate itself.
    second->SetStart(25.0);
    EXPECT_TRUE(Invalid());
    timeline.UpdateWindow();
    ::GdiFlush();
    PumpFor(100);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{13, 30}, {250, 300}}), timeline.spans);
    ASSERT_TRUE(shot.Take());
    // Pixel 249 was red in the first shot, so this shows that the old span was erased and not just
    // painted over.
    EXPECT_FALSE(red(shot, 249));
    EXPECT_TRUE(red(shot, 250));
    // The list is local and ends before the fixture's timeline, so it is unbound here.
    timeline.SetObject(nullptr);
}

TEST(DurationNodeTest, PixelsRoundAndStopAtTheSixteenBitEnd) {
    // Halves round up, so 12.5 becomes 13 and 12.4 becomes 12. 7000 x 10 = 70000 exceeds 16 bits
    // and stops at 65535 instead of wrapping, and negative times stop at 0.
    const struct {
        double seconds;
        double scale;
        unsigned short pixel;
    } cases[] = {{1.25, 10.0, 13},      {1.24, 10.0, 12},       {0.0, 10.0, 0},  {6553.5, 10.0, 65535},
                 {7000.0, 10.0, 65535}, {100000.0, 1.0, 65535}, {-3.0, 10.0, 0}, {12.0, 0.5, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(c.pixel, CDurationNode::ToPixel(c.seconds, c.scale)) << c.seconds << " x " << c.scale;
}

// Nodes that may accept a press; the window drags the first that does.
class CGrabNode : public CObjectNode {
public:
    CGrabNode(CObjectDisplay* parent, bool accept, std::vector<std::string>* log, std::string name)
        : CObjectNode(parent), mAccept(accept), mLog(log), mName(std::move(name)) {}
    CDragIndicator* StartDragging(CPoint&, double, double, int, int) override {
        // A refusing node logs the question too, so the log shows how far the window searched. A
        // null result means refusal.
        mLog->push_back(mName + " start");
        return mAccept ? new CDragIndicator(nullptr, 1.0, 1.0, 0, 0) : nullptr;
    }
    void ProcessDragging(CDragIndicator* indicator, CPoint& point, double, double, int, int) override {
        // The log text changes if the indicator is missing, which would fail the comparison with
        // the expected log.
        mLog->push_back(mName + " move " + std::to_string(point.x) + (indicator ? "" : " without indicator"));
    }
    void StopDragging(CDragIndicator*, CPoint& point, double, double, int, int) override {
        mLog->push_back(mName + " stop " + std::to_string(point.x));
    }
    void DragAction(CDragIndicator*, double, double, int, int) override {
        mLog->push_back(mName + " action");
    }

private:
    bool mAccept;
    // Shared by the nodes of one window, so the log keeps the order of calls across nodes.
    std::vector<std::string>* mLog;
    std::string mName;
};

class CGrabWindow : public CObjectNodeWindow {
public:
    // Read while the nodes are created, so it must be filled before SetObject.
    std::vector<bool> accepts;
    std::vector<std::string> log;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override {
        // The number of children so far serves as the index of the new one, which names them
        // node0, node1 and so on. A node beyond the end of accepts refuses.
        size_t index = static_cast<size_t>(GetChildDisplayCount());
        bool accept = index < accepts.size() && accepts[index];
        return object ? new CGrabNode(this, accept, &log, "node" + std::to_string(index)) : nullptr;
    }
};

TEST(ObjectNodeWindowTest, FirstAcceptingNodeIsDraggedAndNoneMeansNoCapture) {
    InitDialogTestControls();
    const struct {
        std::vector<bool> accepts;
        std::vector<std::string> log;
    } cases[] = {
        {{false, false, false}, {"node0 start", "node1 start", "node2 start"}},
        {{false, true, true},
         {"node0 start", "node1 start", "node1 move 30", "node1 stop 40", "node1 action"}},
    };
    for (const auto& c : cases) {
        // Declared before the window, so the list outlives it.
        CPersistList items;
        for (int i = 0; i < 3; ++i)
            items.Add(new CPersistObject);
        CGrabWindow window;
        window.accepts = c.accepts;
        ASSERT_TRUE(
            window.CreateEx(0, nullptr, "Nodes", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        window.SetObject(&items);
        ASSERT_EQ(3, window.GetChildDisplayCount());
        // Three refusals log three lines; a drag logs more, with its move, stop and action.
        bool dragging = c.log.size() > 3;

        window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        EXPECT_EQ(dragging ? window.GetSafeHwnd() : nullptr, ::GetCapture());
        // In the dragging case node1 is the first to accept, and node2 is not asked at all.
        EXPECT_EQ(dragging, window.GetDraggedNode() == window.GetChildDisplay(1));
        window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20));
        window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 20));
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(nullptr, window.GetDraggedNode());
        EXPECT_EQ(c.log, window.log);
        window.DestroyWindow();
        // Destroying the window unbinds it from the list.
        EXPECT_EQ(0, window.GetChildDisplayCount());
    }
}

TEST(ObjectNodeWindowTest, NodeRemovedWhileDraggedEndsTheDrag) {
    InitDialogTestControls();
    CPersistList items;
    CPersistObject* item = new CPersistObject;
    items.Add(item);
    CGrabWindow window;
    window.accepts = {true};
    ASSERT_TRUE(
        window.CreateEx(0, nullptr, "Nodes", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    window.SetObject(&items);
    window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    // The window now refers to node0, whose object is removed next in the middle of the drag.
    ASSERT_NE(nullptr, window.GetDraggedNode());
    items.Remove(item);
    delete item;
    // The window must forget the node and give up the mouse at the removal itself, not at the next
    // mouse message.
    EXPECT_EQ(nullptr, window.GetDraggedNode());
    EXPECT_EQ(nullptr, ::GetCapture());
    window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20));
    window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 20));
    // The later move and release reach no node, and the removed one gets neither a stop nor an
    // action.
    EXPECT_EQ((std::vector<std::string>{"node0 start"}), window.log);
    window.DestroyWindow();
}

} // namespace
