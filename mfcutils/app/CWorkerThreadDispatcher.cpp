/*
 * Receives what worker threads send: each worker handler turns lParam back into the worker object
 * and calls it on the thread that owns this window. The sender is blocked until the handler
 * returns, so a slow handler or listener holds up its worker.
 */
#include "mfcutils/app/CWorkerThreadDispatcher.h"

#include "mfcutils/app/CHiddenWindowHolder.h"
#include "mfcutils/app/CWorkerThread.h"

IMPLEMENT_DYNCREATE(CWorkerThreadDispatcher, CFrameWnd)

BEGIN_MESSAGE_MAP(CWorkerThreadDispatcher, CFrameWnd)
ON_MESSAGE(kUpdateMessage, OnUpdateThread)
ON_MESSAGE(CHiddenWindowHolder::kDestroyMessage, OnDestroyWindow)
ON_MESSAGE(kFinishMessage, OnFinishThread)
ON_MESSAGE(kBroadcastMessage, OnBroadcast)
END_MESSAGE_MAP()

CWorkerThreadDispatcher::CWorkerThreadDispatcher() {}

CWorkerThreadDispatcher::~CWorkerThreadDispatcher() {}

LRESULT CWorkerThreadDispatcher::OnUpdateThread(WPARAM, LPARAM lParam) {
    if (lParam)
        reinterpret_cast<CWorkerThread*>(lParam)->UpdateSelf();
    return 0;
}

LRESULT CWorkerThreadDispatcher::OnDestroyWindow(WPARAM, LPARAM) {
    DestroyWindow();
    return 0;
}

LRESULT CWorkerThreadDispatcher::OnFinishThread(WPARAM, LPARAM lParam) {
    // FinishSelf may delete the worker, so the pointer must not be used after this call.
    if (lParam)
        reinterpret_cast<CWorkerThread*>(lParam)->FinishSelf();
    return 0;
}

LRESULT CWorkerThreadDispatcher::OnBroadcast(WPARAM wParam, LPARAM lParam) {
    if (lParam) {
        CWorkerThread* thread = reinterpret_cast<CWorkerThread*>(lParam);
        // The code arrives in wParam and is narrowed back to the LONG that the worker passed.
        thread->Broadcast(static_cast<LONG>(wParam), thread, nullptr);
    }
    return 0;
}
