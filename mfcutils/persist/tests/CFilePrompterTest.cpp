/*
 * Tests the file and folder prompters at two levels. The filter lists that UFilePrompterTypes
 * fills in are compared as plain data, while the prompts themselves run real modal dialogs that a
 * DialogDriver answers. PromptTest gives each dialog test a temporary folder as current directory
 * and an ini file for the remembered filter. A driver has to exist before the prompt call, which
 * blocks until the dialog closes, and is asked afterwards what it saw.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CDirectoryPrompter.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/UFilePrompterTypes.h"
#include "mfcutils/persist/tests/DialogDriver.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"
#include "mfcutils/persist/tests/StBusyFolder.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The titles in index order, so that a whole list can be compared at once.
std::vector<std::string> Titles(const CFilePrompter& prompter) {
    std::vector<std::string> titles;
    for (int i = 0; i < prompter.GetFilterCount(); ++i)
        titles.push_back(static_cast<LPCSTR>(prompter.GetFilterTitle(i)));
    return titles;
}

// A bare "xml" gets "*." in front, while a text that is already a pattern, or several joined by
// semicolons, stays as given. A copied prompter carries the same filter titles.
TEST(CFilePrompter, AnExtensionAloneBecomesAPattern) {
    CFilePrompter prompter;
    prompter.AddFilter("xml", "a");
    prompter.AddFilter("*.xml", "b");
    prompter.AddFilter("*.3gp;*.3g2", "c");
    EXPECT_STREQ("*.xml", prompter.GetFilterPattern(0));
    EXPECT_STREQ("*.xml", prompter.GetFilterPattern(1));
    EXPECT_STREQ("*.3gp;*.3g2", prompter.GetFilterPattern(2));
    CFilePrompter copy(prompter);
    EXPECT_EQ(Titles(prompter), Titles(copy));
}

// Each row pins a list by its length and its two ends. The full list for media 3 and family 2 has
// 35 entries, not the 15 + 19 = 34 of the separate video and audio lists, so it cannot be replaced
// by joining them.
TEST(UFilePrompterTypes, OpenListsByMediaAndFamily) {
    const struct {
        LONG media, family;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {1, 1, 17, "3GPP/3GPP2 - Mobile Phone Video (*.3gp;*.3g2)", "XVID - XviD Video (*.xvid)"},
        {3, 1, 17, "3GPP/3GPP2 - Mobile Phone Video (*.3gp;*.3g2)", "XVID - XviD Video (*.xvid)"},
        {1, 2, 15, "3GPP/3GPP2 - Mobile Phone Video (*.3gp;*.3g2)", "XVID - XviD Video (*.xvid)"},
        {2, 2, 19, "AC3 - Dolby Digital (*.ac3)", "WMA - Windows Media Audio (*.wma)"},
        {3, 2, 35, "3GPP/3GPP2 - Mobile Phone Video (*.3gp;*.3g2)", "XVID - XviD Video (*.xvid)"},
        {8, 8, 3, "BMP - Windows Bitmap (*.bmp)", "JPG - JPEG (*.jpg;*.jpeg)"},
        {1, 4, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "media " << c.media << " family " << c.family);
        CFilePrompter prompter;
        UFilePrompterTypes::FillOpenPrompter(&prompter, c.media, c.family);
        std::vector<std::string> titles = Titles(prompter);
        ASSERT_EQ(static_cast<size_t>(c.count), titles.size());
        // front and back are undefined on an empty vector, which the last row expects.
        if (c.count) {
            EXPECT_EQ(c.first, titles.front());
            EXPECT_EQ(c.last, titles.back());
        }
    }
    // A null prompter must be accepted and the call simply return.
    UFilePrompterTypes::FillOpenPrompter(nullptr, 3, 2);
}

// Looks at single places inside the lists, where the lengths and ends checked above would not
// notice two entries changing places. The positions matter because a filter is remembered by its
// number, not by its title.
TEST(UFilePrompterTypes, TheListsKeepTheirOrder) {
    CFilePrompter audio, all, video;
    UFilePrompterTypes::FillOpenPrompter(&audio, 2, 2);
    UFilePrompterTypes::FillOpenPrompter(&all, 3, 2);
    UFilePrompterTypes::FillOpenPrompter(&video, 1, 1);
    // APE before AIFF in the audio list, the other way round in the full list.
    EXPECT_EQ("APE - Monkey Audio (*.ape)", Titles(audio)[1]);
    EXPECT_EQ("AIFF/AIFC - MacOS AIFF (*.aif;*.aifc;*.aiff)", Titles(all)[2]);
    EXPECT_EQ("TTA - The True Audio Encoder(*.tta)", Titles(audio)[13]);
    EXPECT_EQ("VOB - DVD Media File (*.vob)", Titles(all)[30]);
    EXPECT_EQ("GIF - Animated GIF (*.gif)", Titles(video)[7]);
    EXPECT_STREQ("*.mpg;*.mpeg;*.mp1;*.mpe", video.GetFilterPattern(12));
    EXPECT_STREQ("*.mp4;*m4a", audio.GetFilterPattern(5));
}

// Media and format together choose at most one filter: format 251 gives the *.wmv filter for media
// 1 but nothing for media 2.
TEST(UFilePrompterTypes, SaveFilterOfAnOutputFormat) {
    const struct {
        LONG media, format;
        const char* title; // null: no filter
        const char* pattern;
    } cases[] = {
        {1, 620, "FLIC Animation (*.flc)", "*.flc"},
        {1, 251, "Windows Media Video (*.wmv)", "*.wmv"},
        {1, 400, "MPEG Video (*.mpg)", "*.mpg"},
        {2, 300, "MPEG Layer-3 Audio(*.mp3)", "*.mp3"},
        {2, 1100, "OGG Vorbis (*.ogg)", "*.ogg"},
        {2, 500, "Audio for Windows (*.wav)", "*.wav"},
        {1, 2022, nullptr, nullptr},
        {2, 251, nullptr, nullptr},
        {3, 100, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "media " << c.media << " format " << c.format);
        CFilePrompter prompter;
        UFilePrompterTypes::FillSavePrompter(&prompter, c.media, c.format);
        ASSERT_EQ(c.title ? 1 : 0, prompter.GetFilterCount());
        if (c.title) {
            EXPECT_STREQ(c.title, prompter.GetFilterTitle(0));
            EXPECT_STREQ(c.pattern, prompter.GetFilterPattern(0));
        }
    }
}

// The dialogs run in a thread with OLE initialised, as a program's is: the
// folder browser does not show without it.
class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        OleInitialize(nullptr);
        // The current directory belongs to the whole process, so it is saved here for TearDown to
        // put back.
        GetCurrentDirectoryA(MAX_PATH, mSavedDirectory);
        // Bare names typed into a dialog, such as "movie", are expected to resolve to this folder.
        SetCurrentDirectoryA(mFolder.Path().c_str());
        for (const char* file : {"a.txt", "b.txt", "c.avi"})
            WriteBytes(mFolder.Path(file), "x");
        // The remembered filter goes to an ini file inside the temporary folder, so no test sees a
        // choice left by another.
        mProfile.SetIniFile(mFolder.Path("settings.ini").c_str());
    }
    void TearDown() override {
        // Leaves the temporary folder before mFolder is destroyed, because Windows does not remove
        // a directory that is some process's current one.
        SetCurrentDirectoryA(mSavedDirectory);
        OleUninitialize();
    }

    TestTempFolder mFolder;
    CIniProfile mProfile;
    char mSavedDirectory[MAX_PATH];
};

TEST_F(PromptTest, OpenWithoutFiltersShowsAllFilesAloneAndGivesThePathAndExtension) {
    CFilePrompter prompter;
    // Created before PromptOpen, since that call does not return until something has answered the
    // dialog.
    DialogDriver driver(CFilePrompter::kOpenTitle, mFolder.Path("a.txt").c_str());
    ASSERT_TRUE(prompter.PromptOpen(false));
    ASSERT_TRUE(driver.Answered());
    // With no filter added, the dialog still offers one entry.
    EXPECT_EQ(std::vector<std::string>{"All Files"}, driver.Filters());
    EXPECT_EQ(0, driver.SelectedFilter());
    ASSERT_EQ(1, prompter.GetSelectedCount());
    CString extension;
    EXPECT_STREQ(mFolder.Path("a.txt").c_str(), prompter.GetFile(0, extension));
    EXPECT_STREQ("txt", extension);
    // Forgets the chosen files, so the same prompter can be used again from an empty list.
    prompter.ResetFileList();
    EXPECT_EQ(0, prompter.GetSelectedCount());
}

TEST_F(PromptTest, TheRememberedFilterIsWhereTheNextOpenStarts) {
    CRegistry fileType("Open", "File Type", &mProfile);
    CFilePrompter prompter(&fileType);
    UFilePrompterTypes::FillOpenPrompter(&prompter, 8, 8);
    {
        // The last argument makes the driver pick the filter with the zero-based index 1 before it
        // confirms.
        DialogDriver driver(CFilePrompter::kOpenTitle, mFolder.Path("a.txt").c_str(), 1);
        ASSERT_TRUE(prompter.PromptOpen(false));
        ASSERT_TRUE(driver.Answered());
        // The three image filters plus the "All Files" entry that opening adds at the end, which
        // therefore has index 3.
        EXPECT_EQ(4u, driver.Filters().size());
        EXPECT_EQ("All Files", driver.Filters().back());
        EXPECT_EQ(3, driver.SelectedFilter()); // nothing remembered yet: All Files
    }
    // The stored number counts from one: the choice with index 1 is kept as 2. The 0 passed here
    // is only the default for a missing value, so a 2 proves that the choice was written.
    EXPECT_EQ(2u, fileType.GetValue(0));
    {
        // A null answer cancels the dialog. The filter is noted all the same, and the stored 2
        // must show up again as index 1.
        DialogDriver driver(CFilePrompter::kOpenTitle, nullptr);
        EXPECT_FALSE(prompter.PromptOpen(false));
        ASSERT_TRUE(driver.Answered());
        EXPECT_EQ(1, driver.SelectedFilter());
    }
    // A cancelled prompt leaves no files, not even a.txt from the prompt before it.
    EXPECT_EQ(0, prompter.GetSelectedCount());
}

TEST_F(PromptTest, MultipleSelectionGivesEveryFileWithItsFolder) {
    CFilePrompter prompter;
    // Quoted names separated by spaces are how the open dialog takes several files. It reports the
    // folder once and the names after it, so GetFile has to give each name its folder again.
    DialogDriver driver(CFilePrompter::kOpenTitle, "\"a.txt\" \"c.avi\"");
    ASSERT_TRUE(prompter.PromptOpen(true));
    ASSERT_TRUE(driver.Answered());
    ASSERT_EQ(2, prompter.GetSelectedCount());
    CString extension;
    EXPECT_STREQ(mFolder.Path("a.txt").c_str(), prompter.GetFile(0, extension));
    EXPECT_STREQ("txt", extension);
    EXPECT_STREQ(mFolder.Path("c.avi").c_str(), prompter.GetFile(1, extension));
    EXPECT_STREQ("avi", extension);
}

TEST_F(PromptTest, SaveOffersTheDefaultNameAndAddsTheFiltersExtension) {
    CRegistry fileType("Save", "File Type", &mProfile);
    CFilePrompter prompter(&fileType);
    // Media 1 with format 100 is the AVI filter, the single one offered below.
    UFilePrompterTypes::FillSavePrompter(&prompter, 1, 100);
    prompter.SetDefault("clip.avi");
    CString extension;
    {
        DialogDriver driver(CFilePrompter::kSaveTitle, ""); // OK on what the dialog offers
        ASSERT_TRUE(prompter.PromptSaveAs());
        ASSERT_TRUE(driver.Answered());
        // Unlike opening, saving adds no "All Files" entry.
        EXPECT_EQ(std::vector<std::string>{"Audio Visual Interleave (*.avi)"}, driver.Filters());
    }
    ASSERT_EQ(1, prompter.GetSelectedCount());
    EXPECT_STREQ(mFolder.Path("clip.avi").c_str(), prompter.GetFile(0, extension));
    // Counted from one again, so the only filter is stored as 1.
    EXPECT_EQ(1u, fileType.GetValue(0));
    {
        // Typed without an extension; the filter "*.avi" supplies it, which gives movie.avi.
        DialogDriver driver(CFilePrompter::kSaveTitle, "movie");
        ASSERT_TRUE(prompter.PromptSaveAs());
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_STREQ(mFolder.Path("movie.avi").c_str(), prompter.GetFile(0, extension));
    EXPECT_STREQ("avi", extension);
}

TEST_F(PromptTest, TheFolderPrompterStartsAtTheDefaultFolderOrItsNearestExistingParent) {
    const std::string movies = mFolder.Path("busy\\movies\\psp");
    ASSERT_TRUE(CreateDirectoryA(mFolder.Path("busy").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(mFolder.Path("busy\\movies").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(movies.c_str(), nullptr));
    // Folder settings keep their closing backslash; a folder not made yet
    // opens at its parent; a folder below one that keeps changing is found.
    const struct {
        std::string start;
        std::string chosen;
        bool busy;
    } cases[] = {
        {mFolder.Path(), mFolder.Path(), false},
        {mFolder.Path() + "\\", mFolder.Path(), false},
        {movies + "\\", movies, true},
        {movies + "\\not\\yet\\", movies, true},
    };
    // One prompter serves all rows, so each row must replace the default folder of the row before,
    // and the last choice is still there for the cancel at the end.
    CDirectoryPrompter prompter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        prompter.SetDefaultPath(c.start.c_str());
        {
            // Declared before the driver and so destroyed after it: the folder keeps changing for
            // as long as the dialog is being answered.
            std::unique_ptr<StBusyFolder> busy(c.busy ? new StBusyFolder(mFolder.Path("busy")) : nullptr);
            // The empty answer confirms whatever folder the dialog has selected by itself, so the
            // path returned shows where it started.
            DialogDriver driver("Browse for Folder", "");
            ASSERT_TRUE(prompter.PromptOpen());
            ASSERT_TRUE(driver.Answered());
        }
        EXPECT_STREQ(c.chosen.c_str(), prompter.GetPath());
    }
    // A default that differs from the last choice, so the check below can tell the two apart.
    prompter.SetDefaultPath(mFolder.Path("..").c_str());
    {
        DialogDriver driver("Browse for Folder", nullptr);
        EXPECT_FALSE(prompter.PromptSaveAs());
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_STREQ(movies.c_str(), prompter.GetPath()); // a cancel keeps the last choice
}

} // namespace
