// The preview recording task, its scheduler and its window without capture
// hardware: a preview administrator whose jobs start as the test says.
#include "commondialogs/CScheduleDialog.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/loops/CPreviewRecordingTask.h"
#include "encodingui/conversion/loops/CRecordingAdministrators.h"
#include "encodingui/conversion/loops/CScheduledRecording.h"
#include "mfcutils/dialogs/CIconButtonFlasher.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

typedef CTestDialogScript S;

// COM for the test's graphs, released after them.
struct StCom {
    StCom() { CoInitialize(nullptr); }
    // Locals are destroyed in reverse order, so a test declares its StCom first; CoUninitialize
    // then runs after the task or administrator has gone.
    ~StCom() { CoUninitialize(); }
};

// A preview on an empty graph: no device to open, but the graph's states
// are real, so playing and paused are what the graph says.
class CFakePreviewAdministrator : public CPreviewRecordingAdministrator2 {
public:
    bool Create() override { return CreateGraph(); }
};

class CTestPreviewTask : public CPreviewRecordingTask {
public:
    // The administrator handed out last, null until the task asks for one. Tests use it to ask the
    // graph itself whether it plays, and never delete it.
    CFakePreviewAdministrator* fake = nullptr;
    // While this is empty there is no problem to report; any other text makes StartRecording
    // refuse.
    CString error;
    CDirectShowAdministrator2* CreateAdministratorSelf() override {
        // Assigning and returning in one expression keeps fake and the task on the same object.
        return fake = new CFakePreviewAdministrator;
    }
    CString GetError() override { return error; }
};

TEST(PreviewRecordingTaskTest, PauseWhilePausedResumesAndTheButtonsFollowTheRecording) {
    StCom com;
    CTestPreviewTask task;
    CIconButtonFlasher record, pause;
    task.SetButtons(&record, &pause);
    ASSERT_TRUE(task.Start());
    ASSERT_NE(nullptr, task.fake);
    // Starting the task runs only the preview; recording is a separate step.
    EXPECT_FALSE(task.IsRecording());

    ASSERT_TRUE(task.StartRecording());
    EXPECT_TRUE(task.IsRecording());
    // The timers are checked after a call to FlashButtons, which has to be repeated after each
    // change of state.
    task.FlashButtons();
    EXPECT_TRUE(record.GetTimer().IsActive());
    EXPECT_FALSE(pause.GetTimer().IsActive());

    // The result tells a pause from a resume: true here, where the graph pauses, and false at the
    // next call, where it plays again.
    EXPECT_TRUE(task.PauseRecording());
    EXPECT_TRUE(task.fake->IsPaused());
    task.FlashButtons();
    EXPECT_FALSE(record.GetTimer().IsActive());
    EXPECT_TRUE(pause.GetTimer().IsActive());
    // Pause again: recording goes on.
    EXPECT_FALSE(task.PauseRecording());
    EXPECT_TRUE(task.fake->IsPlaying());
    EXPECT_TRUE(task.IsRecording());
    // Record while paused resumes too.
    task.PauseRecording();
    EXPECT_TRUE(task.StartRecording());
    EXPECT_TRUE(task.fake->IsPlaying());

    EXPECT_TRUE(task.StopRecording());
    EXPECT_FALSE(task.IsRecording());
    task.FlashButtons();
    EXPECT_FALSE(record.GetTimer().IsActive());
    EXPECT_FALSE(pause.GetTimer().IsActive());
    // The task is stopped while COM is still initialised.
    task.Stop(false);
}

TEST(PreviewRecordingTaskTest, ARecordingWithASettingsProblemDoesNotStart) {
    StCom com;
    CTestPreviewTask task;
    ASSERT_TRUE(task.Start());
    // Set after Start, so the preview is already running and only the recording meets the problem.
    task.error = "Please specify the output directory path.";
    std::string shown;
    CTestDialogScript script;
    // The step is queued before StartRecording because a message box is modal: the call comes back
    // only after the handler has pressed OK.
    script.Then(S::MessageBoxTitle(), [&](HWND box) {
        // The text is copied while the box still exists, as pressing OK closes it before the
        // checks below.
        shown = S::StaticTexts(box);
        S::Press(box, IDOK);
    });
    EXPECT_FALSE(task.StartRecording());
    // One step was scripted, so 1 shows that the box did appear.
    EXPECT_EQ(1u, script.Done());
    EXPECT_NE(std::string::npos, shown.find("Please specify the output directory path."));
    EXPECT_FALSE(task.IsRecording());
    task.Stop(false);
}

TEST(PreviewRecordingWindowTest, WithoutARecordingItShowsReadyAtZero) {
    StCom com;
    CFakePreviewAdministrator administrator;
    CPreviewRecordingWindow window;
    window.SetAdministrator(&administrator);
    administrator.Create();
    administrator.Play();
    // A playing graph alone does not count as a recording, so status and timecode stay at their
    // idle values until StartRecording.
    EXPECT_STREQ("Ready", window.CalculateStatus());
    EXPECT_STREQ("00:00:00", window.CalculateTimecode());
    ASSERT_TRUE(administrator.StartRecording());
    EXPECT_STREQ("Recording...", window.CalculateStatus());
    administrator.PauseRecording();
    EXPECT_STREQ("Paused", window.CalculateStatus());
    window.SetAdministrator(nullptr);
}

// A recording task that is not running: its settings are checked before a
// scheduled start.
class CTestRecordingTask : public CDxRecordingTask {
public:
    CString error;
    CString GetError() override { return error; }
    // Does nothing, as this task is never started and has no sound whose volume could change.
    void SetVolume(bool, BYTE) override {}
};

TEST(ScheduledRecordingTest, AStartThatCannotPrepareLeavesTheClockAsItWas) {
    InitDialogTestControls();
    CTestRecordingTask task;
    task.error = "Please specify the output directory path.";
    CScheduledRecording schedule;
    schedule.SetTask(&task);
    CTestDialogScript script;
    // Prompt shows both windows within one call, first the schedule dialog and then the message
    // with the problem, so both handlers are queued beforehand.
    script
        .Then("Schedule Recording",
              [](HWND d) {
                  // BM_SETCHECK only changes the tick and notifies nobody. The BN_CLICKED command
                  // that a real click would cause is therefore sent by hand.
                  HWND start = ::GetDlgItem(d, CScheduleDialog::kStartCheck);
                  ::SendMessageA(start, BM_SETCHECK, BST_CHECKED, 0);
                  ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(CScheduleDialog::kStartCheck, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(start));
                  S::Press(d, IDOK);
              })
        .Then(S::MessageBoxTitle(), [](HWND box) { S::Press(box, IDOK); });
    EXPECT_FALSE(schedule.Prompt());
    EXPECT_EQ(2u, script.Done());
    // The dialog was confirmed with the start ticked, yet the refusal must leave both timers off.
    EXPECT_FALSE(schedule.GetClock().StartTimerOn());
    EXPECT_FALSE(schedule.GetClock().StopTimerOn());

    // With the settings right the clock takes the start.
    task.error.Empty();
    // This script has one step only, since no message box is expected once the error text is
    // empty.
    CTestDialogScript again;
    again.Then("Schedule Recording", [](HWND d) {
        HWND start = ::GetDlgItem(d, CScheduleDialog::kStartCheck);
        ::SendMessageA(start, BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(CScheduleDialog::kStartCheck, BN_CLICKED),
                       reinterpret_cast<LPARAM>(start));
        S::Press(d, IDOK);
    });
    EXPECT_TRUE(schedule.Prompt());
    EXPECT_TRUE(schedule.GetClock().StartTimerOn());
    schedule.SetTask(nullptr);
}

TEST(ScheduledRecordingTest, TheClockStartsAndStopsThePreviewsRecording) {
    StCom com;
    CTestPreviewTask task;
    ASSERT_TRUE(task.Start());
    CScheduledPreviewRecording schedule;
    schedule.SetTask(&task);
    CIconButtonFlasher flasher;
    schedule.SetControls(&flasher, nullptr);
    // The clock's own message is broadcast by hand, so the test does not have to wait for a real
    // time to come.
    schedule.GetClock().Broadcast(CScheduleClock::kStartReached, &schedule.GetClock(), nullptr);
    EXPECT_TRUE(task.IsRecording());
    schedule.GetClock().Broadcast(CScheduleClock::kStopReached, &schedule.GetClock(), nullptr);
    EXPECT_FALSE(task.IsRecording());
    // A set stop time keeps the flasher going until the recording stops.
    CTime later = CTime::GetCurrentTime() + CTimeSpan(3600);
    // The time is 3600 seconds ahead and does not fall due during the test, so it is UpdateStatus
    // that turns the stop timer off below.
    schedule.GetClock().SetStopTime(later, true);
    schedule.RefreshStatus();
    EXPECT_TRUE(flasher.GetTimer().IsActive());
    // The recording has already ended at this point, so the update drops the pending stop time and
    // the flasher goes quiet with it.
    schedule.UpdateStatus(task.fake);
    EXPECT_FALSE(schedule.GetClock().StopTimerOn());
    EXPECT_FALSE(flasher.GetTimer().IsActive());
    schedule.SetTask(nullptr);
    task.Stop(false);
}

} // namespace
