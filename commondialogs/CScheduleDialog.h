#pragma once

#include "datacommon/CScheduler.h"

#include <afxwin.h>

// Edits a recording schedule: an optional start and an optional stop moment,
// with the stop settable as a duration after the start. The dialog works on
// its own copy; only a confirmed OK reaches the caller's schedule.
class CScheduleDialog : public CDialog {
public:
    enum : UINT { kTemplateId = 3000 };
    enum : int {
        kStartCheck = 3000,
        kStopCheck = 3001,
        kStartDatePicker = 3004,
        kStartTimePicker = 3005,
        kStopDatePicker = 3008,
        kStopTimePicker = 3009,
        kDurationList = 3010,
        kSetDurationButton = 3011
    };
    // "1 Hour" in the duration list.
    enum : int { kDefaultDurationIndex = 6, kDurationCount = 10 };
    static constexpr const char* kStartPassedText = "Error, the start time already passed";
    static constexpr const char* kStopBeforeStartText =
        "Error, the stop time is set to be before or same as the start time.";
    static constexpr const char* kStopPassedText = "Error, the stop time already passed";

    // True when the user confirmed; the schedule is then the dialog's.
    static bool PromptSchedule(CScheduler& schedule, bool recording);

    explicit CScheduleDialog(CWnd* parent = nullptr);
    ~CScheduleDialog() override;

    void SetSchedule(CScheduler& schedule) { mSchedule = schedule; }
    CScheduler& GetSchedule() { return mSchedule; }
    void SetRecording(bool recording) { mRecording = recording; }

    void SetInitialStart();
    void SetInitialStop();
    CTime GetStartTimeFromControl();
    CTime GetStopTimeFromControl();
    // The stop becomes the start in the controls plus the interval.
    void SetDuration(unsigned char hours, unsigned char minutes);
    bool ValidateSchedule();
    // The interval of a duration list entry; false for an index outside the list.
    static bool GetDurationInterval(int index, unsigned char& hours, unsigned char& minutes);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // The clock the rules compare with.
    virtual CTime GetNow() { return CTime::GetCurrentTime(); }

    afx_msg void OnCheckSetstart();
    afx_msg void OnCheckSetstop();
    afx_msg void OnButtonSetduration();
    afx_msg void OnDatetimechangeStartDate(NMHDR* header, LRESULT* result);
    afx_msg void OnDatetimechangeStartTime(NMHDR* header, LRESULT* result);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void EnableItem(int id, bool enable);
    void EnableStart(bool enable);
    void EnableStop(bool enable);
    void PutMoment(int dateId, int timeId, const CTime& moment);
    CTime GetMoment(int dateId, int timeId);
    static void StoreMoment(CPersistDateTime& target, const CTime& moment);
    static CTime ToTime(const CPersistDateTime& moment);

    CScheduler mSchedule;
    bool mRecording;
};
