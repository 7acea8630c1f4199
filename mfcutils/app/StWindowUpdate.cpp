/*
 * Locks a window's drawing in the constructor; the destructor unlocks only a lock that was
 * obtained.
 */
#include "mfcutils/app/StWindowUpdate.h"

StWindowUpdate::StWindowUpdate(CWnd* window) : mWindow(nullptr) {
    if (!window)
        window = AfxGetMainWnd();
    if (window && window->GetSafeHwnd() && window->LockWindowUpdate())
        mWindow = window;
}

StWindowUpdate::~StWindowUpdate() {
    if (mWindow)
        ::LockWindowUpdate(nullptr);
}
