/*
 * Drives a top panel through its file commands and direct calls and checks the object, the stored
 * path, the file on disk and the announcements. The fixture puts the panel in a host window, gives
 * it a sample document and records its messages. The last test uses a panel without window or
 * object.
 */
#include "mfcutils/panels/CTopPanel.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "mfcutils/panels/tests/SampleDocument.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/tests/DialogDriver.h"
#include "platform/gtest/WineGTest.h"

namespace {

// Stands in for a concrete panel: the test decides which object it edits, null by default, and can
// count the refreshes.
class CSampleTopPanel : public CTopPanel {
public:
    CSampleTopPanel() : CTopPanel(IDD_TEST_PANEL, nullptr) {}
    CPersistObject* GetObjectA() override { return mObject; }
    void Refresh() override { ++refreshes; }
    CPersistObject* mObject = nullptr;
    int refreshes = 0;
};

class CTopPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make(300, 200));
        panel.mObject = &document;
        ASSERT_TRUE(panel.CreateInWindow(&host));
        // The listener joins after creation, so the counts start with what the test itself does.
        panel.AddListener(&listener);
    }
    void TearDown() override { host.DestroyWindow(); }
    // SendMessage returns only after the command was handled, so results can be checked on the
    // next line.
    void Command(UINT id) { panel.SendMessage(WM_COMMAND, id, 0); }

    CTestFolder folder;
    CTestHost host;
    CSampleDocument document;
    CSampleTopPanel panel;
    CRecordingListener listener;
};

TEST_F(CTopPanelTest, LoadingAPathRefreshesAndAnnouncesIt) {
    std::string file = folder.Path("one.tst");
    document.mName = "saved";
    panel.GetFilePath() = file.c_str();
    panel.SaveData();
    // The name is emptied so that only the file can bring "saved" back.
    document.mName = "";
    panel.LoadData(file.c_str());
    EXPECT_STREQ("saved", document.mName);
    EXPECT_EQ(1, panel.refreshes);
    EXPECT_EQ(1, listener.Count(CTopPanel::kTopPanelPathChanged));

    Command(CTopPanel::kFileNew);
    EXPECT_STREQ("", document.mName); // cleaned
    EXPECT_STREQ("", panel.GetFilePath());
    EXPECT_EQ(2, listener.Count(CTopPanel::kTopPanelPathChanged));
}

TEST_F(CTopPanelTest, SaveWithoutAPathAsksForOneAndACancelledPromptChangesNothing) {
    {
        // The driver has to exist before the command, which does not return until the prompt is
        // closed. Null stands for cancelling, a path for choosing that file.
        DialogDriver driver(CFilePrompter::kSaveTitle, nullptr);
        Command(CTopPanel::kFileSave);
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_STREQ("", panel.GetFilePath());
    EXPECT_EQ(0, listener.Count(CTopPanel::kTopPanelPathChanged));

    std::string file = folder.Path("chosen.tst");
    document.mName = "kept";
    {
        DialogDriver driver(CFilePrompter::kSaveTitle, file.c_str());
        Command(CTopPanel::kFileSave);
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_STREQ(file.c_str(), panel.GetFilePath());
    EXPECT_EQ(1, listener.Count(CTopPanel::kTopPanelPathChanged));
    // Loading into a second document checks what reached the file, not what the panel's document
    // still holds in memory.
    CSampleDocument copy;
    ASSERT_TRUE(UPersistUtils::Load(file.c_str(), copy));
    EXPECT_STREQ("kept", copy.mName);

    // With a path, Save writes there without asking.
    document.mName = "again";
    Command(CTopPanel::kFileSave);
    ASSERT_TRUE(UPersistUtils::Load(file.c_str(), copy));
    EXPECT_STREQ("again", copy.mName);
}

TEST(CTopPanel, WithoutAnObjectNothingIsReadOrWritten) {
    CTestFolder folder;
    std::string file = folder.Path("none.tst");
    CSampleTopPanel panel;
    panel.GetFilePath() = file.c_str();
    panel.SaveData();
    EXPECT_EQ("<missing>", ReadBytes(file));
    panel.LoadData(file.c_str());
    // The panel refreshes even though there was no object to load into.
    EXPECT_EQ(1, panel.refreshes);
}

} // namespace
