/*
 * Runs real main panels inside a host window and checks what their document file holds afterwards.
 * The fixture starts each test without the file, and RunPanel takes a panel through creation,
 * which loads, and destruction, which saves. The tests pass data from one panel to the next only
 * through that file, so a value found in a fresh document must have been read from disk. File Open
 * and File Save are sent as commands while a driver answers the prompt.
 */
#include "mfcutils/panels/CMainPanel.h"
#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "mfcutils/panels/tests/SampleDocument.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "mfcutils/persist/tests/DialogDriver.h"
#include "platform/gtest/WineGTest.h"

namespace {

// The document of these tests lives in "Data.xml" of the user's
// application-data folder, which is the test program's own.
class CMainPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        UDirectoryUtils::CreateDirectoryIfNotExist(UDirectoryUtils::GetUserAppDataDirectory());
        path = static_cast<LPCSTR>(UDirectoryUtils::GetUserAppDataDirectory() + "Data.xml");
        ::DeleteFileA(path.c_str());
        ASSERT_TRUE(host.Make(400, 300));
    }
    void TearDown() override {
        host.DestroyWindow();
        ::DeleteFileA(path.c_str());
    }
    // Creates a main panel for the document and destroys its window again.
    void RunPanel(CSampleDocument* document, CSampleDocument* lateDocument = nullptr) {
        CMainPanel panel(IDD_TEST_MAIN_PANEL, nullptr);
        panel.mHost.SetDataObject(document);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(panel.CreateInWindow(&host));
        // The panel noted at creation whether it had a document, so one set here is not saved by
        // DestroyWindow.
        if (lateDocument)
            panel.mHost.SetDataObject(lateDocument);
        panel.DestroyWindow();
    }
    StApplicationId mId{4242};
    std::string path;
    CTestHost host;
};

TEST_F(CMainPanelTest, TheDocumentIsLoadedAtCreationAndSavedAtDestruction) {
    CSampleDocument first;
    first.mName = "my list";
    first.mSize = 3;
    RunPanel(&first); // no file yet: the first run writes it
    ASSERT_NE("<missing>", ReadBytes(path));

    // Declared outside the block because the save in the panel's destructor still uses it.
    CSampleDocument second;
    {
        CMainPanel panel(IDD_TEST_MAIN_PANEL, nullptr);
        panel.mHost.SetDataObject(&second);
        ASSERT_TRUE(panel.CreateInWindow(&host));
        EXPECT_STREQ("my list", second.mName);
        EXPECT_EQ(3, second.mSize);
        second.mName = "changed";
    } // the object goes before its window: the save still runs
    CSampleDocument third;
    RunPanel(&third);
    EXPECT_STREQ("changed", third.mName);
}

// What the file held is never lost: it is kept beside the document, which is
// then saved in its place.
TEST_F(CMainPanelTest, AFileThatCannotBeReadIsKeptBesideTheNewOne) {
    // The explicit length keeps the leading zero byte, at which a plain C string would end: four
    // escapes, five characters and the literal's closing zero make 10.
    const std::string files[] = {"name=my list\r\nsize=3\r\n", std::string("\x00\x01\xFF\xFE junk", 10),
                                 "<?xml version=\"1.0\"?>\r\n"};
    const std::string kept = path + ".damaged";
    for (const std::string& damaged : files) {
        // Without this, a copy kept in the previous round could satisfy the check below.
        DeleteFileA(kept.c_str());
        WriteBytes(path, damaged);
        CSampleDocument document;
        document.mName = "empty";
        RunPanel(&document);
        EXPECT_EQ(damaged, ReadBytes(kept));
        // A failed load doesn't stop the save: that depends only on a document having been set at
        // creation.
        EXPECT_NE(std::string::npos, ReadBytes(path).find("<name>empty</name>"));
        EXPECT_STREQ("empty", document.mName);
    }
    DeleteFileA(kept.c_str());
}

TEST_F(CMainPanelTest, ADocumentGivenAfterCreationNeverReplacesTheFile) {
    CSampleDocument stored;
    stored.mName = "stored";
    RunPanel(&stored);
    const std::string before = ReadBytes(path);

    CSampleDocument late;
    late.mName = "never loaded";
    RunPanel(nullptr, &late);
    EXPECT_EQ(before, ReadBytes(path));
}

TEST_F(CMainPanelTest, FileSaveAndFileOpenGoThroughTheDataHost) {
    CTestFolder folder;
    std::string chosen = folder.Path("list.xml");
    CSampleDocument document;
    CMainPanel panel(IDD_TEST_MAIN_PANEL, nullptr);
    panel.mHost.SetDataObject(&document);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    document.mName = "picked";
    {
        // The driver has to exist first, since SendMessage returns only after the command's
        // handler has finished.
        DialogDriver driver(CFilePrompter::kSaveTitle, chosen.c_str());
        panel.SendMessage(WM_COMMAND, CMainPanel::kFileSave, 0);
        ASSERT_TRUE(driver.Answered());
    }
    ASSERT_NE("<missing>", ReadBytes(chosen));
    // Cleared so that "picked" can only come back from the chosen file.
    document.mName = "";
    {
        DialogDriver driver(CFilePrompter::kOpenTitle, chosen.c_str());
        panel.SendMessage(WM_COMMAND, CMainPanel::kFileOpen, 0);
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_STREQ("picked", document.mName);
    panel.DestroyWindow();
}

} // namespace
