#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CTimer.h"

#include <afxwin.h>

class CDirectShowAdministrator2;

// Shows the state of a recording administrator ("Ready", "Paused",
// "Recording...") and the time recorded, pauses excluded.
class CRecordingWindow2 : public CWnd, public CListener {
public:
    enum : COLORREF { kBackgroundColor = 0xFFAEAE };
    enum : DWORD { kTickPeriod = 500 };
    // Single line, bottom, centred, unclipped, no prefix processing.
    enum : UINT { kTimecodeFormat = 0x929 };
    // The clock the window reads, in milliseconds.
    typedef DWORD(WINAPI* TClock)();

    static const char* const kReadyText;
    static const char* const kPausedText;
    static const char* const kRecordingText;

    CRecordingWindow2();
    ~CRecordingWindow2() override;

    void SetAdministrator(CDirectShowAdministrator2* administrator);
    CDirectShowAdministrator2* GetAdministrator() const { return mAdministrator; }
    // Follows the administrator's state.
    virtual void Refresh();
    void Play();
    void Pause();
    void Stop();
    virtual CString CalculateStatus();
    virtual CString CalculateTimecode();
    void SetStatus(const char* text);
    void SetTimecode(const char* text);
    const CString& GetStatusText() const { return mStatusText; }
    const CString& GetTimecodeText() const { return mTimecodeText; }
    void DrawStatusText(CDC* dc);
    void DrawTimecodeText(CDC* dc);

    bool ListenToMessage(LONG message, void* p, void* q) override;

    // Replaces the multimedia timer (tests); null restores it. Returns the previous clock.
    static TClock SetClock(TClock clock);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    static DWORD Now();
    void ShowTexts();
    // The client area made one pixel smaller on each side.
    CRect TextArea();

    CString mStatusText;
    CString mTimecodeText;
    CTimer mTimer;
    CRect mStatusRect;
    CRect mTimecodeRect;
    DWORD mStartTime;
    DWORD mPauseTime;
    DWORD mPausedTotal;
    CDirectShowAdministrator2* mAdministrator;

private:
    CRecordingWindow2(const CRecordingWindow2&) = delete;
    CRecordingWindow2& operator=(const CRecordingWindow2&) = delete;
};
