// Files added to the conversion list through the verifier: real clips made
// with ffmpeg, checked by the engine's file check on the worker thread under
// the progress dialog, then taken by the list through the handheld's
// decision or explained in "Unable to add files".
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/lists/CFailedFilesDialog.h"
#include "encodingui/conversion/lists/CMediaConversionListControl.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mediadata/CConversionList.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CPspConversion.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/tests/DialogDriver.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"
// Kept after GoogleTest, whose standard headers must precede the Windows min and max macros.
#include "commonfilters/writers/tests/ShellProbe.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <shlobj.h>

namespace {

// Sends real clips through the conversion list and checks the rows and explanations that come out.
// The suite registers the filters, starts the registries and makes the clips once, while each
// VerifierTest gets its own window, list and conversions. Files enter through the open dialog or a
// WM_DROPFILES message and are checked on a worker, so the test thread has to keep pumping
// messages until the check ends before it reads results. The tests at the end leave the list out
// and run subclasses of CMediaFileCheckThread directly, to hold a check stuck, cancel it or read
// its status while it changes.
void RegisterOwnFilters() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    // The library is expected beside the test program: C:\t\tests.exe leads to
    // C:\t\commonfilters.dll. Without a backslash, find_last_of gives npos, adding 1 wraps to 0,
    // and the bare library name remains.
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    HMODULE library = LoadLibraryA(module.c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        library
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))
            : nullptr;
    // Covers both a library that did not load and one without the entry point, since either leaves
    // entry null.
    ASSERT_NE(nullptr, entry) << module;
    ASSERT_EQ(S_OK, entry());
}

// The list of the other products, with the output file's column.
class CGeneralList : public CMediaConversionListControl {
public:
    CGeneralList() : CMediaConversionListControl(false, true, true) {}
};

// A drop as the shell hands it over: ANSI names after a DROPFILES header.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // The extra byte is the empty string that ends the list of names. For a.avi and b.avi the size
    // is 20 for the header, 6 for each name with its terminator and 1 more, 33 in total.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    // The zeroed memory supplies the closing terminator, which no line below writes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // An offset from the start of the header, not a pointer; the names follow directly after it.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& path : paths) {
        lstrcpyA(names, path.c_str());
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    // The memory has to be released with DragFinish once the names have been read. The test that
    // calls AddFiles directly does this itself.
    return static_cast<HDROP>(memory);
}

// The clips of the whole program, made once.
class ClipSet {
public:
    ClipSet() {
        const char* picture = "-f lavfi -i testsrc=size=320x240:rate=25:duration=3";
        const char* sound = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3";
        // The chain stops at the first clip that cannot be made and leaves made false, which SetUp
        // then reports. beach.mp4 differs from holiday.mp4 in size, rate, length and its single
        // audio channel, so the tests can tell the two apart. Its 3 seconds of sound are cut to
        // the 2 seconds of picture by -shortest.
        made =
            ShellProbe::MakeClip(std::string(picture) + " " + sound +
                                     " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
                                 Path("holiday.mp4")) &&
            ShellProbe::MakeClip(std::string("-f lavfi -i testsrc=size=640x480:rate=30:duration=2 ") + sound +
                                     " -c:v libx264 -pix_fmt yuv420p -c:a aac -ac 1 -shortest",
                                 Path("beach.mp4")) &&
            ShellProbe::MakeClip(std::string(picture) + " -c:v libx264 -pix_fmt yuv420p", Path("mute.mp4")) &&
            ShellProbe::MakeClip(std::string(picture) + " " + sound +
                                     " -c:v libx264 -pix_fmt yuv420p -c:a aac",
                                 Path("whole.mp4"));
        // Plain text under a movie's extension: the name promises an AVI file and the content does
        // not hold one.
        WriteFileText(Path("notes.avi"), "These are the notes of the trip, not a movie.\r\n");
        WriteFileText(Path("empty.mpg"), "");
        // Half a movie whose index comes last: what a broken download leaves.
        std::string whole = ReadFileText(Path("whole.mp4"));
        // whole.mp4 serves as the source of this half and is not itself given to the list.
        WriteFileText(Path("broken.mp4"), whole.substr(0, whole.size() / 2));
        ::CreateDirectoryA(Path("more").c_str(), nullptr);
        // Keeps an earlier failure, and puts a good clip in a subfolder for the test that drops a
        // folder.
        made = made && ::CopyFileA(Path("holiday.mp4").c_str(), Path("more\\inside.mp4").c_str(), FALSE);
    }
    std::string Path(const std::string& name) const { return folder.Path(name); }
    TestTempFolder folder;
    bool made = false;
};

class VerifierTest : public ::testing::Test {
protected:
    // The order matters. COM is up before the filters are registered, and the application data is
    // redirected before the registries start, so they work in the redirected folders.
    static void SetUpTestSuite() {
        InitDialogTestControls();
        CoInitialize(nullptr);
        RegisterOwnFilters();
        sFolders = new RedirectedAppData();
        ASSERT_TRUE(UEngineRegistries::StartUp());
        UTestCodecSystem::Start();
        sClips = new ClipSet();
    }
    // Undoes the setup backwards: the registries shut down while the redirected folders still
    // exist, and COM goes last. Holding the folders and clips by pointer is what allows this
    // order.
    static void TearDownTestSuite() {
        delete sClips;
        UEngineRegistries::ShutDown();
        delete sFolders;
        CoUninitialize();
    }
    void SetUp() override {
        ASSERT_TRUE(sClips->made);
        // Output names are numbered from this counter, so without the reset the names expected
        // below would depend on which tests ran before.
        CPspConversion::sSequence = 0;
        parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Conversion list",
                        WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, CRect(0, 0, 880, 280), &parent, 100);
        list.Refresh();
        // The decision and the conversions are members of the fixture, and the list is given just
        // their addresses.
        list.SetFormatDecision(&decision);
        list.SetObject(&conversions);
    }
    void TearDown() override {
        // Members are destroyed in reverse order of declaration, so conversions goes before list.
        // The list has to let go of it here.
        list.SetObject(nullptr);
        list.DestroyWindow();
        parent.DestroyWindow();
    }

    // Pumps until the check has ended, noting what the progress dialog showed.
    void WaitForCheck() {
        // The condition is evaluated again while messages are pumped, so it samples the progress
        // dialog as it goes. After 60 seconds the wait gives up without failing by itself; the
        // comparisons in the calling test then show what is missing.
        PumpUntil(
            [this] {
                HWND progress = ::FindWindowA("#32770", CMediaFileVerifier::kProgressCaption);
                if (progress && ::IsWindowVisible(progress)) {
                    progressShown = true;
                    std::string text = CTestDialogScript::Text(progress, CProgressDialog::kMainText);
                    // The dialog can be seen before its first text is set, so an empty text is not
                    // noted. The set keeps one copy of a text sampled repeatedly.
                    if (!text.empty())
                        progressTexts.insert(text);
                }
                return !list.GetVerifier().IsChecking();
            },
            60000);
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < CTestDialogScript::RowCount(list.GetSafeHwnd()); ++row)
            cells.push_back(CTestDialogScript::Cell(list.GetSafeHwnd(), row, column));
        return cells;
    }
    // The failed files' names with the explanation shown for each.
    static std::map<std::string, std::string> ReadFailures(HWND dialog) {
        // Keyed by file name, so the order of the failures is not compared and two failures of the
        // same name would become one entry.
        std::map<std::string, std::string> failures;
        HWND failed = ::GetDlgItem(dialog, CFailedFilesDialog::kListId);
        for (int row = 0; row < CTestDialogScript::RowCount(failed); ++row) {
            // The description belongs to the selected row, so the row has to be selected before
            // its explanation is read.
            CTestDialogScript::SelectRow(failed, row);
            failures[CTestDialogScript::Cell(failed, row, 0)] =
                CTestDialogScript::Text(dialog, CFailedFilesDialog::kDescriptionId);
        }
        return failures;
    }

    static RedirectedAppData* sFolders;
    static ClipSet* sClips;
    CWnd parent;
    CGeneralList list;
    CConversionList conversions;
    CPspFormatDecision decision;
    bool progressShown = false;
    std::set<std::string> progressTexts;
};
RedirectedAppData* VerifierTest::sFolders = nullptr;
ClipSet* VerifierTest::sClips = nullptr;

const char* const kOpenTitle = "Open File";
// The files among the clips that cannot be converted, and why.
const std::map<std::string, std::string> kExplained = {
    {"mute.mp4", "mute.mp4 contains video but does not contain recognizable audio."},
    {"notes.avi", "notes.avi appears to be a corrupted AVI file."},
    {"empty.mpg", "empty.mpg cannot be added. The file is empty: it holds no picture and no sound."},
    {"broken.mp4", "broken.mp4 appears to be a MPEG-4 video file. Please make sure the latest QuickTime is "
                   "installed."},
};
const char* const kFailedTitle = "Unable to add files";

TEST_F(VerifierTest, ChosenClipsBecomeReadyRowsAndTheOthersAreExplained) {
    // The open dialog starts in the current folder and takes the names as typed there.
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::SetCurrentDirectoryA(sClips->folder.Path().c_str());
    // The open dialog takes several files as quoted names separated by spaces, such as
    // "holiday.mp4" "mute.mp4".
    std::string names;
    for (const char* name : {"holiday.mp4", "mute.mp4", "notes.avi", "beach.mp4", "empty.mpg", "broken.mp4"})
        names += std::string("\"") + name + "\" ";
    std::map<std::string, std::string> failures;
    std::string heading;
    CTestDialogScript script;
    // Registered before the files are added, because the failure dialog comes up while messages
    // are being pumped further down. The callback fills the locals by reference, so the test must
    // not leave their scope before the script is done.
    script.Then(kFailedTitle, [&](HWND dialog) {
        heading = CTestDialogScript::Text(dialog, CFailedFilesDialog::kHeadingId);
        failures = ReadFailures(dialog);
        CTestDialogScript::Press(dialog, IDOK);
    });
    // Must exist before Add, which stays inside the modal dialog until it has been answered.
    DialogDriver open(kOpenTitle, names.c_str());
    list.Add();
    ::SetCurrentDirectoryA(previous);
    // Comes after the current folder is restored, so a failure here cannot leave the next test in
    // the clips' folder.
    ASSERT_TRUE(open.Answered());
    WaitForCheck();
    // The end of the check and the answer to the failure dialog are separate events, so the
    // explanations are waited for as well.
    PumpUntil([&] { return script.Done() == 1; }, 10000);

    EXPECT_TRUE(progressShown);
    for (const std::string& text : progressTexts)
        EXPECT_EQ(0u, text.find("Checking ")) << text;

    // The accepted files, in the order the dialog gave them, through the decision.
    EXPECT_EQ((std::vector<std::string>{"holiday.mp4", "beach.mp4"}), Column(0));
    // Refused files use up no number: mute.mp4 and notes.avi stand between the two good clips, yet
    // beach.mp4 gets 10001.
    EXPECT_EQ((std::vector<std::string>{"M4V10000.MP4", "M4V10001.MP4"}), Column(4));
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready"}), Column(6));
    for (int row = 0; row < 2; ++row) {
        // These columns are only required to hold something; column 5 must also show a size in KB.
        for (int column : {1, 2, 3, 5})
            EXPECT_FALSE(CTestDialogScript::Cell(list.GetSafeHwnd(), row, column).empty())
                << row << " " << column;
        EXPECT_NE(std::string::npos, CTestDialogScript::Cell(list.GetSafeHwnd(), row, 5).find(" KB"));
    }
    // Ends the test before GetFile is asked for a conversion that is not there.
    ASSERT_EQ(2, conversions.GetFileCount());
    CMediaFile2& holiday = conversions.GetFile(0)->GetInput();
    // The encoded length need not be exactly 3 seconds, hence the tolerance. The slice below has
    // to reach the end of the clip as well.
    EXPECT_NEAR(3.0, holiday.GetDuration(), 0.1);
    EXPECT_NEAR(3.0, holiday.GetSliceAt(0)->GetMax(), 0.1);
    ASSERT_EQ(1, holiday.GetVideoTrackCount());
    EXPECT_EQ(320, holiday.GetVideoTrack(0)->GetVideoInfo().GetWidth());
    EXPECT_EQ(240, holiday.GetVideoTrack(0)->GetVideoInfo().GetHeight());
    ASSERT_EQ(1, holiday.GetAudioTrackCount());
    EXPECT_EQ(44100u, holiday.GetAudioTrack(0)->GetAudioInfo().GetSampleRate());
    // beach.mp4 was made with one channel, so this ties the second conversion to the second row.
    EXPECT_EQ(1, conversions.GetFile(1)->GetInput().GetAudioTrack(0)->GetAudioInfo().GetChannel());

    EXPECT_EQ(
        "The following files do not contain recognizable video. Please select individual files to see more "
        "information.",
        heading);
    // Comparing the whole maps also fails if an accepted file turns up among the failures.
    EXPECT_EQ(kExplained, failures);
    // Once the files are handed over and explained, both of the verifier's lists must be empty, or
    // the next check would start with old entries.
    EXPECT_EQ(0, list.GetVerifier().GetFailList().GetItemCount());
    EXPECT_EQ(0, list.GetVerifier().GetMediaList().GetItemCount());
}

// A link back up the tree while it lives: following it would never end. The
// temporary folder's removal would not remove it.
class CLoopLink {
public:
    // Both paths are turned into Unix form and quoted for the shell. The link exists once the
    // constructor returns.
    explicit CLoopLink(const std::string& link) : mLink(ShellProbe::Quote(ShellProbe::UnixPath(link))) {
        ShellProbe::Run("ln -s " + ShellProbe::Quote(ShellProbe::UnixPath(sTop)) + " " + mLink);
    }
    // Removes the link itself and not the folder it points to, so the clips stay for the tests
    // that follow.
    ~CLoopLink() { ShellProbe::Run("rm " + mLink); }
    // The link's target, to be set before a CLoopLink is made.
    static std::string sTop;

private:
    std::string mLink;
};
std::string CLoopLink::sTop;

TEST_F(VerifierTest, ADropChecksLikeAddInTheDropsOrderAndSkipsLinksToFolders) {
    // The link sits in the subfolder and points to the folder above it, so following it would give
    // more\loop\more\loop and so on.
    CLoopLink::sTop = sClips->folder.Path();
    CLoopLink loop(sClips->Path("more\\loop"));
    std::vector<std::string> dropped;
    // The folder stands fourth, between refused files and beach.mp4, so inside.mp4 has to become
    // the second row and take number 10001.
    for (const char* name :
         {"holiday.mp4", "mute.mp4", "notes.avi", "more", "beach.mp4", "empty.mpg", "broken.mp4"})
        dropped.push_back(sClips->Path(name));
    std::map<std::string, std::string> failures;
    CTestDialogScript script;
    script.Then(kFailedTitle, [&](HWND dialog) {
        failures = ReadFailures(dialog);
        CTestDialogScript::Press(dialog, IDOK);
    });
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    WaitForCheck();
    PumpUntil([&] { return script.Done() == 1; }, 10000);
    EXPECT_TRUE(progressShown);
    // In the order dropped; the folder gives its file in its place.
    EXPECT_EQ((std::vector<std::string>{"holiday.mp4", "inside.mp4", "beach.mp4"}), Column(0));
    EXPECT_EQ((std::vector<std::string>{"M4V10000.MP4", "M4V10001.MP4", "M4V10002.MP4"}), Column(4));
    EXPECT_EQ((std::vector<std::string>{"Ready", "Ready", "Ready"}), Column(6));
    // The same failures as through the open dialog: the folder and its link add no entry of their
    // own.
    EXPECT_EQ(kExplained, failures);
}

TEST_F(VerifierTest, ADropDuringACheckIsRefusedWhileTheCheckRuns) {
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({sClips->Path("holiday.mp4")})), 0);
    // SendMessage returns after the list has handled the drop, so the check is already running
    // here. The second drop follows without pumping in between, which leaves the first check no
    // chance to be finished by the list.
    ASSERT_TRUE(list.GetVerifier().IsChecking());
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({sClips->Path("beach.mp4")})), 0);
    WaitForCheck();
    // beach.mp4 does not appear even after the check has ended, so the second drop was refused and
    // not queued.
    EXPECT_EQ((std::vector<std::string>{"holiday.mp4"}), Column(0));
}

TEST_F(VerifierTest, ADropWhileAddsDialogIsUpIsRefused) {
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::SetCurrentDirectoryA(sClips->folder.Path().c_str());
    bool dropDelivered = false;
    CTestDialogScript script;
    // While the open dialog is up, the drop goes to the list and then the dialog is answered with
    // holiday.mp4. This counts as two steps of the script, as the check of Done below expects.
    script.ThenDropAndOpen(kOpenTitle, list.GetSafeHwnd(), MakeDrop({sClips->Path("beach.mp4")}),
                           "holiday.mp4", dropDelivered);
    list.Add();
    ::SetCurrentDirectoryA(previous);
    // No pumping is needed first, as Add does not return before the dialog has been answered.
    EXPECT_EQ(2u, script.Done());
    EXPECT_TRUE(dropDelivered);
    WaitForCheck();
    EXPECT_EQ((std::vector<std::string>{"holiday.mp4"}), Column(0));

    // Once the dialog's files are queued, drops are taken again.
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({sClips->Path("beach.mp4")})), 0);
    WaitForCheck();
    // The new row is added after the earlier one, so the list keeps its rows from one check to the
    // next.
    EXPECT_EQ((std::vector<std::string>{"holiday.mp4", "beach.mp4"}), Column(0));
}

TEST_F(VerifierTest, AVerifierDestroyedDuringACheckWaitsForItsWorker) {
    CMediaFileVerifier* verifier = new CMediaFileVerifier(false, true, true, true);
    // Several copies of a clip keep the worker busy long enough for the deletion to fall into the
    // check.
    std::vector<std::string> dropped(6, sClips->Path("holiday.mp4"));
    HDROP drop = MakeDrop(dropped);
    // The drop is freed on the next line while the check goes on, so AddFiles must have taken the
    // names by the time it returns.
    verifier->AddFiles(drop);
    ::DragFinish(drop);
    ASSERT_TRUE(verifier->IsChecking());
    delete verifier;
    // Had the deletion not waited, the worker would end here on freed objects.
    PumpFor(500);
}

TEST_F(VerifierTest, CancelAddsNothingAndExplainsNothing) {
    std::vector<std::string> dropped;
    // Even positions get holiday.mp4 and odd ones mute.mp4, four of each, so without the cancel
    // there would be both rows to add and failures to explain.
    for (int i = 0; i < 8; ++i)
        dropped.push_back(sClips->Path(i % 2 ? "mute.mp4" : "holiday.mp4"));
    CTestDialogScript script;
    bool explained = false;
    // This step is expected not to run. If the failure dialog does open, it is recorded and closed
    // instead of blocking the test.
    script.Then(kFailedTitle, [&](HWND dialog) {
        explained = true;
        CTestDialogScript::Press(dialog, IDOK);
    });
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
    HWND progress = nullptr;
    // Waits until the dialog is visible and not merely created, so that Cancel is pressed on a
    // dialog in use.
    PumpUntil(
        [&] {
            progress = ::FindWindowA("#32770", CMediaFileVerifier::kProgressCaption);
            return progress && ::IsWindowVisible(progress);
        },
        10000);
    ASSERT_NE(nullptr, progress);
    CTestDialogScript::Press(progress, IDCANCEL);
    WaitForCheck();
    // Gives a failure dialog that comes up late time to appear before the test decides that none
    // did.
    PumpFor(200);
    EXPECT_EQ(0, CTestDialogScript::RowCount(list.GetSafeHwnd()));
    EXPECT_EQ(0, conversions.GetFileCount());
    EXPECT_FALSE(explained);
    // Holds whether the dialog was destroyed or just hidden.
    EXPECT_FALSE(::IsWindow(progress) && ::IsWindowVisible(progress));
    // Files that were checked before the cancel must be discarded too, whichever list they had
    // reached.
    EXPECT_EQ(0, list.GetVerifier().GetMediaList().GetItemCount());
    EXPECT_EQ(0, list.GetVerifier().GetFailList().GetItemCount());

    // The verifier is ready for the next check.
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({sClips->Path("beach.mp4")})), 0);
    WaitForCheck();
    EXPECT_EQ((std::vector<std::string>{"beach.mp4"}), Column(0));
}

// A worker that does nothing but change its status text.
class CBusyCheckThread : public CMediaFileCheckThread {
public:
    // The two texts differ in length and ending, so a mixture of an old and a new text matches
    // neither.
    static constexpr const char* kShort = "Checking a.avi";
    static constexpr const char* kLong =
        "Checking a file whose name is long enough to need a buffer of its own.avi";

protected:
    void ExecuteSelf(LPARAM) override {
        // The count makes the worker end by itself, and the cancel test ends it sooner. The texts
        // alternate, starting with the short one.
        for (int i = 0; i < 200000 && !IsCanceled(); ++i)
            SetStatusText(i % 2 ? kLong : kShort);
    }
};

// A check that never ends by itself on a file named "stuck", as the
// platform's splitter threads do when they deadlock; the others are real.
class CStuckCheckThread : public CMediaFileCheckThread {
public:
    // Puts Check in place of the real check and gives it a bound of 2000 milliseconds, short
    // enough for a test to wait out.
    CStuckCheckThread() {
        SetCheck(Check);
        SetCheckBound(2000);
    }
    static void Check(CMediaFile2* file) {
        // The whole path is searched, so a folder with "stuck" in its name would hold up its files
        // as well.
        std::string path = static_cast<const char*>(file->GetFilePath().GetFilePath());
        if (path.find("stuck") == std::string::npos) {
            CheckFile(file);
            return;
        }
        // Several given-up checks can be waiting at once, so the count is changed atomically. It
        // goes up before the wait, which lets a test see that a check is really held.
        InterlockedIncrement(&sStuck);
        ::WaitForSingleObject(sRelease, INFINITE);
        InterlockedDecrement(&sStuck);
    }
    static HANDLE sRelease;
    // The number of checks being held now, not of those ever held; it returns to zero after the
    // release.
    static volatile LONG sStuck;
};
HANDLE CStuckCheckThread::sRelease = nullptr;
volatile LONG CStuckCheckThread::sStuck = 0;

class StuckCheckTest : public VerifierTest {
protected:
    void SetUp() override {
        VerifierTest::SetUp();
        // A manual-reset event, not yet signalled: it stays set once signalled, so one SetEvent
        // frees all the held checks. An automatic one would free a single check.
        CStuckCheckThread::sRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ::CopyFileA(sClips->Path("beach.mp4").c_str(), sClips->Path("stuck.mp4").c_str(), FALSE);
    }
    void TearDown() override {
        // The given-up checks end now and free what they held.
        ::SetEvent(CStuckCheckThread::sRelease);
        // The held checks wait on the event's handle, so it must not be closed before the last of
        // them has passed the wait.
        PumpUntil([] { return CStuckCheckThread::sStuck == 0; }, 10000);
        EXPECT_EQ(0, CStuckCheckThread::sStuck);
        ::CloseHandle(CStuckCheckThread::sRelease);
        ::DeleteFileA(sClips->Path("stuck.mp4").c_str());
        VerifierTest::TearDown();
    }
    // Runs the worker on the paths, pumping until it has ended.
    void Run(CStuckCheckThread& worker, const std::vector<std::string>& names) {
        // The paths must be in place before Execute. This returns once the worker has started, and
        // the callers do the waiting, which lets the cancel test act during a check.
        for (const std::string& name : names)
            worker.GetPathList().Add(new CFilePath(sClips->Path(name).c_str()));
        ASSERT_TRUE(worker.Execute(0));
    }
    // Counts are in the order of the results. A clip that was checked gives 1 here and a given-up
    // one gives 0.
    static std::vector<int> VideoTracks(CStuckCheckThread& worker) {
        std::vector<int> tracks;
        for (int i = 0; i < worker.GetResultList().GetItemCount(); ++i)
            tracks.push_back(
                static_cast<CMediaFile2*>(worker.GetResultList().GetAt(i))->GetVideoTrackCount());
        return tracks;
    }
};

TEST_F(StuckCheckTest, ACheckThatDoesNotEndIsGivenUpAtItsBoundAndTheNextFilesAreChecked) {
    CStuckCheckThread worker;
    const DWORD start = ::GetTickCount();
    Run(worker, {"holiday.mp4", "stuck.mp4", "beach.mp4", "stuck.mp4"});
    PumpUntil([&] { return !worker.IsRunning(); }, 60000);
    const DWORD spent = ::GetTickCount() - start;
    ASSERT_FALSE(worker.IsRunning());
    // Each stuck file holds the worker for its bound, no longer.
    EXPECT_GE(spent, 2u * 2000u - 100u);
    EXPECT_LT(spent, 2u * 2000u + 20000u);
    // Giving up abandons a check without ending it: both are still held after the worker has
    // finished, until TearDown releases them.
    EXPECT_EQ(2, CStuckCheckThread::sStuck);
    // A given-up file keeps its place in the results, so the files after it are not shifted.
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), VideoTracks(worker));
    // A given-up file keeps its name for the explanation.
    CMediaFile2* given = static_cast<CMediaFile2*>(worker.GetResultList().GetAt(1));
    EXPECT_STREQ(sClips->Path("stuck.mp4").c_str(), given->GetFilePath().GetFilePath());
    EXPECT_EQ(0, given->GetAudioTrackCount());
}

TEST_F(StuckCheckTest, CancelGivesUpARunningCheckAtOnce) {
    CStuckCheckThread worker;
    // Replaces the 2000 milliseconds set by the constructor with the class's own bound, so that
    // the quick end below comes from Cancel.
    worker.SetCheckBound(CMediaFileCheckThread::kCheckBound);
    Run(worker, {"stuck.mp4", "holiday.mp4"});
    // Cancelling earlier could stop the worker before it reached the stuck check, and the test
    // would then prove nothing about a held one.
    PumpUntil([] { return CStuckCheckThread::sStuck == 1; }, 10000);
    ASSERT_EQ(1, CStuckCheckThread::sStuck);
    const DWORD start = ::GetTickCount();
    worker.Cancel();
    PumpUntil([&] { return !worker.IsRunning(); }, 10000);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_LT(::GetTickCount() - start, 2000u);
    // One result: the stuck file is recorded without tracks, and holiday.mp4 was not started after
    // the cancel.
    EXPECT_EQ((std::vector<int>{0}), VideoTracks(worker));
}

TEST(CheckThreadTest, TheStatusTextIsReadWhileTheWorkerWritesIt) {
    CBusyCheckThread worker;
    ASSERT_TRUE(worker.Execute(0));
    size_t read = 0, torn = 0;
    while (worker.IsRunning()) {
        // Many reads are made between two rounds of message handling, so that reads and writes
        // overlap often.
        for (int i = 0; i < 1000; ++i, ++read) {
            std::string text = worker.GetText();
            // An empty text is accepted, since the worker may not have set its first status yet.
            if (!text.empty() && text != CBusyCheckThread::kShort && text != CBusyCheckThread::kLong)
                ++torn;
        }
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
    }
    // One round makes exactly 1000 reads, so this demands a second round with the worker still
    // running. Otherwise a count of zero torn texts would mean little.
    EXPECT_GT(read, 1000u);
    EXPECT_EQ(0u, torn);
}

} // namespace
