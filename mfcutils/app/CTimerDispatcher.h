#pragma once

#include <afxwin.h>

// The hidden "Timers" window on which every CTimer's system timer runs.
class CTimerDispatcher : public CFrameWnd {
    DECLARE_DYNCREATE(CTimerDispatcher)
public:
    CTimerDispatcher();
    ~CTimerDispatcher() override;

protected:
    afx_msg LRESULT OnDestroyWindow(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
