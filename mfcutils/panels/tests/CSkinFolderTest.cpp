/*
 * Tests window positions kept in a folder's skin.ini. The first CSkinFolder becomes the process's
 * own, and the static LoadAll and SaveAll work through it. A location ties itself to that folder
 * when it is constructed, so the folder has to exist first; each location then reads and writes
 * its own section of the file. The window variant also moves a window on loading and can take its
 * rectangle back.
 */
#include "mfcutils/panels/CSkinFolder.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "mfcutils/panels/tests/SampleDocument.h"
#include "platform/gtest/WineGTest.h"

namespace {

std::string IniValue(const std::string& file, const char* section, const char* key) {
    char text[64] = {};
    ::GetPrivateProfileStringA(section, key, "<none>", text, sizeof text, file.c_str());
    return text;
}

class CSkinFolderTest : public ::testing::Test {
protected:
    // The pointer is shared by the whole process, so a folder left over from an earlier test is
    // caught here before it can mislead this one.
    void SetUp() override { ASSERT_EQ(nullptr, CSkinFolder::sSkinFolder); }
    CTestFolder first;
    CTestFolder second;
};

TEST_F(CSkinFolderTest, TheFirstFolderIsTheProcesssOwnUntilItGoes) {
    {
        CSkinFolder folder(first.Folder().c_str());
        EXPECT_EQ(&folder, CSkinFolder::sSkinFolder);
        EXPECT_STREQ((first.Folder() + "skin.ini").c_str(), folder.GetIniFile().GetPath());
        {
            // A second folder neither takes the first one's place nor clears the pointer when it
            // is destroyed.
            CSkinFolder other(second.Folder().c_str());
            EXPECT_EQ(&folder, CSkinFolder::sSkinFolder);
        }
        EXPECT_EQ(&folder, CSkinFolder::sSkinFolder);
    }
    EXPECT_EQ(nullptr, CSkinFolder::sSkinFolder);
    CSkinFolder::LoadAll(); // nothing to tell
    CSkinFolder::SaveAll();
}

TEST_F(CSkinFolderTest, LocationsWriteAndReadTheirFourValuesInSkinIni) {
    CSkinFolder folder(first.Folder().c_str());
    std::string ini = first.Path("skin.ini");
    CSkinLocation list("List");
    list.SetLeft(10);
    list.SetTop(20);
    list.SetWidth(300);
    list.SetHeight(4000);
    CSkinFolder::SaveAll();
    EXPECT_EQ("10", IniValue(ini, "List", "Left"));
    EXPECT_EQ("20", IniValue(ini, "List", "Top"));
    EXPECT_EQ("300", IniValue(ini, "List", "Width"));
    EXPECT_EQ("4000", IniValue(ini, "List", "Height"));

    // Missing keys keep what the location holds (0 for a new one).
    ::WritePrivateProfileStringA("Video", "Left", "7", ini.c_str());
    CSkinLocation video("Video");
    video.SetHeight(99);
    CSkinFolder::LoadAll();
    // Only Left is in the file for this section, so it becomes 7, Height keeps its 99 and the
    // other two stay 0. The first location reads back the 4000 it has just saved.
    EXPECT_EQ(7u, video.GetLeft());
    EXPECT_EQ(0u, video.GetTop());
    EXPECT_EQ(0u, video.GetWidth());
    EXPECT_EQ(99u, video.GetHeight());
    EXPECT_EQ(4000u, list.GetHeight());
}

TEST_F(CSkinFolderTest, ChangingTheFolderReloadsEveryLocationFromTheNewFile) {
    ::WritePrivateProfileStringA("List", "Width", "111", first.Path("skin.ini").c_str());
    ::WritePrivateProfileStringA("List", "Width", "222", second.Path("skin.ini").c_str());
    CSkinFolder folder(first.Folder().c_str());
    CSkinLocation list("List");
    CRecordingListener listener;
    folder.AddListener(&listener);

    // Setting the same folder again reloads nothing, so the width is still 0 although the file
    // holds 111. It also shows that constructing a location does not load it.
    folder.SetFolder(first.Folder().c_str());
    EXPECT_EQ(0, listener.Count(CSkinFolder::kSkinLoadAll));
    EXPECT_EQ(0u, list.GetWidth());

    folder.SetFolder(second.Folder().c_str());
    EXPECT_EQ(1, listener.Count(CSkinFolder::kSkinLoadAll));
    EXPECT_EQ(222u, list.GetWidth());
    EXPECT_STREQ(second.Folder().c_str(), folder.GetFolder());
}

TEST_F(CSkinFolderTest, WithoutAFolderLocationsNeitherLoadNorSave) {
    CSkinLocation early("Early"); // made before the folder: never bound
    EXPECT_FALSE(early.Load());
    EXPECT_FALSE(early.Save());
    {
        CSkinFolder folder(first.Folder().c_str());
        // A folder made later does not pick up this location: SaveAll passes it over, and its own
        // Save fails even while the folder exists.
        early.SetLeft(5);
        CSkinFolder::SaveAll();
        EXPECT_EQ("<none>", IniValue(first.Path("skin.ini"), "Early", "Left"));
        EXPECT_FALSE(early.Save());
    }
    CSkinLocation late("Late");
    // The folder is gone by now, so this location had nothing to bind to.
    EXPECT_FALSE(late.Load());
}

TEST_F(CSkinFolderTest, AWindowLocationMovesItsWindowAndTakesItsRectangleInTheParent) {
    CSkinFolder folder(first.Folder().c_str());
    CTestHost host;
    ASSERT_TRUE(host.Make(400, 300));
    CWnd child;
    ASSERT_TRUE(child.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(5, 6, 55, 46), &host, 1));

    // A folder exists here, so Load fails for want of a window.
    CSkinWindowLocation none("None", nullptr);
    EXPECT_FALSE(none.Load());

    CSkinWindowLocation location("Child", nullptr);
    location.SetWindow(&child);
    // SetWindow reads the rectangle at once, in the parent's coordinates: 5, 6, 55, 46 gives a
    // width of 50 and a height of 40.
    EXPECT_EQ(5u, location.GetLeft());
    EXPECT_EQ(6u, location.GetTop());
    EXPECT_EQ(50u, location.GetWidth());
    EXPECT_EQ(40u, location.GetHeight());

    std::string ini = first.Path("skin.ini");
    ::WritePrivateProfileStringA("Child", "Left", "100", ini.c_str());
    ::WritePrivateProfileStringA("Child", "Height", "70", ini.c_str());
    EXPECT_TRUE(location.Load());
    // The file holds only Left and Height, so top 6 and width 50 are kept: right is 100 + 50 = 150
    // and bottom is 6 + 70 = 76.
    EXPECT_EQ(CRect(100, 6, 150, 76), InParent(&child));

    child.MoveWindow(1, 2, 30, 40);
    // Takes over the moved window's rectangle, so that SaveAll replaces 100 and 70 in the file
    // with 1 and 40.
    location.GetWindowInfo();
    CSkinFolder::SaveAll();
    EXPECT_EQ("1", IniValue(ini, "Child", "Left"));
    EXPECT_EQ("40", IniValue(ini, "Child", "Height"));
    host.DestroyWindow();
}

} // namespace
