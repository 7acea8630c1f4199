/*
 * Turns a timer into a single delayed call: SetFunction stores the target, Activate arms the
 * timer, and OnTimer makes the call.
 */
#include "mfcutils/app/CDelayedFunction.h"

CDelayedFunction::CDelayedFunction(bool selfDelete)
    : mFunction(nullptr), mA(0), mB(0), mSelfDelete(selfDelete) {}

CDelayedFunction::~CDelayedFunction() { Deactivate(); }

void CDelayedFunction::SetFunction(TFunction function, LPARAM a, LPARAM b) {
    Deactivate();
    mFunction = function;
    mA = a;
    mB = b;
}

void CDelayedFunction::OnTimer() {
    // Stopping the timer before the call keeps it from firing again while the function runs.
    Deactivate();
    if (mFunction)
        mFunction(mA, mB);
    // Requires an object created with new; no member may be touched afterwards.
    if (mSelfDelete)
        delete this;
}

void CDelayedFunction::Run(TFunction function, LPARAM a, LPARAM b) {
    CDelayedFunction* call = new CDelayedFunction(true);
    call->SetFunction(function, a, b);
    if (!call->Activate(kRunDelay))
        delete call; // no timer, so it would never end itself
}
