/*
 * Shows the state of a running action in a modeless window and passes on the user's wish to cancel
 * or skip. Start creates the window if needed and starts the timer; each tick comes in through
 * ListenToMessage and makes UpdateProgress pull texts, times and fractions from mAction. The
 * buttons only broadcast, so the window stays until End is called or it is destroyed. A second,
 * short-lived window timer keeps the dialog above its owner after the owner has been clicked.
 */
#include "mfcutils/dialogs/CProgressDialog.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "windowsutils/CWindowsProgressAction.h"

const char* const CProgressDialog::kEstimatePrefix = "Estimated time left: ";

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(kSkipButton, OnNo)
ON_WM_ACTIVATE()
ON_MESSAGE(kRaiseMessage, OnRaise)
ON_WM_TIMER()
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(DWORD refreshInterval, CWnd* pParent)
    : CDialog(kTemplateId, pParent), mShowSkip(false), mInterval(refreshInterval), mAction(nullptr) {
    mTimer.AddListener(this);
}

// The window is destroyed here, while the object is still a CProgressDialog, so that its own
// OnDestroy handler runs. In a base class destructor the message map of this class would no longer
// apply.
CProgressDialog::~CProgressDialog() {
    mTimer.Deactivate();
    mTimer.RemoveListener(this);
    if (GetSafeHwnd())
        DestroyWindow();
}

// Call this before Start creates the window: OnInitDialog reads showSkip once, and a later change
// does not alter the button. The action is not owned.
void CProgressDialog::SetAction(CWindowsProgressAction* action, bool showSkip) {
    mAction = action;
    mShowSkip = showSkip;
}

void CProgressDialog::Start(const char* caption) {
    // A window that already exists is reused, so a second Start changes the caption and restarts
    // the timer with the texts left as they were.
    if (!GetSafeHwnd() && !Create(kTemplateId, nullptr))
        return;
    SetWindowText(caption ? caption : "");
    ShowWindow(SW_SHOW);
    mTimer.Activate(mInterval);
}

void CProgressDialog::End() {
    mTimer.Deactivate();
    if (GetSafeHwnd()) {
        EndDialog(IDCANCEL);
        DestroyWindow();
    }
}

void CProgressDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSkipButton, mSkipButton);
    DDX_Control(pDX, kDetailEstimate, mDetailEstimate);
    DDX_Control(pDX, kMainEstimate, mMainEstimate);
    DDX_Control(pDX, kDetailElapsed, mDetailElapsed);
    DDX_Control(pDX, kMainElapsed, mMainElapsed);
    DDX_Control(pDX, kDetailBar, mDetailBar);
    DDX_Control(pDX, kDetailText, mDetailText);
    DDX_Control(pDX, kMainBar, mMainBar);
    DDX_Control(pDX, kMainText, mMainText);
}

BOOL CProgressDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    mMainText.SetWindowText("");
    mMainElapsed.SetWindowText("");
    mMainEstimate.SetWindowText("");
    mMainBar.SetRange(0, 100);
    mDetailBar.SetRange(0, 100);
    mDetailText.SetWindowText("");
    mDetailElapsed.SetWindowText("");
    mDetailEstimate.SetWindowText("");
    mDetailText.ShowWindow(SW_HIDE);
    mDetailBar.ShowWindow(SW_HIDE);
    UWindowsUtils::ShowWindow(&mSkipButton, mShowSkip);
    return TRUE;
}

// No estimate before 1 % of the work is done.
CString CProgressDialog::EstimateText(double progress, double seconds) {
    // Progress is a fraction from 0 to 1: 0.005 gives an empty text, 0.01 already gives an
    // estimate.
    if (progress < 0.01)
        return CString();
    return CString(kEstimatePrefix) + UTimecodeUtils::FullFormat(static_cast<DWORD>(seconds));
}

void CProgressDialog::UpdateProgress() {
    // Without an action the dialog keeps what it shows.
    if (!GetSafeHwnd() || !mAction)
        return;
    // Not over a message it owns, which disables it while it is up.
    if (IsWindowEnabled())
        BringWindowToTop();
    UWindowsUtils::SetWindowText(&mMainText, mAction->GetText());
    UWindowsUtils::SetWindowText(&mMainElapsed,
                                 UTimecodeUtils::FormatTime(static_cast<DWORD>(mAction->GetPassedTime())));
    double progress = mAction->GetProgress();
    UWindowsUtils::SetWindowText(&mMainEstimate, EstimateText(progress, mAction->GetEstimateTime()));
    // Adding 0.5 rounds to the nearest percent: 0.426 becomes 43.1 and is cut to 43.
    mMainBar.SetPos(static_cast<int>(progress * 100 + 0.5));

    double detailProgress = 0;
    // A null detail means the action has no sub-step at present; its text and bar are then hidden
    // and emptied, so old values do not flash up when the next one begins.
    const char* detail = mAction->GetDetail(detailProgress);
    if (detail) {
        UWindowsUtils::SetWindowText(&mDetailText, detail);
        mDetailText.ShowWindow(SW_SHOW);
        UWindowsUtils::SetWindowText(
            &mDetailElapsed, UTimecodeUtils::FormatTime(static_cast<DWORD>(mAction->GetDetailPassedTime())));
        UWindowsUtils::SetWindowText(&mDetailEstimate,
                                     EstimateText(detailProgress, mAction->GetDetailEstimateTime()));
        mDetailBar.SetPos(static_cast<int>(detailProgress * 100 + 0.5));
        mDetailBar.ShowWindow(SW_SHOW);
    } else {
        mDetailText.ShowWindow(SW_HIDE);
        UWindowsUtils::SetWindowText(&mDetailText, "");
        UWindowsUtils::SetWindowText(&mDetailElapsed, "");
        UWindowsUtils::SetWindowText(&mDetailEstimate, "");
        mDetailBar.SetPos(0);
        mDetailBar.ShowWindow(SW_HIDE);
    }
}

bool CProgressDialog::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick) {
        UpdateProgress();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

// The base handler is not called, so the dialog stays open while listeners wind up the work; with
// the timer stopped its display no longer changes.
void CProgressDialog::OnCancel() {
    mTimer.Deactivate();
    Broadcast(kProgressCancel, this, nullptr);
}

void CProgressDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    // A click on the owner raises the owner: without a window manager that
    // keeps owned windows above, the dialog would sit behind it until the
    // next refresh. It comes back on top, leaving the owner active.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (nState == WA_INACTIVE && owner && pWndOther && pWndOther->GetSafeHwnd() == owner) {
        PostMessage(kRaiseMessage);
        // Each new loss of activation to the owner starts the full count again: 15 looks 100 ms
        // apart cover about 1.5 seconds.
        mRaiseLooksLeft = kRaiseLooks;
        ::SetTimer(m_hWnd, kRaiseTimer, kRaiseLookInterval, nullptr);
    }
}

void CProgressDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRaiseTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // The test for 0 comes first because the counter is unsigned and would wrap on a further
    // decrement if a tick were still queued.
    if (mRaiseLooksLeft == 0 || --mRaiseLooksLeft == 0)
        ::KillTimer(m_hWnd, kRaiseTimer);
    // Only when the owner sits above it, and not over a message it owns (which
    // disables it while it is up).
    HWND owner = IsWindowEnabled() ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
    // GW_HWNDPREV steps upward in the stacking order, so meeting the owner on the way means that
    // it covers the dialog.
    for (HWND above = ::GetWindow(m_hWnd, GW_HWNDPREV); owner && above;
         above = ::GetWindow(above, GW_HWNDPREV))
        if (above == owner) {
            OnRaise(0, 0);
            break;
        }
}

LRESULT CProgressDialog::OnRaise(WPARAM, LPARAM) {
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

void CProgressDialog::OnNo() { Broadcast(kProgressSkip, this, nullptr); }

void CProgressDialog::OnClose() {
    // The default handling of WM_CLOSE in a dialog leads to the cancel command, so closing the
    // window arrives at OnCancel as well.
    mTimer.Deactivate();
    CDialog::OnClose();
}

void CProgressDialog::OnDestroy() {
    mTimer.Deactivate();
    CDialog::OnDestroy();
}
