// The conversion loops over scripted administrators that build no graph: the
// walk with its statuses and broadcasts, failures with their reasons and the
// final report, Cancel and Skip, the progress texts and figures, and the
// handheld loop's output paths, which never replace a movie on the stick.
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/loops/CPspConversionAdministrator.h"
#include "encodingui/conversion/loops/CPspConversionLoop.h"
#include "mediadata/CConversionBatch.h"
#include "mediadata/CPspConversion.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/WineGTest.h"
#include "windowsutils/UFileUtils.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// EstablishPath gets the full file path, so callers can write into folders nobody has made yet.
// CREATE_ALWAYS truncates a file that is already there, so a second Write to the same path
// replaces the text instead of adding to it.
void Write(const std::string& path, const char* bytes) {
    UDirectoryUtils::EstablishPath(path.c_str());
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes, lstrlenA(bytes), &written, nullptr);
    CloseHandle(file);
}

// GetTempPathA returns a path that ends in a backslash, so callers append names to it directly.
std::string TempFolder() {
    char path[MAX_PATH] = "";
    GetTempPathA(sizeof path, path);
    return path;
}

// Maps each file name to its bytes. Comparing two such maps therefore catches a missing file, an
// extra one and changed contents in a single check.
std::map<std::string, std::string> Contents(const std::string& folder) {
    return UTestMediaFiles::FolderContents(folder);
}

// These must equal the numbers the loop broadcasts. If they differed, the recorder would filter
// everything out and the counts would stay at 0.
enum : LONG { kItemStarted = 439922, kLoopEnded = 439923, kItemDone = 439924 };

// Builds nothing; an input whose name holds "bad" cannot be created. Play
// leaves the movie and its thumbnail where the writer would, except for an
// input whose name holds "empty" (no stream reached the writer). The movie
// check is the batch conversion test's, over real movies.
class CScriptedJob : public CPspConversionAdministrator {
public:
    // The list belongs to the loop and is held by reference, so the recorded paths outlast the
    // jobs, which come and go with each item.
    explicit CScriptedJob(std::vector<std::string>& saved) : mSaved(saved) {}
    // The error text is cleared first, so a later End without an error leaves it empty and the
    // item counts as converted. The whole input path is searched, folder included, so the clips
    // folder's name must not hold "bad" either.
    bool Create() override {
        mErrorText.Empty();
        if (std::string(GetMediaFile().GetFilePath().GetFilePath()).find("bad") != std::string::npos) {
            SetErrorText("Unable to connect to processing agencies.");
            return false;
        }
        return true;
    }
    // The path is recorded before the check for "empty", so mSaved has one entry per job that was
    // played, whether or not it wrote a file. Tests use its size as the number of items started.
    bool Play() override {
        std::string path = static_cast<const char*>(GetSaveFile().GetFilePath());
        mSaved.push_back(path);
        // Play still reports success here. The missing movie comes to light only when the job ends
        // and the loop looks for its output.
        if (std::string(GetMediaFile().GetFilePath().GetFilePath()).find("empty") != std::string::npos)
            return true;
        Write(path, "movie");
        Write(std::string(GetThumbnailFilePath()), "thumbnail");
        return true;
    }
    bool Stop() override { return true; }
    void Release() override {}
    // A share between 0 and 1 that the test sets by hand; the loop weights it with the item's
    // length.
    double GetProgress() override { return mProgress; }
    // Its files stand for a movie and a thumbnail: they are not read back.
    CString CheckResult() override { return CString(); }
    // The job's end as the base broadcasts it, with or without an error.
    void End(const char* error = nullptr) {
        // The text has to be set before the broadcast, because the loop handles the end of the
        // item inside that call. Null leaves the text from Create as it is.
        if (error)
            SetErrorText(error);
        // The walk moves on within this call: when End returns, the next item is already
        // converting or the run is over. Callers must fetch Job() again and not keep the old
        // pointer.
        Broadcast(kJobEnded, this, nullptr);
    }
    double mProgress = 0;

private:
    std::vector<std::string>& mSaved;
};

class CScriptedLoop : public CPspConversionLoop {
public:
    // The new job is handed over to the loop, which deletes it; the tests keep no ownership.
    CDirectShowAdministrator2* CreateAdministratorSelf() override {
        mJob = new CScriptedJob(mSaved);
        return mJob;
    }
    // The downcast holds because CreateAdministratorSelf creates nothing but scripted jobs.
    // Without a current administrator the result is null.
    CScriptedJob* Job() const { return static_cast<CScriptedJob*>(GetAdministrator()); }
    CScriptedJob* mJob = nullptr;
    std::vector<std::string> mSaved;
};

// The plain loop over the same scripted jobs.
class CScriptedPlainLoop : public CConversionLoop {
public:
    // Nothing but the job is replaced, so naming, output paths and the handling of failures are
    // those of CConversionLoop itself.
    CDirectShowAdministrator2* CreateAdministratorSelf() override { return new CScriptedJob(mSaved); }
    CScriptedJob* Job() const { return static_cast<CScriptedJob*>(GetAdministrator()); }
    std::vector<std::string> mSaved;
};

class CLoopRecorder : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        // Only these three are kept, in order of arrival, so a test can compare the whole sequence
        // without other broadcasts in between. Every message still goes on to the base class.
        if (message == kItemStarted || message == kLoopEnded || message == kItemDone)
            mMessages.push_back(message);
        return CListener::ListenToMessage(message, p, q);
    }
    int Count(LONG message) const {
        int n = 0;
        for (LONG m : mMessages)
            n += m == message ? 1 : 0;
        return n;
    }
    std::vector<LONG> mMessages;
};

// Every item gets these same two descriptions, so items differ only in input name, length and
// output name.
const STestVideo kVideo = {320, 240, 25.0, 4.0 / 3.0};
const STestAudio kAudio = {44100, 2, 16};

// GoogleTest builds a new fixture for each test, so batch, loop and recorder start empty. The
// movie counter and sRun are static and carry over from one test to the next.
class ConversionLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is shared by the whole process. Without this reset the expected numbers,
        // which start at 10000, would depend on the tests that ran before.
        CPspConversion::sSequence = CPspConversion::kFirstSequence;
        mFolder = NewFolder();
        batch.GetFilePath().SetFilePath(mFolder.c_str());
        loop.SetBatch(&batch);
        loop.AddListener(&recorder);
    }
    // Items named as the handheld's decision names them, in list order.
    CMediaConversionData* Add(const char* name, double seconds = 10) { return Add(batch, name, seconds); }
    // Each call uses up one number of the counter: after SetUp, two calls name their outputs
    // M4V10000.MP4 and M4V10001.MP4 and leave the counter at 10002. The stored name has no folder;
    // that comes from the batch's file path when the item is prepared. The static form serves
    // tests that fill a batch of their own.
    static CMediaConversionData* Add(CConversionBatch& batch, const char* name, double seconds = 10) {
        CMediaConversionData* item = new CMediaConversionData;
        std::string path = std::string("Z:\\clips\\") + name;
        UTestMediaFiles::Fill(item->GetInput(), path.c_str(), seconds, &kVideo, &kAudio);
        CString output;
        output.Format(CPspConversion::kPspFileNameFormat, static_cast<int>(CPspConversion::UseSequence()));
        item->GetInput().GetOutputFile().SetFilePath(output);
        // The list gets the raw pointer. The pointer returned below stays usable for changing the
        // item's output name or reading its status.
        batch.GetConversionList().AddFile(item);
        return item;
    }
    EProcessStatus Status(int index) {
        return batch.GetConversionList().GetFile(index)->GetInput().GetStatus();
    }
    std::string Movie(int n) { return Movie(mFolder, n); }
    static std::string Movie(const std::string& folder, int n) {
        return folder + "MP_ROOT\\100MNV01\\M4V" + std::to_string(n) + ".MP4";
    }
    static std::string Thumbnail(const std::string& folder, int n) {
        return folder + "MP_ROOT\\100MNV01\\M4V" + std::to_string(n) + ".THM";
    }
    // The count goes up with every call and is not reset, so no two calls in one process give the
    // same folder. Only the name is made here: "loop1\" under the temporary folder for the first
    // call.
    static std::string NewFolder() { return TempFolder() + "loop" + std::to_string(++sRun) + "\\"; }
    static std::string VideoFolder(const std::string& folder) { return folder + "MP_ROOT\\100MNV01\\"; }
    // The movies and thumbnails the scripted jobs left under their names.
    static std::map<std::string, std::string> Written(std::vector<int> numbers) {
        // One number gives two entries, so Written({10000}) holds M4V10000.MP4 and M4V10000.THM. A
        // number passed twice collapses into one pair, which the test of output names uses to find
        // duplicates.
        std::map<std::string, std::string> files;
        for (int n : numbers) {
            files["M4V" + std::to_string(n) + ".MP4"] = "movie";
            files["M4V" + std::to_string(n) + ".THM"] = "thumbnail";
        }
        return files;
    }

    static int sRun;
    std::string mFolder;
    CConversionBatch batch;
    CScriptedLoop loop;
    CLoopRecorder recorder;
};

int ConversionLoopTest::sRun = 0;

} // namespace

TEST_F(ConversionLoopTest, EachItemIsConvertedInTurnIntoTheHandheldsVideoFolder) {
    Add("one.mp4");
    Add("two.avi");
    Add("three.mpg");
    // Start returns with the first item already converting; the other items move only when a job
    // ends.
    ASSERT_TRUE(loop.Start());
    EXPECT_EQ(kStatusConverting, Status(0));
    EXPECT_EQ(kStatusReady, Status(1)) << "statuses start over at Start";
    EXPECT_STREQ("Converting 1 out of 3 files...", loop.GetText());
    // Here i counts from 1 as the progress text does, so the item that has just ended has index i
    // - 1 and the one now converting has index i. After the third there is no next item to check.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(nullptr, loop.Job());
        loop.Job()->End();
        EXPECT_EQ(kStatusConverted, Status(i - 1));
        if (i < 3) {
            EXPECT_EQ(kStatusConverting, Status(i));
            EXPECT_EQ("Converting " + std::to_string(i + 1) + " out of 3 files...",
                      std::string(loop.GetText()));
        }
    }
    ASSERT_EQ(3u, loop.mSaved.size());
    // The 3 is the length of the temporary prefix, so the comparison covers the folder and the
    // prefix but not the variable rest of the name.
    for (const std::string& saved : loop.mSaved)
        EXPECT_EQ(VideoFolder(mFolder) + CItemOutputFiles::kTemporaryPrefix,
                  saved.substr(0, VideoFolder(mFolder).size() + 3))
            << "written under a temporary name in the video folder";
    EXPECT_EQ(Written({10000, 10001, 10002}), Contents(VideoFolder(mFolder)))
        << "each movie and thumbnail under its own name once complete, no temporary left";
    // An item's end is told before the next item's start, and the end of the run comes last, once.
    EXPECT_EQ((std::vector<LONG>{kItemStarted, kItemDone, kItemStarted, kItemDone, kItemStarted, kItemDone,
                                 kLoopEnded}),
              recorder.mMessages);
    EXPECT_EQ(0, loop.GetFailedCount());
}

TEST_F(ConversionLoopTest, ProgressTextCountsFilesInTheSingularForOne) {
    Add("one.mp4");
    ASSERT_TRUE(loop.Start());
    EXPECT_STREQ("Converting 1 out of 1 file...", loop.GetText());
    loop.Cancel();
}

TEST_F(ConversionLoopTest, AnEmptyListEndsAtOnceWithoutAReport) {
    // The driver is in place before Start: if a box did open, it would be closed instead of
    // blocking the test, and Ran would tell.
    CModalDriver driver(CTestDialogScript::MessageBoxTitle().c_str(),
                        [](HWND box) { CModalDriver::PressButton(box, IDOK); });
    EXPECT_FALSE(loop.Start());
    EXPECT_FALSE(driver.Ran());
    EXPECT_EQ((std::vector<LONG>{kLoopEnded}), recorder.mMessages);
    // The total time is 0 here, so progress has to be a plain 0 and not the quotient of two zeros.
    EXPECT_EQ(0.0, loop.GetProgress()) << "no time to convert";
}

TEST_F(ConversionLoopTest, FailedStalledAndAbortedItemsEndAsErrorsWithTheirReasonsAndAreReported) {
    Add("good.mp4");
    Add("bad.avi");
    Add("aborted.mpg");
    Add("stalled.mp4");
    Add("empty.avi");
    Add("last.mp4");
    std::string shown;
    // The -1 stands for a box that did not open, which keeps that case apart from a box that
    // opened before the loop's end was told (0).
    int endsBeforeReport = -1;
    // This runs while the modal box is open, within the last job's End, so it sees the state as it
    // is at that moment.
    CModalDriver driver(CTestDialogScript::MessageBoxTitle().c_str(), [&](HWND box) {
        shown = CTestDialogScript::StaticTexts(box);
        endsBeforeReport = recorder.Count(kLoopEnded);
        CModalDriver::PressButton(box, IDOK);
    });
    ASSERT_TRUE(loop.Start());
    // This one call ends item 0, fails item 1 at Create and starts item 2, which is why the next
    // End below belongs to "aborted".
    loop.Job()->End(); // good
    // bad could not be created: the walk went straight on to aborted.
    EXPECT_EQ(kStatusError, Status(1));
    EXPECT_EQ(kStatusConverting, Status(2));
    loop.Job()->End(CDirectShowAdministrator2::kAbortText);
    loop.Job()->End("The conversion stalled: no progress for 60 seconds.");
    loop.Job()->End(); // empty: the graph ended, but no movie was written
    loop.Job()->End(); // last
    ASSERT_TRUE(driver.Ran());

    // Statuses and reasons follow the order of the Add calls above: good, bad, aborted, stalled,
    // empty, last.
    const EProcessStatus statuses[] = {kStatusConverted, kStatusError, kStatusError,
                                       kStatusError,     kStatusError, kStatusConverted};
    const char* reasons[] = {"",
                             "Unable to connect to processing agencies.",
                             CDirectShowAdministrator2::kAbortText,
                             "The conversion stalled: no progress for 60 seconds.",
                             "The output file was not written.",
                             ""};
    // The reasons are read after the report has closed, so they must outlive the list of failed
    // files that the report empties.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(statuses[i], Status(i)) << i;
        EXPECT_EQ(std::string(reasons[i]),
                  std::string(loop.GetErrorText(batch.GetConversionList().GetFile(i))))
            << i;
    }
    // Each file with its reason under it; the box opens once the run's end
    // has been told, so that the progress dialog is gone.
    EXPECT_EQ(std::string("The following files are not converted:\n"
                          "Z:\\clips\\bad.avi\n"
                          "    Unable to connect to processing agencies.\n"
                          "Z:\\clips\\aborted.mpg\n"
                          "    ") +
                  CDirectShowAdministrator2::kAbortText +
                  "\n"
                  "Z:\\clips\\stalled.mp4\n"
                  "    The conversion stalled: no progress for 60 seconds.\n"
                  "Z:\\clips\\empty.avi\n"
                  "    The output file was not written.\n"
                  "\nPlease make sure\n"
                  "1. The input files exist;\n"
                  "2. The output directory path is a valid complete path with drive letter; and\n"
                  "3. Your codec settings are valid.\n",
              shown);
    // A value of 1 means that listeners had heard of the run's end when the box appeared.
    EXPECT_EQ(1, endsBeforeReport);
    EXPECT_FALSE(loop.IsReporting());
    EXPECT_EQ(0, loop.GetFailedCount()) << "the report empties the list";
    // Six items were added, but "bad" failed at Create and had no job that ran, which leaves five
    // ends.
    EXPECT_EQ(5, recorder.Count(kItemDone)) << "one end per job that ran, failed or not";
    EXPECT_EQ(1, recorder.Count(kLoopEnded));
}

TEST_F(ConversionLoopTest, CancelDuringItemTwoOfFiveCancelsTheRest) {
    for (const char* name : {"1.mp4", "2.mp4", "3.mp4", "4.mp4", "5.mp4"})
        Add(name);
    ASSERT_TRUE(loop.Start());
    // Ends item 1, so item 2 is the one converting when Cancel comes.
    loop.Job()->End();
    ASSERT_EQ(kStatusConverting, Status(1));
    loop.Cancel();
    EXPECT_EQ(kStatusConverted, Status(0));
    // Cancel marks the running item and also those still waiting; the item already converted keeps
    // its status.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(kStatusCanceled, Status(i)) << i;
    EXPECT_EQ(nullptr, loop.GetAdministrator()) << "Cancel deletes the job";
    EXPECT_EQ(1, recorder.Count(kLoopEnded));
    EXPECT_EQ(2u, loop.mSaved.size()) << "items 1 and 2 started";
}

TEST_F(ConversionLoopTest, SkipCancelsOnlyTheCurrentItem) {
    Add("1.mp4");
    Add("2.mp4");
    ASSERT_TRUE(loop.Start());
    // Within this call the first item is given up and the second one started, as after a job's
    // End, but without an item-done broadcast.
    loop.Skip();
    EXPECT_EQ(kStatusCanceled, Status(0));
    EXPECT_EQ(kStatusConverting, Status(1));
    loop.Job()->End();
    EXPECT_EQ(kStatusConverted, Status(1));
    EXPECT_EQ(1, recorder.Count(kItemDone)) << "no end for the skipped item";
}

TEST_F(ConversionLoopTest, ProgressIsTheDoneTimePlusTheCurrentItemsShareOfTheTotal) {
    Add("short.mp4", 10);
    Add("long.mp4", 30);
    ASSERT_TRUE(loop.Start());
    // Lengths of 10 and 30 seconds add up to 40.
    EXPECT_DOUBLE_EQ(40, loop.CalculateTotalTime());
    loop.Job()->mProgress = 0.5;
    // Half of the first item is 0.5 * 10 = 5 of the 40 seconds.
    EXPECT_DOUBLE_EQ(5.0 / 40, loop.GetProgress());
    loop.Job()->End();
    // The second item has a new job whose progress starts at 0. With half of it done the sum is 10
    // + 0.5 * 30 = 25 seconds of 40.
    loop.Job()->mProgress = 0.5;
    EXPECT_DOUBLE_EQ(25.0 / 40, loop.GetProgress());
    // The running job serves as the child action; the cast takes its CProgressAction base so that
    // both pointers have the same type.
    EXPECT_EQ(static_cast<CProgressAction*>(loop.Job()), loop.GetChildAction());
}

// Files already on the stick (from an earlier run, another program, or a
// counter that a new or lost document started again) are never replaced.
TEST_F(ConversionLoopTest, AnItemWhoseNumberIsTakenMovesOnToTheNextFreeNumber) {
    // In the case "a later item's number is left to it", the items are named 10000 and 10001 and
    // 10000 is on the stick. The first item passes over 10001, which the second still needs, and
    // takes 10002; the second keeps 10001. In the wrap case the names are 65535 and 10000, both
    // taken: the first item goes round to 10001, so the second ends at 10002 and the counter at
    // 10003.
    const struct {
        const char* what;
        unsigned short sequence; // the counter when the items are named
        int items;
        std::vector<int> present; // movies (positive) and thumbnails (negative) on the stick
        // Numbers in list order, one for each item, and so not sorted: {10002, 10001} means the
        // first item got 10002.
        std::vector<int> written;
        unsigned short next; // the counter afterwards
    } cases[] = {
        {"nothing there", 10000, 2, {}, {10000, 10001}, 10002},
        {"a new document over an earlier run", 10000, 2, {10000, 10001}, {10002, 10003}, 10004},
        {"a thumbnail alone takes its number", 10000, 1, {-10000}, {10001}, 10002},
        {"a later item's number is left to it", 10000, 2, {10000}, {10002, 10001}, 10003},
        {"files from elsewhere in between", 10000, 2, {10000, 10002, 10003}, {10004, 10001}, 10005},
        {"the counter wraps after 65535", 65535, 2, {65535, 10000}, {10001, 10002}, 10003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = NewFolder();
        CConversionBatch stick;
        stick.GetFilePath().SetFilePath(folder.c_str());
        // The counter must be set before the Add calls, since they draw the items' names from it.
        CPspConversion::sSequence = c.sequence;
        for (int i = 0; i < c.items; ++i)
            Add(stick, ("clip" + std::to_string(i) + ".mp4").c_str());
        // The files appear after the items are named but before Start, so the loop meets the
        // collision when it prepares each item. Their text differs from what the jobs write, so a
        // replaced file would show in the comparison.
        for (int n : c.present)
            Write(n > 0 ? Movie(folder, n) : Thumbnail(folder, -n), "from elsewhere");
        CScriptedLoop run;
        run.SetBatch(&stick);
        ASSERT_TRUE(run.Start());
        for (int i = 0; i < c.items; ++i)
            run.Job()->End();
        // Starts from the files the jobs should leave; the files that were there before are added
        // further down with their own text.
        std::map<std::string, std::string> expected = Written(c.written);
        for (size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ("M4V" + std::to_string(c.written[i]) + ".MP4",
                      std::string(stick.GetConversionList()
                                      .GetFile(static_cast<int>(i))
                                      ->GetInput()
                                      .GetOutputFile()
                                      .GetFilePath()))
                << "the item's output name follows";
        }
        for (int n : c.present)
            expected[n > 0 ? "M4V" + std::to_string(n) + ".MP4" : "M4V" + std::to_string(-n) + ".THM"] =
                "from elsewhere";
        EXPECT_EQ(expected, Contents(VideoFolder(folder))) << "the files from elsewhere untouched";
        EXPECT_EQ(c.next, CPspConversion::sSequence) << "the counter follows";
    }
}

TEST_F(ConversionLoopTest, OutputsGoToTheFolderOrBesideTheInputWithTheFoldersReplaceRule) {
    // The third row sets both the same-directory flag and the ask rule, and the handheld follows
    // neither: its output goes to the video folder of the batch's path, and the save file's rule
    // is overwrite.
    const struct {
        bool handheld;
        bool sameDirectory;
        EFileReplace replace;
        const char* path;
        EFileReplace used;
    } cases[] = {
        {false, false, kFileReplaceAsk, "Z:\\out\\M4V10000.MP4", kFileReplaceAsk},
        {false, true, kFileReplaceRename, "Z:\\clips\\M4V10000.MP4", kFileReplaceRename},
        // The handheld's movie is written under a temporary name in its video folder.
        {true, true, kFileReplaceAsk, "MP_ROOT\\100MNV01\\~qv", kFileReplaceOverwrite},
    };
    for (const auto& c : cases) {
        CPspConversion::sSequence = CPspConversion::kFirstSequence;
        CConversionBatch out;
        std::string folder = c.handheld ? NewFolder() : std::string("Z:\\out\\");
        out.GetFilePath().SetFilePath(folder.c_str());
        out.GetFilePath().SetSameDirectory(c.sameDirectory);
        out.GetFilePath().SetFileReplace(c.replace);
        Add(out, "clip.mp4");
        CScriptedPlainLoop plain;
        CScriptedLoop handheld;
        // The cast gives both branches the common base type. The reference hides the fixture's
        // loop, which plays no part in this test.
        CConversionLoop& loop = c.handheld ? static_cast<CConversionLoop&>(handheld) : plain;
        loop.SetBatch(&out);
        // The first item is prepared when the walk reaches it.
        ASSERT_TRUE(loop.NextItem());
        // The handheld's row holds a path relative to its new folder, the other rows a full one.
        std::string path = c.handheld ? folder + c.path : c.path;
        std::string saved = static_cast<const char*>(loop.GetSaveFile().GetFilePath());
        // A temporary name goes on after its prefix with parts that vary, so for the handheld only
        // the beginning is compared.
        EXPECT_EQ(path, c.handheld ? saved.substr(0, path.size()) : saved);
        EXPECT_EQ(c.used, loop.GetSaveFile().GetFileReplace());
        EXPECT_EQ(kStatusConverting, out.GetConversionList().GetFile(0)->GetInput().GetStatus());
    }
}

// A movie the handheld lists is always a whole one: an item that does not
// complete leaves no movie or thumbnail, and those of the items that did are
// kept.
TEST_F(ConversionLoopTest, AnItemThatDoesNotCompleteLeavesNothingOfItsOwn) {
    const struct {
        const char* what;
        const char* input;
        // What happens to the second item once the first is done. It is empty for "not started",
        // because that item has already failed at Create within the first item's End.
        std::function<void(CScriptedLoop&)> end;
        // Tells whether the walk reaches the third item. After Cancel it does not, and there is no
        // job left to end.
        bool lastRuns;
        EProcessStatus status;
    } cases[] = {
        {"cancelled", "two.mp4", [](CScriptedLoop& l) { l.Cancel(); }, false, kStatusCanceled},
        {"skipped", "two.mp4", [](CScriptedLoop& l) { l.Skip(); }, true, kStatusCanceled},
        {"failed", "two.mp4", [](CScriptedLoop& l) { l.Job()->End(CDirectShowAdministrator2::kAbortText); },
         true, kStatusError},
        {"not written", "empty.mp4", [](CScriptedLoop& l) { l.Job()->End(); }, true, kStatusError},
        {"not started", "bad.mp4", [](CScriptedLoop&) {}, true, kStatusError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPspConversion::sSequence = CPspConversion::kFirstSequence;
        std::string folder = NewFolder();
        CConversionBatch stick;
        stick.GetFilePath().SetFilePath(folder.c_str());
        Add(stick, "one.mp4");
        CMediaConversionData* item = Add(stick, c.input);
        Add(stick, "three.mp4");
        // The failing cases end with a report, which would block the test if nobody pressed OK.
        CModalDriver report(CTestDialogScript::MessageBoxTitle().c_str(),
                            [](HWND box) { CModalDriver::PressButton(box, IDOK); });
        CScriptedLoop run;
        run.SetBatch(&stick);
        ASSERT_TRUE(run.Start());
        run.Job()->End();
        c.end(run);
        if (c.lastRuns)
            run.Job()->End();
        EXPECT_EQ(c.status, item->GetInput().GetStatus());
        // The second item was named 10001. The third keeps its own number 10002, so the one that
        // did not complete leaves a gap and later items do not move up.
        EXPECT_EQ(Written(c.lastRuns ? std::vector<int>{10000, 10002} : std::vector<int>{10000}),
                  Contents(VideoFolder(folder)));
    }
}

// Another conversion into the same folder (a second instance of the program)
// may place a movie of the same number while this one is written: this one
// then takes the next free number, and neither replaces the other.
TEST_F(ConversionLoopTest, AMovieWhoseNumberWasTakenWhileItWasWrittenTakesTheNextFreeNumber) {
    // In the last case a foreign movie takes 10000 and a foreign thumbnail takes 10001. Either
    // kind of file blocks its number, so the movie ends at 10002 and the counter at 10003.
    const struct {
        const char* what;
        std::vector<int> placed; // movies (positive) and thumbnails (negative) placed meanwhile
        int number;
    } cases[] = {
        {"its movie's name", {10000}, 10001},
        {"its thumbnail's name", {-10000}, 10001},
        {"the next one too", {10000, -10001}, 10002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPspConversion::sSequence = CPspConversion::kFirstSequence;
        std::string folder = NewFolder();
        CConversionBatch stick;
        stick.GetFilePath().SetFilePath(folder.c_str());
        CMediaConversionData* item = Add(stick, "clip.mp4");
        CScriptedLoop run;
        run.SetBatch(&stick);
        // At Start number 10000 is still free. The foreign files are placed only after this, while
        // the job's own files lie under temporary names, so the clash is met when the job ends.
        ASSERT_TRUE(run.Start());
        std::map<std::string, std::string> expected = Written({c.number});
        for (int n : c.placed) {
            std::string path = n > 0 ? Movie(folder, n) : Thumbnail(folder, -n);
            Write(path, "the other's");
            // The map is keyed by bare names, as Contents returns them.
            expected[UFileUtils::GetFileNameOnly(path.c_str())] = "the other's";
        }
        run.Job()->End();
        EXPECT_EQ(kStatusConverted, item->GetInput().GetStatus()) << std::string(run.GetErrorText(item));
        EXPECT_EQ("M4V" + std::to_string(c.number) + ".MP4",
                  std::string(item->GetInput().GetOutputFile().GetFilePath()));
        EXPECT_EQ(expected, Contents(VideoFolder(folder)));
        EXPECT_EQ(c.number + 1, CPspConversion::sSequence) << "the counter moves past it";
    }
}

// What a killed run left under temporary names goes with the next conversion
// into the folder; what a running conversion writes there stays.
TEST_F(ConversionLoopTest, TemporariesOfAKilledRunGoWithTheNextConversionThoseOfARunningOneStay) {
    // CreateProcessA takes a non-const command line, so this is an array and not a literal.
    char command[] = "cmd.exe /c exit";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION writer = {};
    // A process created suspended does not run its command, so it stays alive with a valid process
    // number until the test terminates it. It plays the other running conversion.
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                               &startup, &writer));
    // The name holds the writer's process number in hexadecimal: process 4660 with "1.tmp" gives
    // "~qv1234_1.tmp". That number ties a temporary file to a writer that is running or gone.
    auto Temporary = [](DWORD process, const char* rest) {
        char name[64];
        std::snprintf(name, sizeof name, "~qv%lX_%s", static_cast<unsigned long>(process), rest);
        return std::string(name);
    };
    std::string video = VideoFolder(mFolder);
    const std::string others[] = {Temporary(writer.dwProcessId, "1.tmp"),
                                  Temporary(writer.dwProcessId, "1.THM")};
    // This process is running too, but the file was not written by its current conversion. A check
    // for a living process alone would keep it, yet it has to go.
    const std::string stale = Temporary(GetCurrentProcessId(), "FFFF.tmp");
    // The first name has the temporary prefix but no process number after it, so the prefix alone
    // must not be enough for a deletion.
    const char* const kept[] = {"~qvnotes.txt", "M4V10005.MP4"};
    for (const std::string& name : others)
        Write(video + name, "being written");
    Write(video + stale, "from a run whose process number this one has now");
    for (const char* name : kept)
        Write(video + name, "the user's");

    // Each call uses a new batch and loop on the same folder. The counter runs on between calls,
    // so the first movie is 10000 and the second 10001. A failed ASSERT leaves only this lambda,
    // not the test.
    auto Convert = [&](const char* input) {
        CConversionBatch stick;
        stick.GetFilePath().SetFilePath(mFolder.c_str());
        Add(stick, input);
        CScriptedLoop run;
        run.SetBatch(&stick);
        ASSERT_TRUE(run.Start());
        run.Job()->End();
    };
    Convert("one.mp4");
    std::map<std::string, std::string> expected = Written({10000});
    for (const char* name : kept)
        expected[name] = "the user's";
    // The writer's files are added to a copy, because "expected" is used again below for the state
    // after that process has ended.
    std::map<std::string, std::string> running = expected;
    for (const std::string& name : others)
        running[name] = "being written";
    EXPECT_EQ(running, Contents(video)) << "the running writer's files stay, the stale one goes";

    TerminateProcess(writer.hProcess, 1);
    // TerminateProcess returns before the process has fully ended, so the wait comes before the
    // next conversion.
    WaitForSingleObject(writer.hProcess, 10000);
    // Windows keeps the process object as long as a handle to it is open. Both handles are closed
    // before the second conversion, so that nothing here keeps the writer's process number in use.
    CloseHandle(writer.hProcess);
    CloseHandle(writer.hThread);
    Convert("two.mp4");
    for (auto& file : Written({10001}))
        expected.insert(file);
    EXPECT_EQ(expected, Contents(video)) << "the killed writer's files went";
}

// A name from a list file or the item's edit never leads out of the folder.
TEST_F(ConversionLoopTest, OutputNamesArePlainFileNamesAndTheHandheldsAlwaysItsOwn) {
    // "C:escaped.MP4" has no backslash but still names another place, the current folder of that
    // drive. Forward slashes count as folder separators too, and an empty name is not plain.
    const struct {
        const char* name;
        bool plain;
    } names[] = {
        {"..\\..\\..\\escaped.MP4", false},
        {"C:\\escaped.MP4", false},
        {"C:escaped.MP4", false},
        {"sub\\M4V10001.MP4", false},
        {"sub/M4V10001.MP4", false},
        {"..", false},
        {"", false},
        {"movie.mp4", true},
        {"M4V10000.MP4", true},
        {"my movie (2).avi", true},
    };
    // From the handheld's video folder, three steps up pass 100MNV01, MP_ROOT and the run's own
    // folder. The first name would therefore end up here if it were used as it stands.
    std::string escaped = TempFolder() + "escaped.MP4";
    // Removes a file that an earlier run of the test may have left, which would otherwise fail the
    // checks below.
    DeleteFileA(escaped.c_str());
    for (const auto& n : names)
        EXPECT_EQ(n.plain, CConversionLoop::IsPlainFileName(n.name)) << n.name;

    // The handheld's loop names every such item after a free number.
    CPspConversion::sSequence = 10007;
    // The ten Add calls draw 10007 to 10016 for names that are replaced at once by those of the
    // table.
    for (const auto& n : names)
        Add(n.name)->GetInput().GetOutputFile().SetFilePath(n.name);
    ASSERT_TRUE(loop.Start());
    const int count = sizeof names / sizeof names[0];
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        loop.Job()->End();
        CMediaConversionData* item = batch.GetConversionList().GetFile(i);
        EXPECT_EQ(kStatusConverted, item->GetInput().GetStatus()) << names[i].name;
        // ParseMovieNumber gives -1 for a name that is not the handheld's own, so the check below
        // also shows that a plain name such as "movie.mp4" was replaced.
        int number = CPspConversionLoop::ParseMovieNumber(item->GetInput().GetOutputFile().GetFilePath());
        EXPECT_GE(number, 10000) << names[i].name;
        numbers.push_back(number);
    }
    EXPECT_EQ(Written(numbers), Contents(VideoFolder(mFolder)));
    // Written stores its entries by name, so two items with the same number would give fewer than
    // 20 entries and the half would fall below 10.
    EXPECT_EQ(static_cast<size_t>(count), Written(numbers).size() / 2) << "one number each";
    // The movies lie two folders further down; no file may lie directly in the run's folder.
    EXPECT_TRUE(Contents(mFolder).empty());
    EXPECT_FALSE(UFileUtils::FileExist(escaped.c_str()));

    // The plain loop refuses a name with folder parts.
    CConversionBatch out;
    std::string folder = NewFolder();
    out.GetFilePath().SetFilePath(folder.c_str());
    for (const auto& n : names)
        Add(out, n.name)->GetInput().GetOutputFile().SetFilePath(n.name);
    CModalDriver report(CTestDialogScript::MessageBoxTitle().c_str(),
                        [](HWND box) { CModalDriver::PressButton(box, IDOK); });
    CScriptedPlainLoop plain;
    plain.SetBatch(&out);
    ASSERT_TRUE(plain.Start());
    std::vector<std::string> saved;
    // The seven refused names come first in the table and fail within Start, so the walk is
    // already at "movie.mp4" when the loop begins. End is called only for plain names, since a
    // refused item has no job to end.
    for (int i = 0; i < count; ++i) {
        CMediaConversionData* item = out.GetConversionList().GetFile(i);
        if (names[i].plain) {
            plain.Job()->End();
            // The plain loop has its job write straight to the final name, with no temporary one
            // in between.
            saved.push_back(folder + names[i].name);
            EXPECT_EQ(kStatusConverted, item->GetInput().GetStatus()) << names[i].name;
        } else {
            EXPECT_EQ(kStatusError, item->GetInput().GetStatus()) << names[i].name;
            CString reason;
            reason.Format(CConversionLoop::kNotPlainNameText,
                          static_cast<const char*>(item->GetInput().GetOutputFile().GetFilePath()));
            EXPECT_EQ(std::string(reason), std::string(plain.GetErrorText(item)));
        }
    }
    // The refused items do not appear here, so no job was ever played for them.
    EXPECT_EQ(saved, plain.mSaved);
    EXPECT_FALSE(UFileUtils::FileExist(escaped.c_str()));
}

TEST(PspMovieNumberTest, NamesAndTheNumberRing) {
    // Letter case does not matter, but the extension must be MP4 and the number must have five
    // digits and be at least 10000. 09999 fails by its value, 1000 by its length.
    const struct {
        const char* name;
        int number;
    } names[] = {
        {"M4V10000.MP4", 10000}, {"m4v12345.mp4", 12345}, {"M4V65535.MP4", 65535}, {"M4V09999.MP4", -1},
        {"M4V1000.MP4", -1},     {"M4V10000.THM", -1},    {"movie.mp4", -1},       {"", -1}};
    for (const auto& n : names)
        EXPECT_EQ(n.number, CPspConversionLoop::ParseMovieNumber(n.name)) << n.name;
    EXPECT_EQ(10001, CPspConversionLoop::NextMovieNumber(10000));
    // The ring runs from 10000 to 65535 and then starts over; a number below it, such as 0, also
    // leads to 10000.
    EXPECT_EQ(10000, CPspConversionLoop::NextMovieNumber(65535));
    EXPECT_EQ(10000, CPspConversionLoop::NextMovieNumber(0));
}

// A failed item of a folder conversion leaves no half file of its own; a
// file of that name its job never touched (an older movie the user keeps)
// stays as it was.
TEST_F(ConversionLoopTest, AFailedItemRemovesOnlyWhatItsJobWrote) {
    const std::string folder = NewFolder();
    CreateDirectoryA(folder.c_str(), nullptr);
    CConversionBatch out;
    out.GetFilePath().SetFilePath(folder.c_str());
    out.GetFilePath().SetFileReplace(kFileReplaceOverwrite);
    CMediaConversionData* written = Add(out, "written.mp4");
    written->GetInput().GetOutputFile().SetFilePath("written.MP4");
    // The input's name makes Play write nothing, while the output name is that of the user's file.
    // The item fails with a file under its output name that its job did not produce.
    CMediaConversionData* untouched = Add(out, "empty.mp4");
    untouched->GetInput().GetOutputFile().SetFilePath("kept.MP4");
    Write(folder + "kept.MP4", "the user's movie");
    CScriptedPlainLoop loop;
    loop.SetBatch(&out);
    CModalDriver report(CTestDialogScript::MessageBoxTitle().c_str(),
                        [](HWND box) { CModalDriver::PressButton(box, IDOK); });
    ASSERT_TRUE(loop.Start());
    // Play has already written this item's files when the error arrives, so they must be removed.
    // The same call starts the second item.
    static_cast<CScriptedJob*>(loop.GetAdministrator())->End("Writing failed.");
    // The second job writes nothing, and ends as if its graph had aborted.
    static_cast<CScriptedJob*>(loop.GetAdministrator())->End("The graph aborted.");
    EXPECT_EQ(kStatusError, written->GetInput().GetStatus());
    EXPECT_EQ(kStatusError, untouched->GetInput().GetStatus());
    // Only the user's file is left, with its old text: neither the overwrite rule nor the cleanup
    // after the failure touched it.
    EXPECT_EQ((std::map<std::string, std::string>{{"kept.MP4", "the user's movie"}}), Contents(folder));
}

// A list converted again: an item stays "Converted" and is left alone while
// its movie is on the stick; every other item (skipped, failed, changed, or
// whose movie went) is converted, and the run's time counts only those.
TEST_F(ConversionLoopTest, ASecondRunConvertsOnlyTheItemsWhoseMoviesAreNotOnTheStick) {
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"})
        Add(name, 10);
    {
        // The failure of c opens a report at the end of the first run. The block ends this driver
        // before another one is set up further down.
        CModalDriver report(CTestDialogScript::MessageBoxTitle().c_str(),
                            [](HWND box) { CModalDriver::PressButton(box, IDOK); });
        ASSERT_TRUE(loop.Start());
        loop.Job()->End();             // a
        loop.Skip();                   // b
        loop.Job()->End("It failed."); // c
        loop.Job()->End();             // d
        loop.Job()->End();             // e
    }
    // The items a to e are named 10000 to 10004. The skipped b and the failed c left nothing, so
    // 10001 and 10002 are missing.
    ASSERT_EQ((std::map<std::string, std::string>(Written({10000, 10003, 10004}))),
              Contents(VideoFolder(mFolder)));
    // Both of d's files go, since a thumbnail left alone would still occupy the number 10003.
    ASSERT_TRUE(DeleteFileA(Movie(10003).c_str()));
    ASSERT_TRUE(DeleteFileA(Thumbnail(mFolder, 10003).c_str()));
    const std::map<std::string, std::string> before = Contents(VideoFolder(mFolder));
    // The recorder and the saved paths are cleared so that the counts below cover the second run
    // only.
    recorder.mMessages.clear();
    loop.mSaved.clear();

    ASSERT_TRUE(loop.Start());
    // The converted a and e keep their status through Start. For d the missing movie counts and
    // not its old status, so it is set back to ready.
    const EProcessStatus started[] = {kStatusConverted, kStatusConverting, kStatusReady, kStatusReady,
                                      kStatusConverted};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(started[i], Status(i)) << i;
    EXPECT_DOUBLE_EQ(30, loop.CalculateTotalTime()) << "b, c and d";
    EXPECT_EQ(0.0, loop.GetProgress());
    loop.Job()->End(); // b
    loop.Job()->mProgress = 0.5;
    // The finished b gives 10 seconds and half of c gives 5, so 15 of the 30 seconds are done. The
    // items a and e count in neither figure.
    EXPECT_DOUBLE_EQ(15.0 / 30, loop.GetProgress());
    loop.Job()->End(); // c
    loop.Job()->End(); // d
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kStatusConverted, Status(i)) << i;
    EXPECT_EQ(3u, loop.mSaved.size()) << "b, c and d were converted, a and e not";
    EXPECT_EQ(3, recorder.Count(kItemStarted));
    // Indexing the map with a name that is gone gives an empty string, so a lost file fails this
    // check just as a changed one does.
    for (const auto& file : before)
        EXPECT_EQ(file.second, Contents(VideoFolder(mFolder))[file.first]) << file.first << " stays";
    EXPECT_EQ(10u, Contents(VideoFolder(mFolder)).size()) << "five movies with their thumbnails";

    // Nothing left to convert: the run ends at once and writes nothing.
    CModalDriver driver(CTestDialogScript::MessageBoxTitle().c_str(),
                        [](HWND box) { CModalDriver::PressButton(box, IDOK); });
    recorder.mMessages.clear();
    // Start returns false as it does for an empty list, and the end of the run is still broadcast.
    EXPECT_FALSE(loop.Start());
    EXPECT_EQ((std::vector<LONG>{kLoopEnded}), recorder.mMessages);
    EXPECT_EQ(3u, loop.mSaved.size());
    EXPECT_FALSE(driver.Ran()) << "no report";

    // Cancel sets back the item it stops, not the converted ones after it.
    batch.GetConversionList().GetFile(1)->GetInput().SetStatus(kStatusReady);
    // The movie of b is on the stick, but its status is no longer "Converted", so it is converted
    // again. An item is passed over only when both hold.
    ASSERT_TRUE(loop.Start());
    EXPECT_EQ(kStatusConverting, Status(1));
    loop.Cancel();
    // Items 2 to 4 come after the cancelled one but were not waiting to be converted, so they keep
    // their status, unlike the ready items in the earlier Cancel test.
    const EProcessStatus cancelled[] = {kStatusConverted, kStatusCanceled, kStatusConverted, kStatusConverted,
                                        kStatusConverted};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cancelled[i], Status(i)) << i;
}
