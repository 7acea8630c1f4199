/*
 * Swaps a button between two icons each time its timer ticks. The object listens to its own timer,
 * and a tick reaches ListenToMessage, then Flash, then SetCurrent, which updates the button and
 * mCurrentIcon together.
 */
#include "mfcutils/dialogs/CIconButtonFlasher.h"

CIconButtonFlasher::CIconButtonFlasher()
    : mButton(nullptr), mFirstIcon(nullptr), mSecondIcon(nullptr), mCurrentIcon(nullptr) {
    mTimer.AddListener(this);
}

CIconButtonFlasher::~CIconButtonFlasher() {
    // The timer is stopped before the listener is removed, so no tick arrives at an object that is
    // going away.
    mTimer.Deactivate();
    mTimer.RemoveListener(this);
}

void CIconButtonFlasher::SetIcons(UINT firstIconId, UINT secondIconId) {
    LPCSTR first = MAKEINTRESOURCEA(firstIconId);
    LPCSTR second = MAKEINTRESOURCEA(secondIconId);
    mFirstIcon = ::LoadIconA(AfxFindResourceHandle(first, RT_GROUP_ICON), first);
    mSecondIcon = ::LoadIconA(AfxFindResourceHandle(second, RT_GROUP_ICON), second);
    SetCurrent(mFirstIcon);
}

void CIconButtonFlasher::SetButton(CButton* button) {
    mButton = button;
    if (mFirstIcon)
        SetCurrent(mFirstIcon);
}

void CIconButtonFlasher::Activate(bool activate) {
    if (activate) {
        mTimer.Activate(kFlashPeriod);
    } else {
        mTimer.Deactivate();
        // Stopping puts the first icon back, so the button does not rest on whichever icon the
        // last tick left.
        SetCurrent(mFirstIcon);
    }
}

void CIconButtonFlasher::SetCurrent(HICON icon) {
    // The icon is remembered even without a button window, so flashing can run before a button is
    // attached.
    if (mButton && mButton->GetSafeHwnd())
        mButton->SetIcon(icon);
    mCurrentIcon = icon;
}

void CIconButtonFlasher::Flash() { SetCurrent(mCurrentIcon == mFirstIcon ? mSecondIcon : mFirstIcon); }

bool CIconButtonFlasher::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick) {
        Flash();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
