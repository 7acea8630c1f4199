// The new-codec testers as the application runs them: the user's prompt,
// the worker threads with their progress dialog, the lists saved at the end.
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterIdentifiers.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "graphengine/app/CCheckCodecsDialog.h"
#include "graphengine/app/CCompressorTestAdministrators2.h"
#include "graphengine/app/CSelvaneDirectShowApp2.h"
#include "graphengine/app/CTesterThreads.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/core/UDirectShowInterface.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "windowsutils/UApplicationUtils.h"

#include "basicutils/video/EColorFormat.h"

#include <commctrl.h>
#include <uuids.h>

#include <string>
#include <vector>

namespace {

typedef CTestDialogScript S;

// Keeps the trailing backslash so that a file name can be appended: "C:\t\a.exe" gives "C:\t\". A
// path with no backslash gives an empty string, because npos + 1 wraps to 0.
std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// COM has to be up on the main test thread before the module's registration entry runs, and it is
// closed only after the last test.
class ThreadsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        CoInitialize(nullptr);
        HMODULE module = LoadLibraryA((ProgramFolder() + "commonfilters.dll").c_str());
        typedef HRESULT(STDAPICALLTYPE * Entry)();
        // GetProcAddress returns a generic function pointer, so the cast to the entry's real
        // signature goes through void*. A module that does not load leaves the entry null as well.
        Entry entry = module ? reinterpret_cast<Entry>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
                             : nullptr;
        // The null check comes first, so a missing module or export fails the assertion instead of
        // calling through null. Only S_OK passes; another success code such as S_FALSE does not.
        ASSERT_TRUE(entry && entry() == S_OK);
    }
    void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const sEnvironment = ::testing::AddGlobalTestEnvironment(new ThreadsEnvironment);

void NoWarning(const char*) {}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The flags set here are static, so they outlive the object and must be set before InitInstance is
// called. AVI loading starts off; the tests that run the testers raise sLoadAvi themselves once
// start-up is over.
class CProductApp : public CSelvaneDirectShowApp2 {
public:
    CProductApp() {
        CDirectShowSystem2::sNeedsVideoCapture = false;
        CDirectShowSystem2::sNeedsPlimsa = false;
        GetApplicationId().SetId(UApplicationUtils::kQuilloVideoPspId);
        CDirectShowSystem2::sLoadAvi = false;
        CDirectShowSystem2::sLoadQt = false;
        CDirectShowSystem2::sLoadWm = false;
        CDirectShowSystem2::sLoadRm = false;
        CDirectShowSystem2::sLoadff = true;
    }
};

class CodecTesterThreadsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        ASSERT_TRUE(UCodecClasses::Initialize());
        // SetWarning hands back the handler it replaces, which TearDown needs to put the old one
        // in place again.
        mWarning = UDirectShowInterface::SetWarning(NoWarning);
    }
    void TearDown() override {
        UDirectShowInterface::SetWarning(mWarning);
        // Googletest calls TearDown even when a failed ASSERT has left the test body early, so the
        // static flag cannot leak into the next test.
        CDirectShowSystem2::sLoadAvi = false;
    }
    // The one name is passed for both names of the codec, which is why a later Find has to give it
    // twice. The codec is active, loadable and by default untested, which makes it a new codec to
    // the testers.
    template <class Codecs> CCodecInfo* NewCodec(Codecs* list, const char* name, const GUID& id) {
        CCodecInfo* codec = list->Add(name, name);
        codec->Activate(true);
        codec->SetLoad(true);
        codec->SetId(id);
        return codec;
    }
    // Writes the prompt's list as one string, "+" for a checked row and "-" for an unchecked one.
    // Rows Alpha (checked) and Beta (unchecked) give "Alpha+,Beta-", so one comparison covers
    // order, names and check marks.
    static std::string Rows(HWND dialog) {
        HWND list = ::GetDlgItem(dialog, CCheckCodecsDialog::kListId);
        std::string rows;
        for (int row = 0; row < S::RowCount(list); ++row)
            rows += std::string(row ? "," : "") + S::Cell(list, row, 0) +
                    (ListView_GetCheckState(list, row) ? "+" : "-");
        return rows;
    }
    RedirectedAppData mFolders;
    UDirectShowInterface::TWarning mWarning = nullptr;
};

} // namespace

TEST_F(CodecTesterThreadsTest, PromptLoadsTheCheckedCodecsOrSkipsThemAll) {
    // The testers are never handed this list, yet they find its codecs, so it has to exist before
    // the first of them prepares and stay alive until the last is done.
    CAudioCodecsInfo audio(true);
    // The names are added out of order so that the sorted rows expected below prove a sort.
    for (const char* name : {"Gamma", "Alpha", "Beta"})
        NewCodec(&audio, name, TestClassId(70));
    // Filled by the dialog handlers in this order: the prompt's text, the rows as first shown, the
    // rows after Beta is unchecked, and the rows of the second prompt.
    std::vector<std::string> seen;
    {
        CAudioCompressorTestAdministrator2 tester(true);
        CTestDialogScript script;
        // The answer has to be scripted before PrepareCodecs, because the dialog opens and is
        // answered inside that call.
        script.Then("Load new audio codecs", [&](HWND d) {
            seen.push_back(S::Text(d, CCheckCodecsDialog::kTextId));
            seen.push_back(Rows(d));
            HWND list = ::GetDlgItem(d, CCheckCodecsDialog::kListId);
            // Row 1 is Beta because rows count from 0 in sorted order: Alpha, Beta, Gamma.
            ListView_SetCheckState(list, 1, FALSE); // Beta
            seen.push_back(Rows(d));
            S::Press(d, IDOK);
        });
        EXPECT_TRUE(tester.PrepareCodecs());
        ASSERT_EQ(1u, script.Done());
        EXPECT_EQ(2, tester.GetItems().GetItemCount());
        EXPECT_STREQ("Alpha", tester.GetItems().GetItem(0)->GetDisplayName());
        EXPECT_STREQ("Gamma", tester.GetItems().GetItem(1)->GetDisplayName());
    }
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(
        "The following audio codecs are not tested. The software is ready to load them and check their "
        "compatibility with different file formats. Some codec may cause the software to crash.You may skip "
        "unstable codecs.",
        seen[0]);
    EXPECT_EQ("Alpha+,Beta+,Gamma+", seen[1]);
    EXPECT_EQ("Alpha+,Beta-,Gamma+", seen[2]);
    // The skip is kept on the codec and not in the tester, whose scope has ended by now. That is
    // how the next tester knows to leave Beta out.
    EXPECT_TRUE(static_cast<CCodecInfo*>(audio.Find("Beta", "Beta"))->GetSkipped());

    // The skipped one is not offered again; Skip All skips the rest.
    CAudioCompressorTestAdministrator2 again(true);
    CTestDialogScript script;
    script.Then("Load new audio codecs", [&](HWND d) {
        seen.push_back(Rows(d));
        S::Press(d, IDCANCEL);
    });
    // Cancelling the prompt leaves nothing to run, so the call reports false, and the marks
    // checked below cover Beta from the first round too.
    EXPECT_FALSE(again.PrepareCodecs());
    ASSERT_EQ(1u, script.Done());
    EXPECT_EQ("Alpha+,Gamma+", seen.back());
    for (int i = 0; i < audio.GetCodecInfoCount(); ++i)
        EXPECT_TRUE(audio.GetCodecInfo(i)->GetSkipped()) << audio.GetCodecInfo(i)->GetDisplayName();
    CAudioCompressorTestAdministrator2 none(true);
    EXPECT_FALSE(none.PrepareCodecs()) << "nothing left: no dialog and no run";
}

// The audio tester runs first, on its thread, with the progress dialog;
// when it ends its list is saved and the video tester starts, asking the
// user; the video list is saved when that one ends.
TEST_F(CodecTesterThreadsTest, AudioThenVideoTesterRunOnThreadsAndSaveTheirLists) {
    CProductApp app;
    ASSERT_TRUE(app.InitInstance());
    // Messages queued by the start-up are handled here, while sLoadAvi is still off.
    PumpFor(50);
    CDirectShowSystem2::sLoadAvi = true;
    // Filters of the system stand in for installed compressors: a class
    // object of the test's own would serve its own apartment only.
    const GUID audioId = CLSID_SelvaneAudioResampler, videoId = CLSID_SelvaneColorConverter;
    // The codecs go into the application's own lists, since those are what its testers read and
    // save.
    CCodecInfo* audio = NewCodec(CAudioCodecsInfo::sInfo, "Test Audio", audioId);
    CCodecInfo* video = NewCodec(CVideoCodecsInfo::sInfo, "Test Video", videoId);
    // Its formats are known already: the platform's AVI multiplexer does not
    // come back from connecting to the untimed renderer here.
    CFormatTypes& formats = CFormatTypes::sFormatTypes();
    // A record of no support closes a format just as one of support does, so no multiplexer is
    // left to try for the video codec.
    for (int i = 0; i < formats.GetFileTypeCount(); ++i)
        video->SetSupported(formats.GetFileType(i)->GetSplitterType(), false);
    const std::string audioFile = mFolders.CommonFile("Audio Codecs.xml");
    const std::string videoFile = mFolders.CommonFile("Video Codecs.xml");
    // Files left from earlier would satisfy the Exists checks, so both go before the run starts.
    DeleteFileA(audioFile.c_str());
    DeleteFileA(videoFile.c_str());

    EXPECT_TRUE(app.StartAudioTester(false)) << "no prompt for the audio tester";
    ASSERT_NE(nullptr, app.GetAudioTester());
    HWND progress = app.GetTesterProgress().GetSafeHwnd();
    ASSERT_NE(nullptr, progress);
    char title[64] = "";
    ::GetWindowTextA(progress, title, sizeof title);
    EXPECT_STREQ("Checking audio codecs...", title);
    EXPECT_FALSE(audio->GetTested()) << "the run waits on its thread first";

    std::string videoRows;
    CTestDialogScript script;
    // Scripted before the pumping below, since the video prompt opens by itself while messages are
    // dispatched. The handler checks the audio file at that very moment, which proves the order of
    // saving and starting.
    script.Then("Load new video codecs", [&](HWND d) {
        videoRows = Rows(d);
        EXPECT_TRUE(Exists(audioFile)) << "the audio list is saved before the video tester starts";
        S::Press(d, IDOK);
    });
    // The wait has to dispatch messages, because the end of the worker thread is dealt with on
    // this thread. The tester pointer turns null once that is done; 20000 ms is only the upper
    // limit.
    ASSERT_TRUE(PumpUntil([&] { return app.GetAudioTester() == nullptr; }, 20000));
    EXPECT_TRUE(audio->GetTested());
    // Waited for separately: the audio tester may be gone before the video prompt has been
    // answered.
    ASSERT_TRUE(PumpUntil([&] { return script.Done() == 1; }, 5000));
    EXPECT_EQ("Test Video+", videoRows);
    ASSERT_NE(nullptr, app.GetVideoTester());
    ::GetWindowTextA(app.GetTesterProgress().GetSafeHwnd(), title, sizeof title);
    EXPECT_STREQ("Checking video codecs...", title);
    ASSERT_TRUE(PumpUntil([&] { return app.GetVideoTester() == nullptr; }, 20000));
    EXPECT_TRUE(video->GetTested());
    EXPECT_TRUE(Exists(videoFile));
    EXPECT_EQ(nullptr, app.GetTesterProgress().GetSafeHwnd()) << "the dialog goes with the last tester";

    CDirectShowSystem2::sLoadAvi = false;
    app.ExitInstance();
}

TEST_F(CodecTesterThreadsTest, CancelClosesTheProgressButTheFinishStillSavesTheList) {
    CProductApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpFor(50);
    CDirectShowSystem2::sLoadAvi = true;
    const GUID audioId = CLSID_SelvaneAudioResampler;
    CCodecInfo* audio = NewCodec(CAudioCodecsInfo::sInfo, "Cancelled Audio", audioId);
    const std::string audioFile = mFolders.CommonFile("Audio Codecs.xml");
    DeleteFileA(audioFile.c_str());

    // Nothing new for video: the audio tester alone runs.
    app.StartTester(false);
    ASSERT_NE(nullptr, app.GetAudioTester());
    // The handle is kept because GetSafeHwnd gives null once the dialog is gone, while IsWindow
    // below needs the old value.
    HWND progress = app.GetTesterProgress().GetSafeHwnd();
    ASSERT_NE(nullptr, progress);
    ::SendMessageA(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpFor(50);
    EXPECT_FALSE(::IsWindow(progress)) << "Cancel closes the dialog";
    // One codec may be tested within those 50 ms: a thread that has ended
    // by then went on to the end only if the codec is tested.
    EXPECT_TRUE(app.GetAudioTester() != nullptr || audio->GetTested()) << "the thread goes on";
    ASSERT_TRUE(PumpUntil([&] { return app.GetAudioTester() == nullptr; }, 20000));
    EXPECT_TRUE(audio->GetTested());
    EXPECT_TRUE(Exists(audioFile)) << "the finish still saves the list";
    EXPECT_EQ(nullptr, app.GetVideoTester());
    EXPECT_EQ(nullptr, app.GetTesterProgress().GetSafeHwnd());

    // With every codec tested, neither tester starts a thread.
    app.StartTester(true);
    // The audio codec was tested above and no video codec was added, so both selections are empty.
    EXPECT_EQ(nullptr, app.GetAudioTester());
    EXPECT_EQ(nullptr, app.GetVideoTester());
    EXPECT_EQ(nullptr, app.GetTesterProgress().GetSafeHwnd());
    CDirectShowSystem2::sLoadAvi = false;
    app.ExitInstance();
}
