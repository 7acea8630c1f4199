#pragma once

#include "basicutils/framework/CProgressAction.h"

// A progress action with a wall clock: the whole seconds a job has run and
// an estimate of those it still needs, from its progress fraction.
class CWindowsProgressAction : public CProgressAction {
public:
    CWindowsProgressAction();
    CWindowsProgressAction(const CWindowsProgressAction& other) = default;
    CWindowsProgressAction& operator=(const CWindowsProgressAction& other) = default;
    ~CWindowsProgressAction() override;

    virtual void StartProgress();
    virtual double GetPassedTime();
    virtual double GetEstimateTime();
    // The child action's times, or 0 without a child.
    virtual double GetDetailPassedTime();
    virtual double GetDetailEstimateTime();

    DWORD GetStart() const { return mStart; }

protected:
    // The tick count source; tests replace it.
    virtual DWORD GetTickCountNow();

private:
    DWORD mStart;
};
