/*
 * Keeps one tooltip control for a window, created by whichever call first finds the window
 * existing; until then messages and texts have no effect. Activation waits for the first text, so
 * an empty tip is not shown.
 */
#include "mfcutils/app/COwnedToolTip.h"

COwnedToolTip::~COwnedToolTip() {
    if (mToolTip.GetSafeHwnd())
        mToolTip.DestroyWindow();
}

void COwnedToolTip::Init(CWnd* owner) {
    if (mToolTip.GetSafeHwnd() || !owner->GetSafeHwnd())
        return;
    if (!mToolTip.Create(owner))
        return;
    mToolTip.Activate(FALSE);
    mToolTip.SetMaxTipWidth(kMaxTipWidth);
}

void COwnedToolTip::SetText(CWnd* owner, const char* text) {
    if (!text)
        return;
    Init(owner);
    if (!mToolTip.GetSafeHwnd())
        return;
    // The count keeps the same tool id from being added twice.
    if (mToolTip.GetToolCount() == 0) {
        CRect client;
        owner->GetClientRect(&client);
        mToolTip.AddTool(owner, text, &client, kToolId);
    }
    mToolTip.UpdateTipText(text, owner, kToolId);
    mToolTip.Activate(TRUE);
}

void COwnedToolTip::Relay(CWnd* owner, MSG* msg) {
    Init(owner);
    if (mToolTip.GetSafeHwnd())
        mToolTip.RelayEvent(msg);
}
