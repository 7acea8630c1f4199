/*
 * Checks that a CProgressAction with no overrides reports empty text, zero progress and no detail,
 * and that a parent's detail text and progress are taken from its child action.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CProgressAction.h"

namespace {

class Step : public CProgressAction {
public:
    Step(const char* text, double progress, CProgressAction* child = nullptr)
        : mText(text), mProgress(progress), mChild(child) {}
    const char* GetText() override { return mText; }
    double GetProgress() override { return mProgress; }
    CProgressAction* GetChildAction() override { return mChild; }

private:
    // The pointers are borrowed, so text and child must outlive the Step.
    const char* mText;
    double mProgress;
    CProgressAction* mChild;
};

} // namespace

TEST(CProgressAction, BaseReportsNothing) {
    CProgressAction action;
    EXPECT_STREQ("", action.GetText());
    EXPECT_EQ(0.0, action.GetProgress());
    EXPECT_EQ(nullptr, action.GetChildAction());
    EXPECT_FALSE(action.HasDetail());
    // Starting at 0.5 shows that GetDetail writes 0 even when there is no child.
    double progress = 0.5;
    EXPECT_EQ(nullptr, action.GetDetail(progress));
    EXPECT_EQ(0.0, progress);
}

TEST(CProgressAction, DetailComesFromTheChild) {
    Step child("file 2 of 3", 0.25);
    Step parent("Converting", 0.6, &child);
    EXPECT_TRUE(parent.HasDetail());
    EXPECT_STREQ("file 2 of 3", parent.GetDetailText());
    EXPECT_EQ(0.25, parent.GetDetailProgress());
    double progress = 0;
    EXPECT_STREQ("file 2 of 3", parent.GetDetail(progress));
    EXPECT_EQ(0.25, progress);
}
