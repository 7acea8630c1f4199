/*
 * Lets a schedule start and stop a recording task. Prompt edits the schedule and passes its times
 * to the clock, whose start and stop messages ListenToMessage turns into calls on the task. State
 * messages from an administrator take the opposite way: they switch off the time that no longer
 * matters and refresh the status text and the flasher. The preview variant keeps this flow and
 * replaces only how a job is started, stopped and recognised. The task is not owned, and the
 * pointer is dropped when the task reports its end.
 */
#include "encodingui/conversion/loops/CScheduledRecording.h"

#include "commondialogs/CScheduleDialog.h"
#include "encodingui/conversion/loops/CPreviewRecordingTask.h"
#include "encodingui/conversion/loops/CRecordingAdministrators.h"
#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "mfcutils/dialogs/CIconButtonFlasher.h"

CScheduledRecording::CScheduledRecording() : mFlasher(nullptr), mStatusText(nullptr), mTask(nullptr) {
    mClock.AddListener(this);
}

CScheduledRecording::~CScheduledRecording() {
    // Leaves the task's listener list, since the task may live longer than this object.
    SetTask(nullptr);
    mClock.RemoveListener(this);
}

void CScheduledRecording::SetControls(CIconButtonFlasher* flasher, CStatic* statusText) {
    mFlasher = flasher;
    mStatusText = statusText;
}

void CScheduledRecording::SetTask(CDxRecordingTask* task) {
    // Setting the same task again must not change its listener registration.
    if (task == mTask)
        return;
    if (mTask)
        mTask->RemoveListener(this);
    mTask = task;
    if (mTask)
        mTask->AddListener(this);
}

CTime CScheduledRecording::ToTime(CPersistDateTime& moment) {
    return CTime(moment.GetYear(), moment.GetMonth(), moment.GetDay(), moment.GetHour(), moment.GetMinute(),
                 moment.GetSecond(), -1);
}

bool CScheduledRecording::IsTaskRecording() { return mTask && mTask->IsRunning(); }

bool CScheduledRecording::IsJobRunning(CDirectShowAdministrator2* administrator) {
    return administrator && administrator->IsPlaying();
}

bool CScheduledRecording::ApplySchedule() {
    // The task prepares before the clock is touched, so a refusal leaves the clock's old times in
    // force. mTask is used unchecked here; Prompt, the caller, has already tested it.
    if (mSchedule.GetStartOn() && !mTask->PrepareToStart())
        return false;
    CTime start = ToTime(mSchedule.GetStartTime());
    CTime stop = ToTime(mSchedule.GetStopTime());
    mClock.SetStartTime(start, mSchedule.GetStartOn());
    mClock.SetStopTime(stop, mSchedule.GetStopOn());
    return true;
}

bool CScheduledRecording::Prompt() {
    if (!mTask || !CScheduleDialog::PromptSchedule(mSchedule, IsTaskRecording()))
        return false;
    return ApplySchedule();
}

bool CScheduledRecording::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CDirectShowAdministrator2::kStateChanged:
        UpdateStatus(static_cast<CDirectShowAdministrator2*>(p));
        return true;
    case CScheduleClock::kScheduleChanged:
        RefreshStatus();
        return true;
    case CScheduleClock::kStartReached:
        Start();
        return true;
    case CScheduleClock::kStopReached:
        Stop();
        return true;
    default:
        // The pointer came as void*, so both sides are compared as CBroadcaster, the same base
        // part of the object. A dying task is only forgotten, and the message still goes on to the
        // base.
        if (mTask && static_cast<CBroadcaster*>(mTask) == static_cast<CBroadcaster*>(p) &&
            message == kMessageBroadcasterDied)
            mTask = nullptr;
        return CListener::ListenToMessage(message, p, q);
    }
}

void CScheduledRecording::UpdateStatus(CDirectShowAdministrator2* administrator) {
    // A running job no longer waits for its start; a stopped one no longer for its end.
    if (IsJobRunning(administrator)) {
        // The time is set again unchanged and only its switch goes off. With a start at 20:00 and
        // a stop at 21:00, the running job clears the start and keeps the stop; when it ends, the
        // stop is cleared too.
        CTime start = mClock.GetStartTime();
        mClock.SetStartTime(start, false);
    } else {
        CTime stop = mClock.GetStopTime();
        mClock.SetStopTime(stop, false);
    }
    RefreshStatus();
}

void CScheduledRecording::RefreshStatus() {
    if (mStatusText && mStatusText->GetSafeHwnd())
        mStatusText->SetWindowText(mClock.GetText());
    if (mFlasher)
        mFlasher->Activate(mClock.StartTimerOn() || mClock.StopTimerOn());
}

void CScheduledRecording::Start() {
    if (mTask)
        mTask->StartSelf();
}

void CScheduledRecording::Stop() {
    if (mTask)
        mTask->Stop(true);
}

// ---------------------------------------------------------------------------

CScheduledPreviewRecording::CScheduledPreviewRecording() {}

CScheduledPreviewRecording::~CScheduledPreviewRecording() {}

CPreviewRecordingTask* CScheduledPreviewRecording::GetPreviewTask() const {
    // Null for no task as well as for a task of another type, so the callers below then do
    // nothing.
    return dynamic_cast<CPreviewRecordingTask*>(mTask);
}

bool CScheduledPreviewRecording::IsTaskRecording() {
    CPreviewRecordingTask* task = GetPreviewTask();
    return task && task->IsRecording();
}

bool CScheduledPreviewRecording::IsJobRunning(CDirectShowAdministrator2* administrator) {
    CPreviewRecordingAdministrator2* preview = dynamic_cast<CPreviewRecordingAdministrator2*>(administrator);
    // The administrator also plays while it only previews, so playing alone would count the
    // preview as the scheduled job.
    return preview && preview->IsRecording();
}

void CScheduledPreviewRecording::Start() {
    if (CPreviewRecordingTask* task = GetPreviewTask())
        task->StartRecording();
}

void CScheduledPreviewRecording::Stop() {
    if (CPreviewRecordingTask* task = GetPreviewTask())
        task->StopRecording();
}
