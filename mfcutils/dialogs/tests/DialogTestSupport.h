// Helpers of the dialog and control tests.
#pragma once

#include "platform/mfc/tests/MessagePump.h"

#include <afxcmn.h>

inline void InitDialogTestControls() {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}
