/*
 * Turns the state reports of an administrator and the ticks of a timer into two lines of text on a
 * window. A state report goes through Refresh to Play, Pause or Stop, which keep three clock
 * values (start, current pause, sum of past pauses, with 0 for unset) and switch the timer. Both
 * paths end in ShowTexts, which works out the texts anew and hands them to SetStatus and
 * SetTimecode. Those repaint when a text has changed and keep the rectangles OnPaint draws into.
 */
#include "graphengine/admin/CRecordingWindow2.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "mfcutils/app/UDrawingUtils.h"

#include <mmsystem.h>

const char* const CRecordingWindow2::kReadyText = "Ready";
const char* const CRecordingWindow2::kPausedText = "Paused";
const char* const CRecordingWindow2::kRecordingText = "Recording...";

namespace {

// One clock for all windows; null means timeGetTime.
CRecordingWindow2::TClock gClock = nullptr;

const UINT kStatusFormat = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;

} // namespace

BEGIN_MESSAGE_MAP(CRecordingWindow2, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CRecordingWindow2::CRecordingWindow2()
    : mStatusRect(0, 0, 0, 0), mTimecodeRect(0, 0, 0, 0), mStartTime(0), mPauseTime(0), mPausedTotal(0),
      mAdministrator(nullptr) {
    mTimer.AddListener(this);
}

CRecordingWindow2::~CRecordingWindow2() {
    mTimer.Deactivate();
    mTimer.RemoveListener(this);
    if (mAdministrator)
        mAdministrator->RemoveListener(this);
    // Destroyed here, while the members its message handlers use still exist.
    if (m_hWnd)
        DestroyWindow();
}

CRecordingWindow2::TClock CRecordingWindow2::SetClock(TClock clock) {
    TClock previous = gClock;
    gClock = clock;
    return previous;
}

DWORD CRecordingWindow2::Now() { return gClock ? gClock() : timeGetTime(); }

void CRecordingWindow2::SetAdministrator(CDirectShowAdministrator2* administrator) {
    // Cleared even for the same administrator: the next Play then counts as a new start and resets
    // the pause values.
    mStartTime = 0;
    if (administrator == mAdministrator)
        return;
    if (mAdministrator)
        mAdministrator->RemoveListener(this);
    mAdministrator = administrator;
    if (mAdministrator)
        mAdministrator->AddListener(this);
    ShowTexts();
}

void CRecordingWindow2::Refresh() {
    if (mAdministrator && mAdministrator->IsPaused())
        Pause();
    else if (mAdministrator && mAdministrator->IsPlaying())
        Play();
    else
        Stop();
}

void CRecordingWindow2::Play() {
    DWORD now = Now();
    if (mStartTime == 0) {
        mStartTime = now;
        mPauseTime = 0;
        mPausedTotal = 0;
    } else if (mPauseTime != 0) {
        // A repeated state change while recording is no resume: only a
        // pause adds to the paused time.
        mPausedTotal += now - mPauseTime;
        mPauseTime = 0;
    }
    mTimer.Activate(kTickPeriod);
    ShowTexts();
}

void CRecordingWindow2::Pause() {
    // The pause began at the first report of it.
    if (mPauseTime == 0)
        mPauseTime = Now();
    // With the time held at mPauseTime there is nothing for ticks to update.
    mTimer.Deactivate();
    ShowTexts();
}

void CRecordingWindow2::Stop() {
    mStartTime = mPauseTime = mPausedTotal = 0;
    mTimer.Deactivate();
    ShowTexts();
}

CString CRecordingWindow2::CalculateStatus() {
    if (mAdministrator && mAdministrator->IsPlaying())
        return kRecordingText;
    if (mAdministrator && mAdministrator->IsPaused())
        return kPausedText;
    return kReadyText;
}

CString CRecordingWindow2::CalculateTimecode() {
    if (!mAdministrator || mStartTime == 0)
        return UTimecodeUtils::FormatShort(0);
    DWORD end = 0;
    if (mAdministrator->IsPlaying())
        end = Now();
    else if (mAdministrator->IsPaused())
        end = mPauseTime ? mPauseTime : Now();
    else
        return UTimecodeUtils::FormatShort(0);
    // Start 1000, pause 5000, resume 8000, now 10500: 10500 - 1000 - 3000 = 6500 ms, shown as 6
    // seconds since the division drops the rest. Unsigned subtraction also stays right when the
    // millisecond clock wraps past zero: from 0xFFFFFF00 to 0x100 is 0x200, or 512 ms.
    DWORD elapsed = end - mStartTime - mPausedTotal;
    return UTimecodeUtils::FormatShort(elapsed / 1000);
}

void CRecordingWindow2::ShowTexts() {
    SetStatus(CalculateStatus());
    SetTimecode(CalculateTimecode());
}

CRect CRecordingWindow2::TextArea() {
    CRect area(0, 0, 0, 0);
    if (m_hWnd) {
        GetClientRect(&area);
        area.DeflateRect(1, 1);
    }
    return area;
}

void CRecordingWindow2::SetStatus(const char* text) {
    CString value = text ? text : "";
    if (value == mStatusText)
        return;
    // Stored even without a window, so the text is there for a later paint.
    mStatusText = value;
    if (!m_hWnd)
        return;
    CRect measured = TextArea();
    {
        // The block releases this device context before UpdateWindow paints through another.
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(UDrawingUtils::GetFont());
        dc.DrawText(mStatusText, &measured, kStatusFormat | DT_CALCRECT);
        dc.SelectObject(previous);
        // Same rectangle: the new text is drawn straight over the old, with no erase in between
        // and so no flicker.
        if (measured == mStatusRect) {
            DrawStatusText(&dc);
            return;
        }
    }
    CRect changed;
    // Covers the old and the new extent, so that nothing of a longer old text is left behind.
    changed.UnionRect(&mStatusRect, &measured);
    mStatusRect = measured;
    InvalidateRect(&changed, TRUE);
    UpdateWindow();
}

void CRecordingWindow2::SetTimecode(const char* text) {
    CString value = text ? text : "";
    if (value == mTimecodeText)
        return;
    mTimecodeText = value;
    if (!m_hWnd)
        return;
    CRect area = TextArea();
    CRect measured = area;
    {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(UDrawingUtils::GetCourier18Bold());
        dc.DrawText(mTimecodeText, &measured, kStatusFormat | DT_CALCRECT);
        dc.SelectObject(previous);
        CRect client;
        GetClientRect(&client);
        int width = measured.Width(), height = measured.Height();
        // Centred, then moved 2 to the right: a client 200 wide and a text 80 wide give 62 to 142.
        // The bottom edge comes from TextArea, one pixel above the client's.
        measured.left = (client.right - width - client.left) / 2 + 2;
        measured.right = measured.left + width;
        measured.bottom = area.bottom;
        measured.top = area.bottom - height;
        if (measured == mTimecodeRect) {
            DrawTimecodeText(&dc);
            return;
        }
    }
    CRect changed;
    changed.UnionRect(&mTimecodeRect, &measured);
    mTimecodeRect = measured;
    InvalidateRect(&changed, TRUE);
    UpdateWindow();
}

void CRecordingWindow2::DrawStatusText(CDC* dc) {
    CFont* previous = dc->SelectObject(UDrawingUtils::GetFont());
    // Text is drawn opaque by default, so this colour fills the cells behind the letters and
    // covers the old ones.
    dc->SetBkColor(kBackgroundColor);
    CRect rect = mStatusRect;
    dc->DrawText(mStatusText, &rect, kStatusFormat);
    dc->SelectObject(previous);
}

void CRecordingWindow2::DrawTimecodeText(CDC* dc) {
    CFont* previous = dc->SelectObject(UDrawingUtils::GetCourier18Bold());
    dc->SetBkColor(kBackgroundColor);
    CRect rect = mTimecodeRect;
    dc->DrawText(mTimecodeText, &rect, kTimecodeFormat);
    dc->SelectObject(previous);
}

bool CRecordingWindow2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CDirectShowAdministrator2::kStateChanged) {
        Refresh();
        return true;
    }
    if (message == CTimer::kTimerTick) {
        ShowTexts();
        return true;
    }
    // Compared as a CBroadcaster, since that base may lie at another address than the
    // administrator. Dropping the pointer keeps the destructor from calling a dead object.
    if (message == kMessageBroadcasterDied && p == static_cast<CBroadcaster*>(mAdministrator))
        mAdministrator = nullptr;
    return CListener::ListenToMessage(message, p, q);
}

int CRecordingWindow2::OnCreate(LPCREATESTRUCT create) {
    if (CWnd::OnCreate(create) == -1)
        return -1;
    ShowTexts();
    return 0;
}

void CRecordingWindow2::OnClose() {
    mTimer.Deactivate();
    CWnd::OnClose();
}

BOOL CRecordingWindow2::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &UDrawingUtils::GetLightBlueBrush());
    // Tells Windows that the background is done.
    return TRUE;
}

void CRecordingWindow2::OnPaint() {
    CPaintDC dc(this);
    // A window that has no text yet works it out before drawing.
    if (mStatusText.IsEmpty())
        ShowTexts();
    DrawStatusText(&dc);
    DrawTimecodeText(&dc);
}
