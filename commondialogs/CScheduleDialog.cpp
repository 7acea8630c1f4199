/*
 * Lets the user edit the start and stop of a schedule. PromptSchedule hands the schedule in, runs
 * the dialog and writes the result back only after OK. While the dialog is open the pickers hold
 * the moments, each split over a date and a time control, and ValidateSchedule moves them into
 * mSchedule. Initialisation sets the start first, because the stop is derived from what the start
 * pickers then contain. The check boxes decide which moments count and which controls are enabled.
 */
#include "commondialogs/CScheduleDialog.h"

#include "commondialogs/UDialogInitData.h"

#include <afxcmn.h>

BEGIN_MESSAGE_MAP(CScheduleDialog, CDialog)
ON_BN_CLICKED(kStartCheck, OnCheckSetstart)
ON_BN_CLICKED(kStopCheck, OnCheckSetstop)
ON_BN_CLICKED(kSetDurationButton, OnButtonSetduration)
ON_NOTIFY(DTN_DATETIMECHANGE, kStartDatePicker, OnDatetimechangeStartDate)
ON_NOTIFY(DTN_DATETIMECHANGE, kStartTimePicker, OnDatetimechangeStartTime)
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The position of an entry is the index selected in the duration list, so the order here must
// match the list's entries. Index 5 means 30 minutes, index 6 one hour.
const struct {
    unsigned char hours;
    unsigned char minutes;
} kDurations[CScheduleDialog::kDurationCount] = {{0, 1},  {0, 2}, {0, 5}, {0, 10}, {0, 15},
                                                 {0, 30}, {1, 0}, {2, 0}, {3, 0},  {4, 0}};

} // namespace

bool CScheduleDialog::PromptSchedule(CScheduler& schedule, bool recording) {
    CScheduleDialog dialog(nullptr);
    dialog.SetSchedule(schedule);
    dialog.SetRecording(recording);
    if (dialog.DoModal() != IDOK)
        return false;
    schedule = dialog.GetSchedule();
    return true;
}

CScheduleDialog::CScheduleDialog(CWnd* parent) : CDialog(kTemplateId, parent), mRecording(false) {
    // The date and time picker classes must be registered before the dialog window is created, or
    // creating it fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);
}

CScheduleDialog::~CScheduleDialog() {}

bool CScheduleDialog::GetDurationInterval(int index, unsigned char& hours, unsigned char& minutes) {
    if (index < 0 || index >= kDurationCount)
        return false;
    hours = kDurations[index].hours;
    minutes = kDurations[index].minutes;
    return true;
}

BOOL CScheduleDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    UDialogInitData::Execute(this, kTemplateId);
    // SetInitialStop reads the start pickers, so it has to come second. Running last, it also
    // leaves the duration controls enabled according to the stop flag.
    SetInitialStart();
    SetInitialStop();
    SendDlgItemMessage(kDurationList, CB_SETCURSEL, kDefaultDurationIndex);
    return TRUE;
}

bool CScheduleDialog::IsChecked(int id) const { return SendDlgItemMessage(id, BM_GETCHECK) == BST_CHECKED; }

void CScheduleDialog::SetChecked(int id, bool checked) {
    SendDlgItemMessage(id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CScheduleDialog::EnableItem(int id, bool enable) {
    // An id without a control in the dialog is skipped.
    if (HWND item = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(item, enable);
}

void CScheduleDialog::EnableStart(bool enable) {
    EnableItem(kStartDatePicker, enable);
    EnableItem(kStartTimePicker, enable);
}

void CScheduleDialog::EnableStop(bool enable) {
    EnableItem(kStopDatePicker, enable);
    EnableItem(kStopTimePicker, enable);
    EnableItem(kSetDurationButton, enable);
    EnableItem(kDurationList, enable);
}

CTime CScheduleDialog::ToTime(const CPersistDateTime& moment) {
    return CTime(moment.GetYear(), moment.GetMonth(), moment.GetDay(), moment.GetHour(), moment.GetMinute(),
                 moment.GetSecond());
}

void CScheduleDialog::StoreMoment(CPersistDateTime& target, const CTime& moment) {
    target.SetYear(static_cast<unsigned short>(moment.GetYear()));
    target.SetMonth(static_cast<unsigned char>(moment.GetMonth()));
    target.SetDay(static_cast<unsigned char>(moment.GetDay()));
    target.SetHour(static_cast<unsigned short>(moment.GetHour()));
    target.SetMinute(static_cast<unsigned char>(moment.GetMinute()));
    target.SetSecond(static_cast<unsigned char>(moment.GetSecond()));
}

void CScheduleDialog::PutMoment(int dateId, int timeId, const CTime& moment) {
    SYSTEMTIME value = {};
    // A moment that cannot be converted leaves both pickers as they were.
    if (!moment.GetAsSystemTime(value))
        return;
    // Both pickers receive the complete moment, although each shows only its own part.
    SendDlgItemMessage(dateId, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    SendDlgItemMessage(timeId, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

CTime CScheduleDialog::GetMoment(int dateId, int timeId) {
    SYSTEMTIME date = {};
    SYSTEMTIME time = {};
    SendDlgItemMessage(dateId, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    SendDlgItemMessage(timeId, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    // Each picker keeps a full date and time of its own, so only the date is taken from one and
    // only the time from the other.
    return CTime(date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond);
}

CTime CScheduleDialog::GetStartTimeFromControl() { return GetMoment(kStartDatePicker, kStartTimePicker); }

CTime CScheduleDialog::GetStopTimeFromControl() { return GetMoment(kStopDatePicker, kStopTimePicker); }

void CScheduleDialog::SetInitialStart() {
    CTime start = ToTime(mSchedule.GetStartTime());
    CTime now = GetNow();
    if (start < now) {
        // The next whole hour after now.
        start = now + CTimeSpan(3600);
        // At 14:25:10 the sum is 15:25:10, and taking off 25 minutes and 10 seconds leaves
        // 15:00:00.
        start -= CTimeSpan(0, 0, start.GetMinute(), start.GetSecond());
    }
    PutMoment(kStartDatePicker, kStartTimePicker, start);
    // During a recording the start can no longer be chosen. With the box cleared, ValidateSchedule
    // checks the stop against the current time instead of the start.
    if (mRecording) {
        SetChecked(kStartCheck, false);
        EnableItem(kStartCheck, false);
        EnableStart(false);
        return;
    }
    bool on = mSchedule.GetStartOn();
    SetChecked(kStartCheck, on);
    EnableStart(on);
    EnableItem(kSetDurationButton, on);
    EnableItem(kDurationList, on);
}

void CScheduleDialog::SetInitialStop() {
    CTime start = GetStartTimeFromControl();
    CTime stop = ToTime(mSchedule.GetStopTime());
    // A stop that is not after the start becomes one hour later. If the start was moved to 15:00
    // and the stored stop is 14:30, the pickers show 16:00.
    if (stop <= start)
        stop = start + CTimeSpan(3600);
    PutMoment(kStopDatePicker, kStopTimePicker, stop);
    bool on = mSchedule.GetStopOn();
    SetChecked(kStopCheck, on);
    EnableStop(on);
}

void CScheduleDialog::SetDuration(unsigned char hours, unsigned char minutes) {
    // The duration counts from the start pickers, even when the start box is clear, and not from
    // the current time.
    CTime stop = GetStartTimeFromControl() + CTimeSpan(static_cast<LONGLONG>(hours) * 3600 + minutes * 60);
    PutMoment(kStopDatePicker, kStopTimePicker, stop);
}

void CScheduleDialog::OnCheckSetstart() { EnableStart(IsChecked(kStartCheck)); }

void CScheduleDialog::OnCheckSetstop() { EnableStop(IsChecked(kStopCheck)); }

void CScheduleDialog::OnButtonSetduration() {
    // With nothing selected the index is CB_ERR, -1, which GetDurationInterval refuses, so the
    // stop stays unchanged. Selecting a duration has no effect until the button is pressed.
    int index = static_cast<int>(SendDlgItemMessage(kDurationList, CB_GETCURSEL));
    unsigned char hours = 0;
    unsigned char minutes = 0;
    if (GetDurationInterval(index, hours, minutes))
        SetDuration(hours, minutes);
}

// Changing the start does not move the stop.
void CScheduleDialog::OnDatetimechangeStartDate(NMHDR*, LRESULT* result) { *result = 0; }

void CScheduleDialog::OnDatetimechangeStartTime(NMHDR*, LRESULT* result) { *result = 0; }

bool CScheduleDialog::ValidateSchedule() {
    bool startOn = IsChecked(kStartCheck);
    bool stopOn = IsChecked(kStopCheck);
    CTime start = GetStartTimeFromControl();
    CTime stop = GetStopTimeFromControl();
    // The entries are stored before they are checked, so a refused OK still changes mSchedule. The
    // caller's schedule is not affected until PromptSchedule sees IDOK.
    mSchedule.SetStartOn(startOn);
    mSchedule.SetStopOn(stopOn);
    StoreMoment(mSchedule.GetStartTime(), start);
    StoreMoment(mSchedule.GetStopTime(), stop);

    CTime now = GetNow();
    const char* error = nullptr;
    // Equal moments are refused: the start must lie after now, the stop after an enabled start, or
    // after now when there is none. With both boxes clear, no moment is checked.
    if (startOn && start <= now)
        error = kStartPassedText;
    else if (stopOn && startOn && stop <= start)
        error = kStopBeforeStartText;
    else if (stopOn && !startOn && stop <= now)
        error = kStopPassedText;
    if (error) {
        AfxMessageBox(error, MB_OK);
        return false;
    }
    return true;
}

void CScheduleDialog::OnOK() {
    // Skipping the base call keeps the dialog open after the message, so the entries can be
    // corrected.
    if (ValidateSchedule())
        CDialog::OnOK();
}

void CScheduleDialog::OnClose() { CDialog::OnClose(); }

void CScheduleDialog::OnDestroy() { CDialog::OnDestroy(); }
