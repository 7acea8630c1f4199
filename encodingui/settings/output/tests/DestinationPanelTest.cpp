// The output folder, output file, FTP and media library panels in a real
// window: built from their templates, filled from a model, user edits
// reaching the model.
#include "datacommon/CFtpInfo2.h"
#include "encodingui/SettingsPanelsResource.h"
#include "encodingui/settings/input/tests/NotificationCounter.h"
#include "encodingui/settings/output/CFtpInfo2Panel.h"
#include "encodingui/settings/output/CSaveFile2Panels.h"
#include "encodingui/settings/output/CiPodOutputPanel.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "mediadata/CSaveDir2.h"
#include "mediadata/CiPodConversion.h"
#include "mfcutils/app/UShellUtils.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

// Application ids for the panel constructors. The first keeps the base templates, the second
// selects the product's. It is 1 and not 0 because 0 would stand for the process's own id.
enum : DWORD { kNoProduct = 1, kProduct = 63387 };

// Kept at namespace scope because the opener is a plain function without access to the fixture.
// SetUp empties it, so each test counts from zero.
std::vector<std::string> sOpened;
void RecordOpen(const char* text) { sOpened.push_back(text ? text : ""); }

class DestinationPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make());
        sOpened.clear();
        // Replacing the opener keeps the tests from launching programs or folder windows. The
        // former one is kept so that TearDown can put it back for other tests.
        previousOpener = UShellUtils::SetOpener(RecordOpen);
    }
    void TearDown() override {
        UShellUtils::SetOpener(previousOpener);
        host.DestroyWindow();
    }
    // Sends the panel the notification a clicked button would send. SendMessage returns only after
    // the handler has run, so results can be checked on the next line. As the message goes to the
    // panel and not to the button, a disabled button does not stop it.
    void Press(CWnd* panel, int id) {
        ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Control(panel, id)));
    }
    // The validity flag is dropped; these tests compare only the text.
    std::string Summary(CObjectPanel& panel) {
        bool valid = false;
        return static_cast<const char*>(panel.GetDetailedText(valid));
    }

    // Parent window of the panels. They are locals of the test bodies, so they are destroyed
    // before TearDown destroys this window.
    CPanelHost host;
    UShellUtils::TOpener previousOpener = nullptr;
};

// Two panels watch one model, so a change made through either one, or directly on the model, has
// to show up in the other.
TEST_F(DestinationPanelTest, TheFolderPanelsWideLayoutHidesTheChoicesAndFollowsTheSameDirectoryFlag) {
    CSaveDir2Panel base(false, kNoProduct);
    CSaveDir2Panel wide(false, kProduct);
    EXPECT_EQ(11089u, base.GetId());
    EXPECT_EQ(11179u, wide.GetId());
    ASSERT_TRUE(base.CreateInWindow(&host));
    ASSERT_TRUE(wide.CreateInWindow(&host));
    EXPECT_TRUE(IsShown(&base, IDC_SAVE_SAME_DIR));
    EXPECT_TRUE(IsShown(&base, IDC_REPLACE_POLICY));

    CSaveDir2 dir;
    ASSERT_TRUE(dir.SetFilePath("Z:\\videos\\"));
    wide.SetObject(&dir);
    EXPECT_FALSE(IsShown(&wide, IDC_SAVE_SAME_DIR));
    EXPECT_FALSE(IsShown(&wide, IDC_SAVE_SPECIFY));
    EXPECT_FALSE(IsShown(&wide, IDC_REPLACE_POLICY));
    EXPECT_TRUE(IsShown(&wide, IDC_SAVE_PATH));
    EXPECT_EQ("Z:\\videos\\", TextOf(&wide, IDC_SAVE_PATH));
    EXPECT_EQ("Z:\\videos\\", Summary(wide));

    // The stored folder is not cleared here; only the flag changes, and with it the visible row
    // and the summary.
    ASSERT_TRUE(dir.SetSameDirectory(true));
    for (int id : {IDC_SAVE_PATH, IDC_SAVE_BROWSE, IDC_SAVE_EXPLORE})
        EXPECT_FALSE(IsShown(&wide, id)) << id;
    EXPECT_EQ("Same directory as input", Summary(wide));

    // The base layout's radio buttons switch the flag and the folder row.
    base.SetObject(&dir);
    EXPECT_TRUE(IsChecked(&base, IDC_SAVE_SAME_DIR));
    EXPECT_FALSE(IsShown(&base, IDC_SAVE_PATH));
    Click(&base, IDC_SAVE_SPECIFY, true);
    EXPECT_FALSE(dir.GetSameDirectory());
    EXPECT_TRUE(IsShown(&base, IDC_SAVE_PATH));
    // The click was made in the base panel. The wide one shows its row again only because it
    // follows the model's flag.
    EXPECT_TRUE(IsShown(&wide, IDC_SAVE_EXPLORE));
    EXPECT_FALSE(IsChecked(&base, IDC_SAVE_SAME_DIR));
}

TEST_F(DestinationPanelTest, ATypedFolderGetsItsBackslashAndExploreOpensThatFolder) {
    CSaveDir2Panel panel(false, kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CSaveDir2 dir;
    panel.SetObject(&dir);
    EXPECT_FALSE(IsEnabledControl(&panel, IDC_SAVE_EXPLORE));

    // A real folder is needed, because Explore opens only directories that exist.
    TestTempFolder folder;
    const std::string out = folder.Path("out");
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    Type(&panel, IDC_SAVE_PATH, out.c_str());
    // The backslash is added on the way into the model, and the field is then rewritten with the
    // stored form.
    EXPECT_EQ(out + "\\", std::string(static_cast<const char*>(dir.GetFilePath())));
    EXPECT_EQ(out + "\\", TextOf(&panel, IDC_SAVE_PATH));
    EXPECT_TRUE(IsEnabledControl(&panel, IDC_SAVE_EXPLORE));
    Press(&panel, IDC_SAVE_EXPLORE);
    ASSERT_EQ(1u, sOpened.size());
    // The opener receives the folder without the trailing backslash that the model stores.
    EXPECT_EQ(out, sOpened[0]);

    // Typing the stored text again changes nothing and keeps it shown.
    CNotificationCounter paths(dir, CPersistFile2::kPersistFilePathChanged);
    Type(&panel, IDC_SAVE_PATH, out.c_str());
    EXPECT_EQ(0, paths.Count());
    EXPECT_EQ(out + "\\", TextOf(&panel, IDC_SAVE_PATH));

    // A "folder" read from a list may name a program, a document or nothing:
    // Explore opens none of them.
    const std::string program = folder.Path("tool.exe");
    const std::string document = folder.Path("notes.txt");
    // The files are really created, so Explore must refuse them for not being directories; the
    // third path, "gone", is never created. The handles are closed at once so that the files do
    // not stay locked.
    for (const std::string& file : {program, document})
        CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    for (const std::string& path : {program, document, folder.Path("gone")}) {
        ASSERT_TRUE(dir.SetFilePath((path + "\\").c_str())) << path;
        Press(&panel, IDC_SAVE_EXPLORE);
        // The count stays at the one opening made earlier in this test.
        EXPECT_EQ(1u, sOpened.size()) << path;
    }

    // Empty text is accepted, unlike a path that is too long: it clears the folder, disables
    // Explore and makes validation report the missing folder.
    Type(&panel, IDC_SAVE_PATH, "");
    EXPECT_STREQ("", dir.GetFilePath());
    EXPECT_FALSE(IsEnabledControl(&panel, IDC_SAVE_EXPLORE));
    EXPECT_STREQ(CSaveDir2::kSaveDirNoFolderText, dir.ValidateSelf());
}

TEST_F(DestinationPanelTest, TheReplaceComboMapsItsEntriesToThePolicies) {
    CSaveDir2Panel panel(false, kNoProduct);
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CSaveDir2 dir;
    // Set before the panel gets the model, so the first selection checked comes from filling the
    // panel and not from a later notification.
    ASSERT_TRUE(dir.SetFileReplace(kFileReplaceRename));
    panel.SetObject(&dir);
    ASSERT_EQ(3, ItemCount(&panel, IDC_REPLACE_POLICY));
    EXPECT_EQ("Rename the output file automatically", SelectedText(&panel, IDC_REPLACE_POLICY));

    struct {
        const char* text;
        EFileReplace policy;
    } const cases[] = {{"Overwrite existing file", kFileReplaceOverwrite},
                       {"Rename the output file automatically", kFileReplaceRename},
                       {"Prompt whether to replace", kFileReplaceAsk}};
    // From the user to the model: each choice must store its policy.
    for (const auto& c : cases) {
        ASSERT_TRUE(Choose(&panel, IDC_REPLACE_POLICY, c.text)) << c.text;
        EXPECT_EQ(c.policy, dir.GetFileReplace()) << c.text;
    }
    for (const auto& c : cases) {
        // From the model to the combo. Another policy is set first so that the next call is a real
        // change; Ask moves away to Rename, the other two to Ask.
        dir.SetFileReplace(c.policy == kFileReplaceAsk ? kFileReplaceRename : kFileReplaceAsk);
        ASSERT_TRUE(dir.SetFileReplace(c.policy));
        EXPECT_EQ(c.text, SelectedText(&panel, IDC_REPLACE_POLICY)) << c.text;
    }

    // The loop above ended on the Ask policy, so choosing that entry again must not send a change.
    CNotificationCounter replaces(dir, CSaveFile2::kSaveFileFileReplaceChanged);
    Choose(&panel, IDC_REPLACE_POLICY, "Prompt whether to replace");
    EXPECT_EQ(0, replaces.Count());
    EXPECT_EQ(kFileReplaceAsk, dir.GetFileReplace());
}

TEST_F(DestinationPanelTest, TheFilePanelShowsTheNameAndOpensTheFileOrItsFolder) {
    CSaveFile2Panel panel(false, kNoProduct);
    // The product has no template of its own for this panel, so the base id 11087 stays.
    EXPECT_EQ(11087u, CSaveFile2Panel(false, kProduct).GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CSaveFile2 file;
    panel.SetObject(&file);
    EXPECT_FALSE(IsEnabledControl(&panel, IDC_SAVE_PLAY));
    EXPECT_EQ("", Summary(panel));

    Type(&panel, IDC_SAVE_PATH, "Z:/clips/movie.mp4");
    // Forward slashes are turned into backslashes before the path is stored, and the summary shows
    // only the part after the last one.
    EXPECT_STREQ("Z:\\clips\\movie.mp4", file.GetFilePath());
    EXPECT_EQ("movie.mp4", Summary(panel));
    EXPECT_TRUE(IsEnabledControl(&panel, IDC_SAVE_PLAY));
    // Play passes the path on even though its folder does not exist, while Explore checks the
    // folder first. Two presses therefore give one opening.
    Press(&panel, IDC_SAVE_PLAY);
    Press(&panel, IDC_SAVE_EXPLORE);
    ASSERT_EQ(1u, sOpened.size()) << "the file's folder does not exist";
    EXPECT_EQ("Z:\\clips\\movie.mp4", sOpened[0]);
    TestTempFolder clips;
    // The folder exists but the file is never created in it: Explore needs only the folder.
    Type(&panel, IDC_SAVE_PATH, clips.Path("movie.mp4").c_str());
    Press(&panel, IDC_SAVE_EXPLORE);
    ASSERT_EQ(2u, sOpened.size());
    EXPECT_EQ(clips.Path(), sOpened[1]);
    // Puts back the path that the refused edit below is expected to restore.
    Type(&panel, IDC_SAVE_PATH, "Z:/clips/movie.mp4");

    Choose(&panel, IDC_REPLACE_POLICY, "Rename the output file automatically");
    EXPECT_EQ(kFileReplaceRename, file.GetFileReplace());

    // A path too long for a Windows buffer is refused and the stored one comes back.
    Type(&panel, IDC_SAVE_PATH, ("Z:\\" + std::string(300, 'a')).c_str());
    // The refused path has 303 characters, 3 for the root and 300 for the name, which is over the
    // Windows MAX_PATH limit of 260.
    EXPECT_EQ("Z:\\clips\\movie.mp4", TextOf(&panel, IDC_SAVE_PATH));

    CSaveDir2 dir;
    // Acceptance goes one way: the file controller takes a folder model, but the folder controller
    // refuses a plain file model.
    EXPECT_TRUE(panel.GetSaveFileController().SetObject(&dir, true));
    CSaveDir2Controller dirController;
    EXPECT_FALSE(dirController.SetObject(&file, true));
}

TEST_F(DestinationPanelTest, TheFtpPanelKeepsThePasswordMaskedAndOutOfTheSummary) {
    CFtpInfo2Panel panel(kProduct);
    EXPECT_EQ(11096u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CFtpInfo2 ftp;
    ASSERT_TRUE(ftp.SetPassword("s3cret"));
    panel.SetObject(&ftp);
    // Without a server the summary is just the scheme, even though a password is already stored.
    EXPECT_EQ("ftp://", Summary(panel));
    EXPECT_EQ("21", TextOf(&panel, IDC_FTP_PORT));
    // Masking is checked twice, as the edit control's style bit and as the mask character it
    // really uses; that message returns 0 when text is shown in the clear.
    EXPECT_NE(0, ::GetWindowLongA(Control(&panel, IDC_FTP_PASSWORD), GWL_STYLE) & ES_PASSWORD);
    EXPECT_NE(0, ::SendMessageA(Control(&panel, IDC_FTP_PASSWORD), EM_GETPASSWORDCHAR, 0, 0));

    Type(&panel, IDC_FTP_SERVER, "upload.example.net");
    Type(&panel, IDC_FTP_PATH1, "incoming/psp");
    Type(&panel, IDC_FTP_USER, "maria");
    Type(&panel, IDC_FTP_PASSWORD, "n3w pass");
    Click(&panel, IDC_FTP_PASSIVE, true);
    EXPECT_STREQ("upload.example.net", ftp.GetServer());
    EXPECT_STREQ("incoming/psp", ftp.GetPath1());
    EXPECT_STREQ("maria", ftp.GetUserNameA());
    EXPECT_STREQ("n3w pass", ftp.GetPassword());
    EXPECT_TRUE(ftp.GetPassive());
    std::string summary = Summary(panel);
    EXPECT_EQ("ftp://upload.example.net/incoming/psp", summary);
    EXPECT_EQ(std::string::npos, summary.find("n3w"));
    EXPECT_EQ(std::string::npos, summary.find("maria"));

    // Leading digits count, so "990x" gives 990. Without a usable number the port becomes 21, not
    // the previous value: "abc" follows 2121 and "0" follows 990, and both end at 21. The field is
    // rewritten with the stored number.
    struct {
        const char* typed;
        ULONG stored;
        const char* shown;
    } const ports[] = {{"2121", 2121, "2121"}, {"abc", 21, "21"}, {"990x", 990, "990"}, {"0", 21, "21"}};
    for (const auto& c : ports) {
        Type(&panel, IDC_FTP_PORT, c.typed);
        EXPECT_EQ(c.stored, ftp.GetPort()) << c.typed;
        EXPECT_EQ(c.shown, TextOf(&panel, IDC_FTP_PORT)) << c.typed;
    }

    // The model's own edits reach the fields.
    ASSERT_TRUE(ftp.SetPath1("other"));
    EXPECT_EQ("other", TextOf(&panel, IDC_FTP_PATH1));
    ASSERT_TRUE(ftp.SetPassive(false));
    EXPECT_FALSE(IsChecked(&panel, IDC_FTP_PASSIVE));
}

TEST_F(DestinationPanelTest, TheLibraryPanelShowsThePlayListOnlyWhileBothBoxesAreOn) {
    CiPodOutputPanel panel(kProduct);
    EXPECT_EQ(11172u, panel.GetId());
    ASSERT_TRUE(panel.CreateInWindow(&host));
    CiPodConversion ipod;
    // Accepts a setter that reports no change, as long as the flag is already on. The steps below
    // need both flags set at the start.
    ASSERT_TRUE(ipod.SetAddToiTunes(true) || ipod.GetAddToiTunes());
    ASSERT_TRUE(ipod.SetAddToPlayList(true) || ipod.GetAddToPlayList());
    panel.SetObject(&ipod);
    EXPECT_EQ(CiPodConversion::kDefaultPlayList, TextOf(&panel, IDC_IPOD_PLAY_LIST));
    EXPECT_EQ("", Summary(panel));

    // The steps build on each other, so their order matters. The second box shows while the first
    // is on, and the name field only while both are on. Steps 0 and 1 show that switching the
    // first box off keeps the play list flag, so the field returns with it; steps 3 and 4 do the
    // same with that flag off, and only the box returns.
    struct {
        int click;
        bool check;
        bool iTunes, playList, boxShown, fieldShown;
    } const steps[] = {{IDC_IPOD_ADD_TO_ITUNES, false, false, true, false, false},
                       {IDC_IPOD_ADD_TO_ITUNES, true, true, true, true, true},
                       {IDC_IPOD_ADD_TO_PLAY_LIST, false, true, false, true, false},
                       {IDC_IPOD_ADD_TO_ITUNES, false, false, false, false, false},
                       {IDC_IPOD_ADD_TO_ITUNES, true, true, false, true, false},
                       {IDC_IPOD_ADD_TO_PLAY_LIST, true, true, true, true, true}};
    // Names the failing step in the messages, since several steps click the same control.
    int n = 0;
    for (const auto& s : steps) {
        Click(&panel, s.click, s.check);
        EXPECT_EQ(s.iTunes, ipod.GetAddToiTunes()) << n;
        EXPECT_EQ(s.playList, ipod.GetAddToPlayList()) << n;
        EXPECT_EQ(s.boxShown, IsShown(&panel, IDC_IPOD_ADD_TO_PLAY_LIST)) << n;
        EXPECT_EQ(s.fieldShown, IsShown(&panel, IDC_IPOD_PLAY_LIST)) << n;
        ++n;
    }

    Type(&panel, IDC_IPOD_PLAY_LIST, "Trips");
    EXPECT_STREQ("Trips", ipod.GetPlayList());
    // An empty name is refused: the stored one comes back.
    Type(&panel, IDC_IPOD_PLAY_LIST, "");
    EXPECT_STREQ("Trips", ipod.GetPlayList());
    EXPECT_EQ("Trips", TextOf(&panel, IDC_IPOD_PLAY_LIST));
}

} // namespace
