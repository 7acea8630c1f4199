/*
 * A frame window whose one handler answers the holder's destroy message by destroying itself.
 */
#include "mfcutils/app/CTimerDispatcher.h"

#include "mfcutils/app/CHiddenWindowHolder.h"

IMPLEMENT_DYNCREATE(CTimerDispatcher, CFrameWnd)

BEGIN_MESSAGE_MAP(CTimerDispatcher, CFrameWnd)
ON_MESSAGE(CHiddenWindowHolder::kDestroyMessage, OnDestroyWindow)
END_MESSAGE_MAP()

CTimerDispatcher::CTimerDispatcher() {}

CTimerDispatcher::~CTimerDispatcher() {}

LRESULT CTimerDispatcher::OnDestroyWindow(WPARAM, LPARAM) {
    // Also deletes the object, through CFrameWnd's PostNcDestroy.
    DestroyWindow();
    return 0;
}
