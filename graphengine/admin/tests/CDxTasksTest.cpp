/*
 * Drives the loop and the tasks with CFakeAdministrator, so an item ends when a test calls End and
 * not when media runs out. LoopTest watches a CTestLoop through its own step log and through the
 * messages a listener receives. TaskTest adds a real window with a paused preview in it and checks
 * who holds that window before, during and after a task. The fixtures start COM before a test body
 * and end it afterwards, so whatever holds a graph has to let go of it in between.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/admin/CDxLoop2.h"
#include "graphengine/admin/CDxLoopTask.h"
#include "graphengine/admin/CDxTasks.h"
#include "graphengine/admin/tests/AdministratorTestKit.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "mfcutils/dialogs/CIconButtonFlasher.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using AdministratorTestKit::CFakeAdministrator;

// Items that start or not; every step is logged.
class CTestLoop : public CDxLoop2 {
public:
    // One element stands for one item: true lets it start, false makes ProcessItem fail. {true,
    // false, true} therefore has a hole in the middle that the loop must step over.
    explicit CTestLoop(std::vector<bool> items) : mItems(items) {}
    // The administrator writes into the log while it goes.
    ~CTestLoop() override { Reset(); }

    // The administrator gets the address of mLog and adds its own steps, such as "deleted", to
    // those of the loop. mCreated tells a reused administrator from a new one.
    CDirectShowAdministrator2* CreateAdministratorSelf() override {
        ++mCreated;
        return new CFakeAdministrator(true, &mLog);
    }
    // mIndex starts at -1, so the first call moves to item 0. With three items the calls give true
    // for 0, 1 and 2 and false at 3. Nothing here sets the index back, so a start after a cancel
    // goes on with the following item.
    bool NextItem() override { return ++mIndex < int(mItems.size()); }
    // The step is logged before the attempt, so an item that fails leaves its "process" entry too.
    // For a false item the && stops early and the administrator is not touched.
    bool ProcessItem() override {
        mLog.push_back("process " + std::to_string(mIndex));
        return mItems[mIndex] && mAdministrator->Create() && mAdministrator->Play();
    }
    void FailItem() override { mLog.push_back("fail " + std::to_string(mIndex)); }
    void FinishLoop() override { mLog.push_back("finish"); }
    const char* GetText() override { return "Converting the test items..."; }
    // The share of items before the current one: on the second of two items it is 1 / 2 = 0.5. The
    // test for empty keeps the division away from a size of 0.
    double GetProgress() override { return mItems.empty() ? 1.0 : double(mIndex) / mItems.size(); }
    // The cast holds because CreateAdministratorSelf makes nothing but CFakeAdministrator.
    CFakeAdministrator* Administrator() { return static_cast<CFakeAdministrator*>(mAdministrator); }

    std::vector<bool> mItems;
    int mIndex = -1;
    int mCreated = 0;
    // As a member of the derived class it is destroyed before the destructor of CDxLoop2 runs,
    // which is why the administrator has to be gone by then.
    std::vector<std::string> mLog;
};

class CMessageRecorder : public CListener {
public:
    // Notes the message and then lets the base class decide the answer, so recording does not
    // change how the sender is answered.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        mMessages.push_back(message);
        return CListener::ListenToMessage(message, p, q);
    }
    int Count(LONG message) const {
        int count = 0;
        for (LONG m : mMessages)
            count += m == message ? 1 : 0;
        return count;
    }
    std::vector<LONG> mMessages;
};

const LONG kStarted = CDxLoop2::kItemStarted, kDone = CDxLoop2::kItemDone, kEnded = CDxLoop2::kLoopEnded;

class LoopTest : public ::testing::Test {
protected:
    // Locals of a test body are destroyed before TearDown, so a loop declared there gives up its
    // COM objects while COM is still running.
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// Three items with a failing one in the middle, walked to the natural end.
TEST_F(LoopTest, WalksTheItemsOneJobAfterTheOther) {
    CTestLoop loop({true, false, true});
    CMessageRecorder recorder;
    // Added before Start, because the first kStarted is sent from inside that call.
    loop.AddListener(&recorder);
    ASSERT_TRUE(loop.Start());
    EXPECT_TRUE(loop.Administrator()->IsPlaying());
    // The loop moves on within this call: it closes item 0, fails on item 1 and starts item 2
    // before End returns. That is why the state can be checked on the next lines without pumping
    // messages.
    loop.Administrator()->End();
    // The second item cannot start; the third runs.
    EXPECT_EQ(1, loop.mCreated) << "one administrator for every item";
    EXPECT_TRUE(loop.Administrator()->IsPlaying());
    loop.Administrator()->End();
    // Three items but two pairs: item 1 never started, so it sends neither kStarted nor kDone and
    // shows up in the log as "fail 1" instead.
    EXPECT_EQ(std::vector<LONG>({kStarted, kDone, kStarted, kDone, kEnded}), recorder.mMessages);
    EXPECT_EQ(std::vector<std::string>({"process 0", "process 1", "fail 1", "process 2", "finish"}),
              loop.mLog);
    // Released between items and at the end, kept for the next walk.
    ASSERT_NE(nullptr, loop.GetAdministrator());
    EXPECT_EQ(nullptr, loop.GetAdministrator()->GetGraph());
    // The recorder is declared after the loop and so is destroyed first. Taking it off here keeps
    // it out of the Reset that runs in the loop's destructor.
    loop.RemoveListener(&recorder);
}

TEST_F(LoopTest, SkipCancelAndPause) {
    {
        // Nothing to start: the loop ends from Start.
        CTestLoop loop({false});
        CMessageRecorder recorder;
        loop.AddListener(&recorder);
        // The walk runs out inside Start, which then returns false, yet kEnded is still sent and
        // listeners learn of the end.
        EXPECT_FALSE(loop.Start());
        EXPECT_EQ(std::vector<LONG>({kEnded}), recorder.mMessages);
        loop.RemoveListener(&recorder);
    }
    {
        // Skip on the last item ends the loop without an item end.
        CTestLoop loop({true});
        CMessageRecorder recorder;
        loop.AddListener(&recorder);
        ASSERT_TRUE(loop.Start());
        loop.Skip();
        EXPECT_EQ(std::vector<LONG>({kStarted, kEnded}), recorder.mMessages);
        loop.RemoveListener(&recorder);
    }
    {
        // Cancel ends the walk once and deletes the administrator; the next
        // start makes a new one.
        CTestLoop loop({true, true, true});
        CMessageRecorder recorder;
        loop.AddListener(&recorder);
        ASSERT_TRUE(loop.Start());
        loop.Cancel();
        EXPECT_EQ(std::vector<LONG>({kStarted, kEnded}), recorder.mMessages);
        EXPECT_EQ(nullptr, loop.GetAdministrator());
        // A cancelled walk logs no "finish" and no "fail", unlike one that runs out of items.
        EXPECT_EQ(std::vector<std::string>({"process 0", "deleted"}), loop.mLog);
        // A second cancel finds nothing running and must not send kEnded again.
        loop.Cancel();
        EXPECT_EQ(1, recorder.Count(kEnded));
        ASSERT_TRUE(loop.Start());
        EXPECT_EQ(2, loop.mCreated);
        EXPECT_EQ("process 1", loop.mLog.back());
        loop.RemoveListener(&recorder);
    }
    {
        // Pause toggles; a start while paused resumes the same item.
        CTestLoop loop({true, true});
        ASSERT_TRUE(loop.Start());
        loop.Pause();
        EXPECT_TRUE(loop.Administrator()->IsPaused());
        ASSERT_TRUE(loop.Start());
        EXPECT_TRUE(loop.Administrator()->IsPlaying());
        // A single "process 0" proves that the second Start did not go through ProcessItem again.
        EXPECT_EQ(std::vector<std::string>({"process 0"}), loop.mLog);
        loop.Pause();
        loop.Pause();
        EXPECT_TRUE(loop.Administrator()->IsPlaying());
    }
}

TEST_F(LoopTest, AnErrorAbortEndsTheItemAtOnce) {
    CTestLoop loop({true, true});
    CMessageRecorder recorder;
    loop.AddListener(&recorder);
    ASSERT_TRUE(loop.Start());
    // The pointer may be kept across the abort because the loop reuses its administrator for the
    // next item.
    CDirectShowAdministrator2* admin = loop.GetAdministrator();
    LONG zero = 0;
    // The message goes through the graph and carries the address of a LONG, so the variable has to
    // live until the call returns.
    admin->GetGraph()->Broadcast(CDirectShowGraph::kErrorAbort, &zero, nullptr);
    // An aborted item counts as done, not as failed, and the next one starts within the same
    // broadcast.
    EXPECT_EQ(std::vector<LONG>({kStarted, kDone, kStarted}), recorder.mMessages);
    // The next item's job started afresh.
    EXPECT_TRUE(admin->GetErrorText().IsEmpty());
    EXPECT_TRUE(admin->IsPlaying());
    loop.RemoveListener(&recorder);
}

// A preview that records what happens to it.
class CPreview : public CFakeAdministrator {
public:
    // The argument lets Create succeed, as mCreates does in CTestDirectTask.
    CPreview() : CFakeAdministrator(true) {}
};

class CTestLoopTask : public CDxLoopTask {
public:
    explicit CTestLoopTask(std::vector<bool> items) : mItems(items) { SetTitle("Converting video..."); }
    // Stopping here, and not in a base destructor, means the overrides of this class can still be
    // reached while the task winds down.
    ~CTestLoopTask() override { Stop(false); }
    CDxLoop2* CreateLoopSelf() override { return new CTestLoop(mItems); }
    void OnItemEnd() override { ++mItemEnds; }
    CTestLoop* Loop() { return static_cast<CTestLoop*>(mLoop); }
    std::vector<bool> mItems;
    int mItemEnds = 0;
};

// Gives null when the dialog has no window, so the tests use it to see whether the dialog is open.
HWND ProgressWindow(CDxTask& task) { return task.GetProgressDialog().GetSafeHwnd(); }

class TaskTest : public LoopTest {
protected:
    // Leaves the preview created and paused in the window, which is the state ExpectPreviewShown
    // looks for later. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        LoopTest::SetUp();
        ASSERT_TRUE(mWindow.CreateEx(0, AfxRegisterWndClass(0), "Preview", WS_POPUP | WS_VISIBLE, 0, 0, 160,
                                     120, nullptr, nullptr));
        mPreview.SetVideoWindow(&mWindow);
        ASSERT_TRUE(mPreview.Create());
        ASSERT_TRUE(mPreview.Pause());
    }
    // Undoes SetUp in reverse. mPreview is a member of the fixture and outlives TearDown, so it
    // has to be released by hand while the window and COM still exist.
    void TearDown() override {
        mPreview.Release();
        mWindow.DestroyWindow();
        LoopTest::TearDown();
    }
    void ExpectPreviewShown() {
        EXPECT_NE(nullptr, mPreview.GetGraph());
        EXPECT_TRUE(mPreview.IsPaused());
        EXPECT_EQ(&mWindow, mPreview.GetVideoWindow());
    }
    CDirectShowWindow mWindow;
    CPreview mPreview;
};

TEST_F(TaskTest, ALoopTaskRunsUnderTheProgressDialogToTheEnd) {
    CTestLoopTask task({true, true});
    task.SetVideoWindow(&mPreview, &mWindow);
    CMessageRecorder recorder;
    task.AddListener(&recorder);
    ASSERT_TRUE(task.Start());
    EXPECT_TRUE(task.IsRunning());
    // The preview gave up the window.
    EXPECT_EQ(nullptr, mPreview.GetGraph());
    EXPECT_EQ(nullptr, mPreview.GetVideoWindow());
    ASSERT_NE(nullptr, ProgressWindow(task));
    EXPECT_TRUE(IsWindowVisible(ProgressWindow(task)));
    char title[64] = "";
    GetWindowTextA(ProgressWindow(task), title, sizeof title);
    EXPECT_STREQ("Converting video...", title);
    EXPECT_EQ(&mWindow, task.Loop()->GetAdministrator()->GetVideoWindow());

    task.Loop()->Administrator()->End();
    EXPECT_EQ(1, task.mItemEnds);
    // The dialog shows the loop's progress.
    task.GetProgressDialog().UpdateProgress();
    HWND bar = GetDlgItem(ProgressWindow(task), CProgressDialog::kMainBar);
    // One of two items is over, so the loop reports 0.5 and the bar stands at 50.
    EXPECT_EQ(50, SendMessageA(bar, PBM_GETPOS, 0, 0));

    task.Loop()->Administrator()->End();
    EXPECT_EQ(2, task.mItemEnds);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(nullptr, ProgressWindow(task));
    EXPECT_EQ(nullptr, task.Loop()->GetAdministrator()) << "the loop's end deletes its administrator";
    ExpectPreviewShown();
    task.RemoveListener(&recorder);
}

// SendMessageA returns after the dialog has handled the command, so the effect of a button can be
// checked on the next line.
TEST_F(TaskTest, CancelAndSkipInTheProgressDialog) {
    CTestLoopTask task({true, true, true});
    task.SetVideoWindow(&mPreview, &mWindow);
    ASSERT_TRUE(task.Start());
    // Skip abandons the first item: no item end for it.
    SendMessageA(ProgressWindow(task), WM_COMMAND, CProgressDialog::kSkipButton, 0);
    EXPECT_EQ(0, task.mItemEnds);
    EXPECT_EQ("process 1", task.Loop()->mLog.back());
    EXPECT_TRUE(task.IsRunning());
    SendMessageA(ProgressWindow(task), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(nullptr, ProgressWindow(task));
    // The loop object is still there after the cancel, with its log; its administrator is what was
    // deleted.
    EXPECT_EQ(std::vector<std::string>({"process 0", "process 1", "deleted"}), task.Loop()->mLog);
    ExpectPreviewShown();
}

TEST_F(TaskTest, ALoopWithoutAStartableItemStopsTheTask) {
    CTestLoopTask task({false, false});
    task.SetVideoWindow(&mPreview, &mWindow);
    EXPECT_FALSE(task.Start());
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(nullptr, ProgressWindow(task));
    ExpectPreviewShown();
}

class CTestDirectTask : public CDxDirectTask {
public:
    ~CTestDirectTask() override { Stop(false); }
    // mCreates is read at each creation, so a test can change it between two starts of the same
    // task.
    CDirectShowAdministrator2* CreateAdministratorSelf() override { return new CFakeAdministrator(mCreates); }
    CString GetError() override { return mError; }
    CFakeAdministrator* Administrator() { return static_cast<CFakeAdministrator*>(mAdministrator); }
    bool mCreates = true;
    CString mError;
};

// One task object goes through four runs: a natural end, a cancel, a job that fails to create and
// a stop that keeps the preview off. Each start has to work from what the run before left behind.
TEST_F(TaskTest, ADirectTaskRunsItsJobAndGivesThePreviewBack) {
    CTestDirectTask task;
    task.SetVideoWindow(&mPreview, &mWindow);
    CMessageRecorder recorder;
    task.AddListener(&recorder);
    ASSERT_TRUE(task.Start());
    EXPECT_TRUE(task.IsRunning());
    EXPECT_EQ(&mWindow, task.GetAdministrator()->GetVideoWindow());
    // The task passes on the administrator's state changes.
    EXPECT_EQ(1, recorder.Count(CDirectShowAdministrator2::kStateChanged));
    task.RemoveListener(&recorder);
    EXPECT_EQ(nullptr, mPreview.GetVideoWindow());
    // The dialog's Skip does nothing for a direct task.
    task.ListenToMessage(CProgressDialog::kProgressSkip, &task.GetProgressDialog(), nullptr);
    EXPECT_TRUE(task.IsRunning());
    task.Administrator()->End();
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(nullptr, task.GetAdministrator());
    ExpectPreviewShown();

    // Cancel stops it too.
    ASSERT_TRUE(task.Start());
    task.ListenToMessage(CProgressDialog::kProgressCancel, &task.GetProgressDialog(), nullptr);
    EXPECT_EQ(nullptr, task.GetAdministrator());
    ExpectPreviewShown();

    // A job that cannot be created stops at once.
    task.mCreates = false;
    EXPECT_FALSE(task.Start());
    EXPECT_EQ(nullptr, task.GetAdministrator());
    ExpectPreviewShown();

    // Stop without the preview leaves it off the window.
    task.mCreates = true;
    ASSERT_TRUE(task.Start());
    task.Stop(false);
    EXPECT_EQ(nullptr, mPreview.GetGraph());
    EXPECT_EQ(nullptr, mPreview.GetVideoWindow());
}

TEST_F(TaskTest, AnErrorIsShownAndTheTaskDoesNotStart) {
    CTestDirectTask task;
    task.SetVideoWindow(&mPreview, &mWindow);
    task.mError = "Choose an output folder first.";
    // The message box carries the program's file name.
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string title = module;
    // Keeps what follows the last backslash: "C:\bin\tests.exe" gives "tests.exe". Without a
    // backslash npos + 1 wraps to 0 and the whole text stays.
    title = title.substr(title.find_last_of('\\') + 1);
    std::string shown;
    // Start blocks in the modal box, so the driver has to be in place before it. The callback
    // reads the text first and presses OK last, as the box closes after that.
    CModalDriver driver(title.c_str(), [&](HWND box) {
        char text[256] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        shown = text;
        CModalDriver::PressButton(box, IDOK);
    });
    EXPECT_FALSE(task.Start());
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ("Choose an output folder first.", shown);
    EXPECT_EQ(nullptr, task.GetAdministrator());
    ExpectPreviewShown();
}

class CTestRecordingTask : public CDxRecordingTask {
public:
    ~CTestRecordingTask() override { Stop(false); }
    CDirectShowAdministrator2* CreateAdministratorSelf() override {
        ++mCreated;
        return new CFakeAdministrator(true);
    }
    CString GetError() override { return mError; }
    // Overridden to do nothing, since the test has no sound to set.
    void SetVolume(bool, BYTE) override {}
    int mCreated = 0;
    CString mError;
};

TEST_F(TaskTest, ARecordingTaskPausesResumesAndFlashesItsButtons) {
    CTestRecordingTask task;
    CIconButtonFlasher record, pause;
    task.SetButtons(&record, &pause);
    ASSERT_TRUE(task.Start());
    // The flashing button shows the state: the record button's timer runs while recording, the
    // pause button's while paused, never both.
    EXPECT_TRUE(record.GetTimer().IsActive());
    EXPECT_FALSE(pause.GetTimer().IsActive());
    task.Pause();
    EXPECT_TRUE(task.IsPaused());
    EXPECT_FALSE(record.GetTimer().IsActive());
    EXPECT_TRUE(pause.GetTimer().IsActive());
    // A start while paused resumes the same recording, without the check.
    task.mError = "No disk space.";
    // This second Pause toggles back to playing, so the Start below meets a running recording
    // while an error text is set.
    task.Pause();
    ASSERT_TRUE(task.GetAdministrator()->IsPlaying());
    EXPECT_TRUE(task.Start()) << "a running recording skips the error check";
    // The count stands at 2 here, and the resuming Start further down must leave it there.
    EXPECT_EQ(2, task.mCreated);
    task.Pause();
    task.mError.Empty();
    EXPECT_TRUE(task.Start());
    EXPECT_EQ(2, task.mCreated) << "a paused recording is resumed";
    EXPECT_TRUE(task.GetAdministrator()->IsPlaying());
    // Stopped while both flashers still exist; they are declared after the task and so are
    // destroyed before it.
    task.Stop(false);
    EXPECT_FALSE(record.GetTimer().IsActive());
}

} // namespace
