#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "datacommon/CScheduler.h"
#include "mfcutils/app/CScheduleClock.h"

#include <afxwin.h>

class CDirectShowAdministrator2;
class CDxRecordingTask;
class CIconButtonFlasher;
class CPreviewRecordingTask;

// Starts and stops a recording task at the times of a schedule: the clock
// announces them, the status text shows the next one and the flasher blinks
// while either is set.
class CScheduledRecording : public CListener {
public:
    CScheduledRecording();
    ~CScheduledRecording() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    virtual void SetControls(CIconButtonFlasher* flasher, CStatic* statusText);
    // Listens to the new task instead of the old one.
    virtual void SetTask(CDxRecordingTask* task);
    // The schedule dialog; on OK the clock takes the new times, unless the
    // start is switched on and the task cannot prepare.
    virtual bool Prompt();
    virtual void UpdateStatus(CDirectShowAdministrator2* administrator);
    virtual void RefreshStatus();
    virtual void Start();
    virtual void Stop();

    CScheduler& GetSchedule() { return mSchedule; }
    CScheduleClock& GetClock() { return mClock; }
    CDxRecordingTask* GetTask() const { return mTask; }

    // The moment of a scheduled date and time; the system decides on
    // daylight saving time.
    static CTime ToTime(CPersistDateTime& moment);

protected:
    // Whether the task's job is what the schedule starts and stops.
    virtual bool IsTaskRecording();
    // Whether the administrator's state means the scheduled job runs.
    virtual bool IsJobRunning(CDirectShowAdministrator2* administrator);
    // The schedule's times to the clock, after the dialog's OK.
    bool ApplySchedule();

    CScheduler mSchedule;
    CScheduleClock mClock;
    CIconButtonFlasher* mFlasher;
    CStatic* mStatusText;
    CDxRecordingTask* mTask;

private:
    CScheduledRecording(const CScheduledRecording&) = delete;
    CScheduledRecording& operator=(const CScheduledRecording&) = delete;
};

// The same for a preview recording: the schedule starts and stops the
// recording, while the task and its preview keep running.
class CScheduledPreviewRecording : public CScheduledRecording {
public:
    CScheduledPreviewRecording();
    ~CScheduledPreviewRecording() override;

    void Start() override;
    void Stop() override;

protected:
    bool IsTaskRecording() override;
    bool IsJobRunning(CDirectShowAdministrator2* administrator) override;
    CPreviewRecordingTask* GetPreviewTask() const;
};
