/*
 * Checks how CDragIndicator converts between window pixels and model coordinates, compares points,
 * and runs a drag from StartDrag through Process to EndDrag. The base class refuses to start a
 * drag, so a small subclass accepts one and counts the drawing calls. Those counts show when the
 * indicator is shown and hidden.
 */
#include "platform/gtest/WineGTest.h"

#include "objectcontrols/CDragIndicator.h"

#include <vector>

namespace {

// Counts its drawings and what it was asked to process; starts a drag of type 1.
class CCountingIndicator : public CDragIndicator {
public:
    using CDragIndicator::CDragIndicator;
    // Hiding counts as well as showing, since both go through Draw.
    int draws = 0;
    std::vector<double> processedX;
    bool StartDragSelf(RealPoint&) override {
        mDragType = 1;
        return true;
    }
    // Receives the point already converted to model units.
    void ProcessSelf(RealPoint& point) override { processedX.push_back(point.x); }
    void Draw(CDC*) override { ++draws; }
};

TEST(DragIndicator, TranslatesBetweenPixelsAndModel) {
    CDragIndicator indicator(nullptr, 2.0, 1.0, 10, 20);
    // With scale 2 by 1 and origin (10, 20), x is (30 - 10) / 2 = 10 and y is (25 - 20) / 1 = 5.
    POINT pixel = {30, 25};
    RealPoint model = indicator.TranslatePoint(pixel);
    EXPECT_DOUBLE_EQ(10.0, model.x);
    EXPECT_DOUBLE_EQ(5.0, model.y);
    POINT back = indicator.TranslatePoint(model);
    EXPECT_EQ(30, back.x);
    EXPECT_EQ(25, back.y);
    // Going back to pixels rounds to the nearest: 0.3 * 2 + 10 = 10.6 gives 11, and 0.6 + 20 =
    // 20.6 gives 21; truncation would give 10 and 20.
    RealPoint half = {0.3, 0.6};
    POINT rounded = indicator.TranslatePoint(half);
    EXPECT_EQ(11, rounded.x);
    EXPECT_EQ(21, rounded.y);
}

TEST(DragIndicator, CloseToWithinFourUnits) {
    struct SCase {
        POINT a;
        POINT b;
        bool close;
    };
    // The limit of 4 is inclusive and applies to each axis alone: (14, 6) is 4 away on both axes
    // and still close, while 5 on either axis is too far.
    for (const SCase& c : {SCase{{10, 10}, {14, 6}, true}, SCase{{10, 10}, {15, 10}, false},
                           SCase{{10, 10}, {10, 5}, false}, SCase{{-2, 0}, {2, -4}, true}}) {
        POINT a = c.a;
        POINT b = c.b;
        EXPECT_EQ(c.close, CDragIndicator::CloseTo(a, b)) << c.b.x << "," << c.b.y;
        RealPoint ra = {double(a.x), double(a.y)};
        RealPoint rb = {double(b.x), double(b.y)};
        EXPECT_EQ(c.close, CDragIndicator::CloseTo(ra, rb));
    }
    RealPoint a = {0.0, 0.0};
    RealPoint b = {4.5, 0.0};
    EXPECT_FALSE(CDragIndicator::CloseTo(a, b));
}

TEST(DragIndicator, BaseWithoutDragIgnoresProcessAndEnd) {
    CDragIndicator indicator(nullptr, 1.0, 1.0, 0, 0);
    POINT p = {7, 8};
    EXPECT_FALSE(indicator.StartDrag(p));
    indicator.Process(p);
    EXPECT_DOUBLE_EQ(0.0, indicator.GetCurrentPoint().x);
    EXPECT_FALSE(indicator.EndDrag(p));
    EXPECT_EQ(CDragIndicator::kNotDragging, indicator.GetDragType());
}

TEST(DragIndicator, DraggingRedrawsAroundEachStepAndHidesAtTheEnd) {
    CWnd window;
    ASSERT_TRUE(
        window.CreateEx(0, AfxRegisterWndClass(0), "Canvas", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CCountingIndicator indicator(&window, 2.0, 2.0, 0, 0);
    POINT start = {10, 10};
    ASSERT_TRUE(indicator.StartDrag(start));
    POINT step = {20, 40};
    indicator.Process(step);
    EXPECT_EQ(1, indicator.draws);
    EXPECT_TRUE(indicator.IsDrawn());
    EXPECT_DOUBLE_EQ(10.0, indicator.GetCurrentPoint().x);
    EXPECT_DOUBLE_EQ(20.0, indicator.GetCurrentPoint().y);
    indicator.Process(step);
    EXPECT_EQ(3, indicator.draws); // hidden, then shown again
    EXPECT_EQ((std::vector<double>{10.0, 10.0}), indicator.processedX);
    // Ending the drag draws once more to hide the shown indicator, so the later Refresh(false) has
    // nothing left to hide.
    EXPECT_TRUE(indicator.EndDrag(step));
    EXPECT_EQ(4, indicator.draws);
    EXPECT_FALSE(indicator.IsDrawn());
    indicator.Refresh(false);
    EXPECT_EQ(4, indicator.draws);

    // A copy keeps the drag type and the scale: pixel 4 at scale 2 is 2.
    CCountingIndicator copy(indicator);
    EXPECT_EQ(indicator.GetDragType(), copy.GetDragType());
    POINT pixel = {4, 6};
    EXPECT_DOUBLE_EQ(2.0, copy.TranslatePoint(pixel).x);
    window.DestroyWindow();
}

} // namespace
