#pragma once

#include <windows.h>

// Shows the four-arrow cursor for a scope and restores the one it replaced.
class StSelectCursor {
public:
    StSelectCursor();
    StSelectCursor(const StSelectCursor& other) = default;
    StSelectCursor& operator=(const StSelectCursor& other) = default;
    virtual ~StSelectCursor();

    HCURSOR GetSavedCursor() const { return mSaved; }

private:
    HCURSOR mSaved;
};

// Shows the wait cursor for a scope and restores the one it replaced.
class StWaitCursor {
public:
    StWaitCursor();
    StWaitCursor(const StWaitCursor& other) = default;
    StWaitCursor& operator=(const StWaitCursor& other) = default;
    virtual ~StWaitCursor();

    HCURSOR GetSavedCursor() const { return mSaved; }

private:
    HCURSOR mSaved;
};
