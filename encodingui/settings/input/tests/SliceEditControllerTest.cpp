// The slice button bar's rules without a player: the boundaries the skip
// buttons jump to and which buttons a position enables.
#include "encodingui/settings/input/CSliceEditController.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "mediadata/CMediaFile2.h"
#include "platform/gtest/WineGTest.h"

#include <memory>

namespace {

// Binds a controller to a file with two slices and a gap between them, so that positions before,
// on, between and after slices can all be tried. No button or player is needed for the skip rules.
class SliceEditControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Slices [10, 20] and [40, 60] of a 100 s file.
        file.SetDuration(100);
        file.GetSlice();
        // The trims leave [10, 60]. Adding at 20 cuts that into [10, 20] and [20, 60], removing at
        // 30 drops the second part, and adding at 40 with 60 as the end gives [40, 60].
        file.TrimLeft(10);
        file.TrimRight(60);
        file.AddSliceAtTime(20, 100);
        file.RemoveSliceAtTime(30);
        file.AddSliceAtTime(40, 60);
        ASSERT_TRUE(controller.SetObject(&file, true));
    }

    CMediaFile2 file;
    CSliceEditController controller;
};

TEST_F(SliceEditControllerTest, SkipsJumpToTheNeighbouringBoundaries) {
    // Checks the fixture's slices first, because every number in the table below is derived from
    // them.
    ASSERT_EQ(2, file.GetSliceCount());
    ASSERT_DOUBLE_EQ(10, file.GetSlice(0)->GetStart());
    ASSERT_DOUBLE_EQ(20, file.GetSlice(0)->GetEnd());
    ASSERT_DOUBLE_EQ(40, file.GetSlice(1)->GetStart());
    ASSERT_DOUBLE_EQ(60, file.GetSlice(1)->GetEnd());
    struct {
        // The start of the file and its duration count as boundaries beside the slice edges,
        // giving 0, 10, 20, 40, 60 and 100. A position on a boundary skips to its neighbours and
        // not to itself: from 20 the jumps go to 10 and 40.
        double t, previous, next;
    } const cases[] = {{5, 0, 10},   {10, 0, 20},  {15, 10, 20},  {20, 10, 40}, {30, 20, 40},
                       {40, 20, 60}, {50, 40, 60}, {60, 40, 100}, {80, 60, 100}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.previous, controller.SkipPrevious(c.t)) << c.t;
        EXPECT_DOUBLE_EQ(c.next, controller.SkipNext(c.t, 100)) << c.t;
    }
    // With no file bound there are no slice edges, so the skips fall back to 0 and to the duration
    // passed in.
    CSliceEditController unbound;
    EXPECT_DOUBLE_EQ(0, unbound.SkipPrevious(50));
    EXPECT_DOUBLE_EQ(100, unbound.SkipNext(50, 100));
}

TEST_F(SliceEditControllerTest, ButtonsFollowThePositionOnAClipABoundaryOrBetweenClips) {
    CPanelHost host;
    ASSERT_TRUE(host.Make());
    // The smart pointers own the buttons, while the raw array beside them is the form SetControls
    // takes. Both are indexed by EButton, so slot and enum value must agree.
    std::unique_ptr<CButton> owned[CSliceEditController::kButtonCount];
    CButton* buttons[CSliceEditController::kButtonCount];
    for (int i = 0; i < CSliceEditController::kButtonCount; ++i) {
        owned[i] = std::make_unique<CButton>();
        ASSERT_TRUE(
            owned[i]->Create("b", WS_CHILD | WS_VISIBLE, CRect(i * 20, 0, i * 20 + 18, 18), &host, 100 + i));
        buttons[i] = owned[i].get();
    }
    controller.SetControls(buttons);
    // No position has been given yet, so a refresh has to leave each button disabled.
    controller.Refresh();
    for (CButton* button : buttons)
        EXPECT_FALSE(button->IsWindowEnabled());

    auto on = [&](CSliceEditController::EButton b) { return buttons[b]->IsWindowEnabled() != FALSE; };
    struct {
        double position;
        // Some columns stand for two buttons: play also covers capture frame, split also covers
        // remove, and move covers both directions. At 20 and 40 the position is on a slice and on
        // its edge, so split and move are both on. The last row repeats 15 without a graph to show
        // that this flag alone turns them off.
        bool graph, play, split, add, move;
    } const cases[] = {{15, true, true, true, false, false},
                       {20, true, true, true, false, true},
                       {30, true, true, false, true, false},
                       {40, true, true, true, false, true},
                       {15, false, false, false, false, false}};
    for (const auto& c : cases) {
        controller.Update(c.position, c.graph);
        EXPECT_EQ(c.play, on(CSliceEditController::kPlay)) << c.position;
        EXPECT_EQ(c.play, on(CSliceEditController::kCaptureFrame)) << c.position;
        EXPECT_EQ(c.split, on(CSliceEditController::kSplit)) << c.position;
        EXPECT_EQ(c.split, on(CSliceEditController::kRemove)) << c.position;
        EXPECT_EQ(c.add, on(CSliceEditController::kAdd)) << c.position;
        EXPECT_EQ(c.move, on(CSliceEditController::kMoveBackward)) << c.position;
        EXPECT_EQ(c.move, on(CSliceEditController::kMoveForward)) << c.position;
    }
    // The child windows go before their parent and while the CButton objects that wrap them still
    // exist.
    for (auto& button : owned)
        button->DestroyWindow();
    host.DestroyWindow();
}

} // namespace
