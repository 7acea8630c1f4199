/*
 * Tests how an object panel follows the document its controller holds. The fixture links
 * controller and listener before an object is set, so each test drives the panel through
 * SetObject, SetName or Validate and then reads the recorded broadcasts or the summary text. Only
 * the set-up test gives the panel a window; the rest check it as plain state. The last two tests
 * leave the fixture out, because they decide for themselves which controllers exist and when they
 * go.
 */
#include "mfcutils/panels/CObjectPanel.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "mfcutils/panels/tests/SampleDocument.h"
#include "platform/gtest/WineGTest.h"

namespace {

class CSampleObjectPanel : public CObjectPanel {
public:
    CSampleObjectPanel() : CObjectPanel(IDD_TEST_PANEL, nullptr) {}
    // Counts calls and links nothing, because the fixture attaches the controller itself.
    void SetupController() override { ++setups; }
    int setups = 0;
};

class CObjectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make(300, 200));
        panel.SetController(&controller);
        panel.AddListener(&listener);
    }
    void TearDown() override { host.DestroyWindow(); }
    CTestHost host;
    CSampleController controller;
    // Members are destroyed in reverse order, so document and listener go while the panel still
    // exists, and the panel goes before its controller.
    CSampleObjectPanel panel;
    CRecordingListener listener;
    CSampleDocument document;
};

TEST_F(CObjectPanelTest, SetupRunsWhenTheDialogInitialises) {
    EXPECT_EQ(0, panel.setups);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    EXPECT_EQ(1, panel.setups);
}

TEST_F(CObjectPanelTest, AutoShowEnablesThePanelOnlyWhileItHasAnObject) {
    panel.SetAutoShow(true);
    // No object is set yet, so switching auto-show on disables the panel at once. The listener is
    // not cleared in this test, so the enable counts run on: 1 here, 2 with the document, 3 after
    // null.
    EXPECT_FALSE(panel.IsEnabled());
    EXPECT_EQ(1, listener.Count(CPanel::kPanelEnabled));
    EXPECT_EQ(0, listener.Count(CPanel::kPanelTextChanged)); // a disabled panel has no summary to refresh

    panel.SetObject(&document);
    EXPECT_EQ(&document, panel.GetObjectA());
    EXPECT_TRUE(panel.IsEnabled());
    EXPECT_EQ(2, listener.Count(CPanel::kPanelEnabled));
    EXPECT_EQ(1, listener.Count(CPanel::kPanelTextChanged));

    panel.SetObject(nullptr);
    EXPECT_FALSE(panel.IsEnabled());
    EXPECT_EQ(3, listener.Count(CPanel::kPanelEnabled));
}

TEST_F(CObjectPanelTest, ObjectChangesRefreshTheSummaryOnlyWhileEnabled) {
    panel.SetObject(&document);
    // Drops what SetObject itself announced, so the count of one below belongs to the rename
    // alone.
    listener.heard.clear();
    document.SetName("clip");
    EXPECT_EQ(1, listener.Count(CPanel::kPanelTextChanged));
    panel.SetEnable(false);
    listener.heard.clear();
    document.SetName("other");
    EXPECT_EQ(0, listener.Count(CPanel::kPanelTextChanged));
}

TEST_F(CObjectPanelTest, AFailedValidationAsksForThePanelsSectionToOpen) {
    panel.SetObject(&document);
    listener.heard.clear();
    document.mSize = -1;
    document.Validate(true);
    ASSERT_EQ(1, listener.Count(CPanel::kPanelExpand));
    for (const SHeard& h : listener.heard)
        if (h.message == CPanel::kPanelExpand) {
            // The panel passes itself as p, which tells a receiver whose section has to open.
            EXPECT_EQ(static_cast<void*>(&panel), h.p);
        }
}

TEST_F(CObjectPanelTest, TheSummaryJoinsBothControllersAndCarriesTheValidity) {
    CSampleController second;
    CSampleDocument other;
    panel.SetController2(&second);
    // The second document goes straight to the second controller, while panel.SetObject below
    // feeds the first; the order in "clip, folder" rests on this.
    second.SetObject(&other, false);
    panel.SetObject(&document);
    struct {
        const char* first;
        const char* second;
        LONG size;
        const char* text;
        bool valid;
    } cases[] = {
        {"clip", "folder", 0, "clip, folder", true},
        {"", "folder", 0, "folder", true},
        {"clip", "folder", -1, "clip, folder", false},
    };
    for (auto& c : cases) {
        document.mName = c.first;
        other.mName = c.second;
        document.mSize = c.size;
        // Starts as the opposite of the expected result, so a call that leaves the flag untouched
        // fails the case.
        bool valid = !c.valid;
        EXPECT_STREQ(c.text, panel.GetDetailedText(valid)) << c.text;
        EXPECT_EQ(c.valid, valid) << c.text;
    }
}

TEST(CObjectPanel, WithoutAControllerItIgnoresObjectsAndReportsNoText) {
    CSampleObjectPanel panel;
    CSampleDocument document;
    panel.SetObject(&document);
    EXPECT_EQ(nullptr, panel.GetObjectA());
    bool valid = false;
    EXPECT_STREQ("", panel.GetDetailedText(valid));
    EXPECT_FALSE(valid); // left as the caller set it
}

TEST(CObjectPanel, ControllersThatGoLeaveNoLinkBehind) {
    CSampleController controller;
    {
        CSampleObjectPanel panel;
        panel.SetController(&controller);
        EXPECT_EQ(1, controller.GetListeners().GetItemCount());
        // Declared after the panel and so destroyed before it; by then the panel is back on the
        // first controller.
        CSampleController replacement;
        panel.SetController(&replacement);
        EXPECT_EQ(0, controller.GetListeners().GetItemCount());
        // Links the first controller once more, so that its count can only return to 0 through the
        // panel's destruction at the end of the block.
        panel.SetController(&controller);
    }
    EXPECT_EQ(0, controller.GetListeners().GetItemCount());
}

} // namespace
