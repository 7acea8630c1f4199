#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CTimer.h"

#include <afxcmn.h>

class CWindowsProgressAction;

// A modeless dialog that shows a progress action on every tick of its timer
// and lets the user cancel or skip: it broadcasts what was pressed and leaves
// ending the work and the dialog to its listeners.
class CProgressDialog : public CDialog, public CBroadcaster, public CListener {
public:
    enum : UINT {
        kTemplateId = 10008,
        kSkipButton = 7,
        kDetailEstimate = 10036,
        kMainEstimate = 10035,
        kDetailElapsed = 10032,
        kMainElapsed = 10031,
        kDetailBar = 10081,
        kDetailText = 10026,
        kMainBar = 10080,
        kMainText = 10021
    };
    // Broadcast with the dialog as first parameter.
    enum : LONG { kProgressCancel = 665034, kProgressSkip = 665035 };
    enum : DWORD { kDefaultInterval = 1000 };
    // Posted to itself to come back above its owner.
    enum : UINT { kRaiseMessage = WM_APP + 0x31 };
    // Looks again, a few times, after the owner took activation: the display
    // may restack the owner some hundreds of milliseconds after the click.
    enum : UINT_PTR { kRaiseTimer = 0x5131 };
    enum : UINT { kRaiseLookInterval = 100, kRaiseLooks = 15 };

    explicit CProgressDialog(DWORD refreshInterval = kDefaultInterval, CWnd* pParent = nullptr);
    ~CProgressDialog() override;

    void SetAction(CWindowsProgressAction* action, bool showSkip = false);
    void Start(const char* caption);
    void End();
    void UpdateProgress();
    CTimer& GetTimer() { return mTimer; }

    bool ListenToMessage(LONG message, void* p, void* q) override;

    static const char* const kEstimatePrefix;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnNo();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnRaise(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    static CString EstimateText(double progress, double seconds);

    bool mShowSkip;
    UINT mRaiseLooksLeft = 0;
    CTimer mTimer;
    DWORD mInterval;
    CWindowsProgressAction* mAction;
    CButton mSkipButton;
    CStatic mDetailEstimate;
    CStatic mMainEstimate;
    CStatic mDetailElapsed;
    CStatic mMainElapsed;
    CProgressCtrl mDetailBar;
    CStatic mDetailText;
    CProgressCtrl mMainBar;
    CStatic mMainText;
};
