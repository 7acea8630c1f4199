/*
 * Times a job from StartProgress on and estimates the rest by assuming that the pace so far holds.
 * The detail methods put the same questions to the child action, if it is of this class.
 */
#include "windowsutils/CWindowsProgressAction.h"

#include <cmath>

CWindowsProgressAction::CWindowsProgressAction() : mStart(0) {}

CWindowsProgressAction::~CWindowsProgressAction() {}

DWORD CWindowsProgressAction::GetTickCountNow() { return GetTickCount(); }

void CWindowsProgressAction::StartProgress() { mStart = GetTickCountNow(); }

double CWindowsProgressAction::GetPassedTime() {
    // Unsigned arithmetic: one wrap of the counter since the start does no harm.
    DWORD elapsed = GetTickCountNow() - mStart;
    // Integer division drops the started second: 1999 ms count as 1.
    return static_cast<double>(elapsed / 1000);
}

double CWindowsProgressAction::GetEstimateTime() {
    double passed = GetPassedTime();
    double progress = GetProgress();
    if (progress == 0.0 || std::isnan(progress))
        return 0.0;
    // At progress 0.25 after 30 seconds: 0.75 * 30 / 0.25 + 0.5 = 90.5, cut to 90 below.
    double remaining = (1.0 - progress) * passed / progress + 0.5;
    // Outside 0..1 the estimate would be negative: nothing is left to wait for.
    if (!(remaining >= 0.0))
        return 0.0;
    // A larger value does not fit the DWORD conversion below, so the estimate stops at the highest
    // DWORD.
    if (remaining >= 4294967295.0)
        return 4294967295.0;
    return static_cast<double>(static_cast<DWORD>(remaining));
}

double CWindowsProgressAction::GetDetailPassedTime() {
    CWindowsProgressAction* child = dynamic_cast<CWindowsProgressAction*>(GetChildAction());
    return child ? child->GetPassedTime() : 0.0;
}

double CWindowsProgressAction::GetDetailEstimateTime() {
    CWindowsProgressAction* child = dynamic_cast<CWindowsProgressAction*>(GetChildAction());
    return child ? child->GetEstimateTime() : 0.0;
}
