#pragma once

#include <afxwin.h>

// The hidden "Threads" window: worker threads send it their progress, their
// end and their broadcasts, and its handlers run them on the thread that owns
// the window, the user-interface thread.
class CWorkerThreadDispatcher : public CFrameWnd {
    DECLARE_DYNCREATE(CWorkerThreadDispatcher)
public:
    enum : UINT {
        kUpdateMessage = 1224,   // lParam: the worker; runs UpdateSelf
        kFinishMessage = 1226,   // lParam: the worker; runs FinishSelf
        kBroadcastMessage = 1227 // wParam: the code, lParam: the worker
    };

    CWorkerThreadDispatcher();
    ~CWorkerThreadDispatcher() override;

protected:
    afx_msg LRESULT OnUpdateThread(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroyWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFinishThread(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBroadcast(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
