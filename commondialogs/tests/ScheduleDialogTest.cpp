/*
 * Works the schedule dialog through its controls and checks the moments it shows, accepts and
 * hands back. All tests but the last use Open, which creates the dialog modeless on a fixed clock,
 * so their results do not depend on the day of the run; small helpers then set and read pickers
 * and check boxes by window messages. Message boxes and the modal prompt block their caller, so a
 * CModalDriver set up beforehand answers them. The last test goes through the static
 * PromptSchedule, which takes no clock, and therefore uses dates far ahead.
 */
#include "platform/gtest/WineGTest.h"

#include "commondialogs/CScheduleDialog.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"

#include <afxcmn.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The dialog on a clock of the test's choosing.
class CClockedScheduleDialog : public CScheduleDialog {
public:
    // Has to be set before the window is created, because the start shown on opening is already
    // worked out against it.
    CTime now;
    CTime GetNow() override { return now; }
};

CTime Moment(int year, int month, int day, int hour, int minute, int second) {
    return CTime(year, month, day, hour, minute, second);
}

// Copies the six calendar fields one by one; Stored is the reverse. CTime counts months from 1,
// and the number goes in unchanged.
void Store(CPersistDateTime& target, const CTime& moment) {
    target.SetYear(static_cast<unsigned short>(moment.GetYear()));
    target.SetMonth(static_cast<unsigned char>(moment.GetMonth()));
    target.SetDay(static_cast<unsigned char>(moment.GetDay()));
    target.SetHour(static_cast<unsigned short>(moment.GetHour()));
    target.SetMinute(static_cast<unsigned char>(moment.GetMinute()));
    target.SetSecond(static_cast<unsigned char>(moment.GetSecond()));
}

CTime Stored(const CPersistDateTime& moment) {
    return CTime(moment.GetYear(), moment.GetMonth(), moment.GetDay(), moment.GetHour(), moment.GetMinute(),
                 moment.GetSecond());
}

// Moments are compared as text so that a failed expectation prints a readable date; the format
// goes down to the second, the finest step the tests use.
std::string Text(const CTime& moment) { return static_cast<LPCSTR>(moment.Format("%Y-%m-%d %H:%M:%S")); }

// What a pair of pickers shows: the date of the one, the time of the other.
CTime Shown(HWND dialog, int dateId, int timeId) {
    SYSTEMTIME date = {};
    SYSTEMTIME time = {};
    ::SendDlgItemMessageA(dialog, dateId, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    ::SendDlgItemMessageA(dialog, timeId, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    // Each picker returns a complete SYSTEMTIME. The time fields of the date picker and the date
    // fields of the time picker are ignored, as they need not belong to the moment shown.
    return CTime(date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond);
}

// The counterpart of Shown. Both pickers get the complete moment, so each holds a valid value in
// the half it does not display too.
void Show(HWND dialog, int dateId, int timeId, const CTime& moment) {
    SYSTEMTIME value = {};
    moment.GetAsSystemTime(value);
    ::SendDlgItemMessageA(dialog, dateId, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    ::SendDlgItemMessageA(dialog, timeId, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

bool Checked(HWND dialog, int id) {
    return ::SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
// BM_SETCHECK changes the mark without sending a click to the dialog, so its handlers do not run
// and the other controls keep their enabled state. Tests that need the handlers use BM_CLICK.
void Check(HWND dialog, int id, bool on) {
    ::SendDlgItemMessageA(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The title message boxes get without an application object: the program's file name.
std::string MessageBoxTitle() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    const char* name = std::strrchr(path, '\\');
    return name ? name + 1 : path;
}

// Appends the text of each non-empty static control to the string behind param. Controls without
// text, such as one holding an icon, add nothing. Returning TRUE keeps the enumeration going to
// the next child.
BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
    char className[32] = "", text[512] = "";
    ::GetClassNameA(child, className, sizeof className);
    ::GetWindowTextA(child, text, sizeof text);
    if (lstrcmpiA(className, "Static") == 0 && text[0])
        *reinterpret_cast<std::string*>(param) += text;
    return TRUE;
}

// Closes the message box the action raises and tells its text; empty when none showed.
template <class Action> std::string MessageOf(Action action) {
    std::string text;
    static const std::string title = MessageBoxTitle();
    // The driver must exist before the action starts, since the action does not return until the
    // callback has pressed OK. Ran is not checked, because no message box at all is a valid
    // outcome here.
    CModalDriver driver(title.c_str(), [&](HWND box) {
        ::EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&text));
        CModalDriver::PressButton(box, IDOK);
    });
    action();
    return text;
}

class ScheduleDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    // A test can end, or stop at a failed ASSERT, with its window still open. This runs before the
    // fixture's members are destroyed, so the window goes while its dialog object still exists.
    void TearDown() override {
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
    }
    // The clock, schedule and recording flag go in before Create, because the controls are filled
    // while the window is being created. The dialog is shown explicitly, as the OK test uses
    // visibility to tell whether it has ended. Call it again only after DestroyWindow.
    HWND Open(const CTime& now, bool recording = false) {
        dialog.now = now;
        dialog.SetSchedule(schedule);
        dialog.SetRecording(recording);
        EXPECT_TRUE(dialog.Create(CScheduleDialog::kTemplateId));
        dialog.ShowWindow(SW_SHOW);
        return dialog.GetSafeHwnd();
    }

    CScheduler schedule;
    CClockedScheduleDialog dialog;
};

// Minutes and seconds are not zero, so that rounding up to the next whole hour can be seen:
// 14:20:30 becomes 15:00:00.
const CTime kNow = Moment(2026, 3, 10, 14, 20, 30);

// A start before now is replaced by the next whole hour, while one equal to now is kept. A stop
// that is not after the shown start becomes that start plus one hour. In the first case the 2004
// start turns into 15:00 and the stop into 16:00. The moments are corrected even when their boxes
// are off.
TEST_F(ScheduleDialogTest, OpensWithStartNotInThePastAndStopAfterIt) {
    const CTime oldDefault = Moment(2004, 1, 1, 0, 0, 0);
    const struct {
        const char* name;
        CTime now;
        CTime start;
        bool startOn;
        CTime stop;
        bool stopOn;
        CTime shownStart;
        CTime shownStop;
    } cases[] = {
        {"past start: next whole hour", kNow, oldDefault, true, oldDefault, false,
         Moment(2026, 3, 10, 15, 0, 0), Moment(2026, 3, 10, 16, 0, 0)},
        {"start at now is kept", kNow, kNow, false, Moment(2026, 3, 10, 18, 0, 0), true, kNow,
         Moment(2026, 3, 10, 18, 0, 0)},
        {"stop equal to start: an hour later", kNow, Moment(2026, 3, 11, 9, 15, 0), true,
         Moment(2026, 3, 11, 9, 15, 0), true, Moment(2026, 3, 11, 9, 15, 0), Moment(2026, 3, 11, 10, 15, 0)},
        {"stop before start: an hour after", kNow, Moment(2026, 3, 11, 9, 15, 0), false,
         Moment(2026, 3, 11, 8, 0, 0), false, Moment(2026, 3, 11, 9, 15, 0), Moment(2026, 3, 11, 10, 15, 0)},
        {"next hour over the new year", Moment(2026, 12, 31, 23, 20, 30), oldDefault, true, oldDefault, true,
         Moment(2027, 1, 1, 0, 0, 0), Moment(2027, 1, 1, 1, 0, 0)},
    };
    for (const auto& c : cases) {
        schedule.SetStartOn(c.startOn);
        schedule.SetStopOn(c.stopOn);
        Store(schedule.GetStartTime(), c.start);
        Store(schedule.GetStopTime(), c.stop);
        HWND d = Open(c.now);
        // The numbers are the dialog's control ids: 3000 and 3001 are the start and stop boxes,
        // 3004 and 3005 the start date and time, 3008 and 3009 the stop date and time, 3010 the
        // duration list and 3011 its button.
        EXPECT_EQ(Text(c.shownStart), Text(Shown(d, 3004, 3005))) << c.name;
        EXPECT_EQ(Text(c.shownStop), Text(Shown(d, 3008, 3009))) << c.name;
        EXPECT_EQ(c.startOn, Checked(d, 3000)) << c.name;
        EXPECT_TRUE(Enabled(d, 3000)) << c.name;
        EXPECT_EQ(c.startOn, Enabled(d, 3004) && Enabled(d, 3005)) << c.name;
        EXPECT_EQ(c.stopOn, Checked(d, 3001)) << c.name;
        for (int id : {3008, 3009, 3010, 3011})
            EXPECT_EQ(c.stopOn, Enabled(d, id)) << c.name << " " << id;
        // The next round creates a window for the same dialog object, so the current one has to go
        // first.
        dialog.DestroyWindow();
    }
}

TEST_F(ScheduleDialogTest, RecordingNowTurnsTheStartOffSoOkSavesItOff) {
    schedule.SetStartOn(true);
    schedule.SetStopOn(true);
    Store(schedule.GetStartTime(), Moment(2026, 3, 11, 9, 0, 0));
    Store(schedule.GetStopTime(), Moment(2026, 3, 11, 10, 0, 0));
    HWND d = Open(kNow, true);
    EXPECT_FALSE(Checked(d, 3000));
    for (int id : {3000, 3004, 3005})
        EXPECT_FALSE(Enabled(d, id)) << id;
    for (int id : {3008, 3009, 3010, 3011})
        EXPECT_TRUE(Enabled(d, id)) << id;
    // Wrapped in MessageOf so that an unexpected message box would be closed and reported instead
    // of blocking the run.
    EXPECT_EQ("", MessageOf([&] { EXPECT_TRUE(dialog.ValidateSchedule()); }));
    // The schedule went in with its start on. Recording clears and locks the start box, and that
    // state ends up in the dialog's copy, while the stop is kept.
    EXPECT_FALSE(dialog.GetSchedule().GetStartOn());
    EXPECT_TRUE(dialog.GetSchedule().GetStopOn());
}

TEST_F(ScheduleDialogTest, DurationListAndSetStopTimeWrapPastMidnight) {
    HWND d = Open(kNow);
    const char* texts[] = {"1 Minute",   "2 Minutes", "5 Minutes", "10 Minutes", "15 Minutes",
                           "30 Minutes", "1 Hour",    "2 Hours",   "3 Hours",    "4 Hours"};
    ASSERT_EQ(10, ::SendDlgItemMessageA(d, 3010, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < 10; ++i) {
        char text[64] = "";
        ::SendDlgItemMessageA(d, 3010, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(texts[i], text);
    }
    EXPECT_EQ(6, ::SendDlgItemMessageA(d, 3010, CB_GETCURSEL, 0, 0));

    const struct {
        CTime start;
        int index;
        CTime stop;
    } cases[] = {
        {Moment(2026, 3, 10, 23, 30, 0), 7, Moment(2026, 3, 11, 1, 30, 0)},
        {Moment(2026, 3, 10, 23, 30, 0), 0, Moment(2026, 3, 10, 23, 31, 0)},
        {Moment(2026, 3, 10, 23, 30, 15), 9, Moment(2026, 3, 11, 3, 30, 15)},
        {Moment(2026, 12, 31, 23, 45, 0), 4, Moment(2027, 1, 1, 0, 0, 0)},
        {Moment(2026, 2, 28, 22, 0, 0), 8, Moment(2026, 3, 1, 1, 0, 0)},
    };
    // The duration is added to the start in the pickers, seconds included: 23:30:15 plus entry 9,
    // four hours, gives 03:30:15 on the next day. February 28 at 22:00 plus three hours lands on
    // March 1, since 2026 is not a leap year.
    for (const auto& c : cases) {
        Show(d, 3004, 3005, c.start);
        ::SendDlgItemMessageA(d, 3010, CB_SETCURSEL, c.index, 0);
        ::SendDlgItemMessageA(d, 3011, BM_CLICK, 0, 0);
        EXPECT_EQ(Text(c.stop), Text(Shown(d, 3008, 3009))) << c.index;
    }
    // Without a chosen duration the stop stays.
    const CTime before = Shown(d, 3008, 3009);
    ::SendDlgItemMessageA(d, 3010, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendDlgItemMessageA(d, 3011, BM_CLICK, 0, 0);
    // With the selection cleared the list reports -1, an index outside the list, for which there
    // is no interval to add.
    EXPECT_EQ(Text(before), Text(Shown(d, 3008, 3009)));
}

// Clicks toggle the boxes and notify the dialog, so this covers its handlers. The sequence relies
// on a new schedule having both boxes off: the first click on each turns it on, the second off.
TEST_F(ScheduleDialogTest, CheckBoxesEnableTheirControls) {
    HWND d = Open(kNow);
    ::SendDlgItemMessageA(d, 3000, BM_CLICK, 0, 0);
    EXPECT_TRUE(Enabled(d, 3004) && Enabled(d, 3005));
    ::SendDlgItemMessageA(d, 3001, BM_CLICK, 0, 0);
    for (int id : {3008, 3009, 3010, 3011})
        EXPECT_TRUE(Enabled(d, id)) << id;
    ::SendDlgItemMessageA(d, 3000, BM_CLICK, 0, 0);
    EXPECT_FALSE(Enabled(d, 3004) || Enabled(d, 3005));
    // The stop side does not follow the start box.
    EXPECT_TRUE(Enabled(d, 3011));
    ::SendDlgItemMessageA(d, 3001, BM_CLICK, 0, 0);
    for (int id : {3008, 3009, 3010, 3011})
        EXPECT_FALSE(Enabled(d, id)) << id;
}

// A checked start must be later than now, and a checked stop later than the start or, with the
// start off, later than now. Equality is refused in each case, the start is judged before the
// stop, and a moment whose box is off is not judged.
TEST_F(ScheduleDialogTest, OkIsRefusedForMomentsInThePastOrAStopNotAfterTheStart) {
    // One second after the clock, 14:20:31, the earliest moment that is still accepted.
    const CTime later = kNow + CTimeSpan(1);
    const CTime past = kNow - CTimeSpan(3600);
    const struct {
        const char* name;
        bool startOn;
        CTime start;
        bool stopOn;
        CTime stop;
        const char* error;
    } cases[] = {
        {"start at the current second", true, kNow, false, later, CScheduleDialog::kStartPassedText},
        {"start passed, stop fine", true, past, true, later, CScheduleDialog::kStartPassedText},
        {"start a second ahead", true, later, false, past, nullptr},
        {"stop same as start", true, later, true, later, CScheduleDialog::kStopBeforeStartText},
        {"stop before start", true, later + CTimeSpan(60), true, later,
         CScheduleDialog::kStopBeforeStartText},
        {"stop after start", true, later, true, later + CTimeSpan(1), nullptr},
        {"start off, stop at now", false, past, true, kNow, CScheduleDialog::kStopPassedText},
        {"start off, stop ahead", false, past, true, later, nullptr},
        {"both off", false, past, false, past, nullptr},
    };
    for (const auto& c : cases) {
        HWND d = Open(kNow);
        // Entered after opening, because opening would replace a past start or a stop not after
        // the start, and the case would never reach the OK check.
        Check(d, 3000, c.startOn);
        Check(d, 3001, c.stopOn);
        Show(d, 3004, 3005, c.start);
        Show(d, 3008, 3009, c.stop);
        // Sent, not posted, so the call returns only after the check is done and any message box
        // has been closed.
        std::string message = MessageOf([&] { ::SendMessageA(d, WM_COMMAND, IDOK, 0); });
        EXPECT_EQ(c.error ? c.error : "", message) << c.name;
        // A refused OK leaves the dialog up; an accepted one ends it.
        EXPECT_EQ(c.error != nullptr, ::IsWindowVisible(d) != FALSE) << c.name;
        // The dialog's copy holds what was entered either way.
        CScheduler& entered = dialog.GetSchedule();
        EXPECT_EQ(c.startOn, entered.GetStartOn()) << c.name;
        EXPECT_EQ(c.stopOn, entered.GetStopOn()) << c.name;
        // Moments are stored even when their box is off: the past start of 13:20:30 is expected
        // back unchanged.
        EXPECT_EQ(Text(c.start), Text(Stored(entered.GetStartTime()))) << c.name;
        EXPECT_EQ(Text(c.stop), Text(Stored(entered.GetStopTime()))) << c.name;
        // An accepted OK only hides a modeless dialog, so the window still has to be destroyed
        // before the next case.
        dialog.DestroyWindow();
    }
}

// The real clock: moments far ahead of it.
TEST_F(ScheduleDialogTest, PromptCopiesBackOnlyOnOk) {
    // The stop box is left at its default, off. The start must be ahead of the system clock, or
    // opening the dialog would move it to the next whole hour.
    CScheduler caller;
    caller.SetStartOn(true);
    Store(caller.GetStartTime(), Moment(2035, 6, 1, 10, 0, 0));
    Store(caller.GetStopTime(), Moment(2035, 6, 1, 12, 30, 0));

    // The user turns the start off and the stop on, then cancels.
    CModalDriver cancel("Schedule Recording", [](HWND d) {
        ::SendDlgItemMessageA(d, 3000, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(d, 3001, BM_CLICK, 0, 0);
        CModalDriver::PressButton(d, IDCANCEL);
    });
    EXPECT_FALSE(CScheduleDialog::PromptSchedule(caller, false));
    ASSERT_TRUE(cancel.Ran());
    EXPECT_TRUE(caller.GetStartOn());
    EXPECT_FALSE(caller.GetStopOn());
    EXPECT_EQ("2035-06-01 10:00:00", Text(Stored(caller.GetStartTime())));

    // The same changes confirmed; the stop gets two hours with "Set Stop Time".
    CModalDriver confirm("Schedule Recording", [](HWND d) {
        ::SendDlgItemMessageA(d, 3001, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(d, 3010, CB_SETCURSEL, 7, 0);
        ::SendDlgItemMessageA(d, 3011, BM_CLICK, 0, 0);
        CModalDriver::PressButton(d, IDOK);
    });
    EXPECT_TRUE(CScheduleDialog::PromptSchedule(caller, false));
    ASSERT_TRUE(confirm.Ran());
    // The start box was not clicked in this second run, so the start is still on.
    EXPECT_TRUE(caller.GetStartOn());
    EXPECT_TRUE(caller.GetStopOn());
    EXPECT_EQ("2035-06-01 10:00:00", Text(Stored(caller.GetStartTime())));
    // The start of 10:00 plus entry 7, two hours, replaces the stored stop of 12:30.
    EXPECT_EQ("2035-06-01 12:00:00", Text(Stored(caller.GetStopTime())));
}

} // namespace
