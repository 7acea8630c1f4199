#pragma once

#include <afxwin.h>

// Locks the drawing of a window for a scope (the system allows one locked
// window at a time). A null window means the main window of this thread.
class StWindowUpdate {
public:
    explicit StWindowUpdate(CWnd* window);
    virtual ~StWindowUpdate();

    bool IsLocked() const { return mWindow != nullptr; }

private:
    StWindowUpdate(const StWindowUpdate&) = delete;
    StWindowUpdate& operator=(const StWindowUpdate&) = delete;

    CWnd* mWindow;
};
