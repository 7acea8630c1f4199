#pragma once

#include "mfcutils/app/CTimer.h"

// Calls a function once, from the message loop, a few milliseconds after it
// was armed. The arguments are pointer-sized.
class CDelayedFunction : public CTimer {
public:
    typedef int (*TFunction)(LPARAM a, LPARAM b);
    enum : DWORD { kRunDelay = 10 };

    explicit CDelayedFunction(bool selfDelete = true);
    ~CDelayedFunction() override;

    // Deactivates first, then stores the function and its arguments.
    void SetFunction(TFunction function, LPARAM a, LPARAM b);
    void OnTimer() override;

    // Runs the function on this thread's message loop, no sooner than 10 ms
    // from now and never inside the caller; the object ends itself.
    static void Run(TFunction function, LPARAM a, LPARAM b);

private:
    TFunction mFunction;
    LPARAM mA;
    LPARAM mB;
    bool mSelfDelete;
};
