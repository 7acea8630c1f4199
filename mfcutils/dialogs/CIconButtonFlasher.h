/*
 * Declares a timer listener that alternates a button's icon; it holds the button by plain pointer
 * and does not delete it, so the button must outlive its use here.
 */
#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CTimer.h"

#include <afxwin.h>

// Makes a button's icon alternate between two icons on a timer.
class CIconButtonFlasher : public CListener {
public:
    enum : DWORD { kFlashPeriod = 500 };

    CIconButtonFlasher();
    ~CIconButtonFlasher() override;

    void SetIcons(UINT firstIconId, UINT secondIconId);
    void SetButton(CButton* button);
    void Activate(bool activate);
    void SetCurrent(HICON icon);
    void Flash();
    HICON GetCurrent() const { return mCurrentIcon; }
    HICON GetFirstIcon() const { return mFirstIcon; }
    HICON GetSecondIcon() const { return mSecondIcon; }
    CTimer& GetTimer() { return mTimer; }

    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    // The constructor registers this very object with its own timer, and a memberwise copy would
    // skip that step.
    CIconButtonFlasher(const CIconButtonFlasher&) = delete;
    CIconButtonFlasher& operator=(const CIconButtonFlasher&) = delete;

    CTimer mTimer;
    CButton* mButton;
    HICON mFirstIcon;
    HICON mSecondIcon;
    HICON mCurrentIcon;
};
