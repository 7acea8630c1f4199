/*
 * Cycles an index through a list of owned icons on timer ticks and broadcasts when it changes to
 * another valid icon. SetRotate starts and stops the timer, ticks arrive through ListenToMessage,
 * and both move the index by way of Advance and SetCurrent.
 */
#include "mfcutils/app/CIconRotator.h"

#include <afxwin.h>

CRunIcon::CRunIcon() : mId(0), mIcon(nullptr) {}

CRunIcon::~CRunIcon() {}

void CRunIcon::Load(DWORD id) {
    mId = id;
    // A resource id has 16 bits, so 0x10065 loads icon 0x65, while mId keeps the full value.
    mIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id & 0xFFFF));
}

CIconRotator::CIconRotator() : mCurrent(0), mRotate(false) { mTimer.AddListener(this); }

CIconRotator::~CIconRotator() {
    mTimer.RemoveListener(this);
    Reset();
}

void CIconRotator::AddIcon(DWORD id) {
    CRunIcon* icon = new CRunIcon;
    icon->Load(id);
    mIcons.Add(icon);
}

void CIconRotator::Reset() {
    for (int i = 0; i < mIcons.GetItemCount(); ++i)
        delete static_cast<CRunIcon*>(mIcons.GetAt(i));
    mIcons.RemoveAll();
}

void CIconRotator::SetRotate(bool rotate) {
    if (rotate == mRotate)
        return;
    // Set before Advance is called, because Advance reads it to choose between the next icon and
    // index 0.
    mRotate = rotate;
    if (rotate) {
        Advance();
        int count = mIcons.GetItemCount();
        // Four icons give 250 ms each. The interval is computed just here, so icons added while
        // rotating do not change it.
        if (count > 0)
            mTimer.Activate(1000 / count);
    } else {
        mTimer.Deactivate();
        Advance();
    }
}

void CIconRotator::Advance() {
    int next = 0;
    if (mRotate) {
        next = mCurrent + 1;
        // With three icons the index runs 0, 1, 2, 0.
        if (next >= mIcons.GetItemCount() || next < 0)
            next = 0;
    }
    SetCurrent(next);
}

void CIconRotator::SetCurrent(int index) {
    // A single icon therefore never causes a broadcast while rotating.
    if (index == mCurrent)
        return;
    mCurrent = index;
    if (index >= 0 && index < mIcons.GetItemCount())
        Broadcast(kIconChanged, this, nullptr);
}

CRunIcon* CIconRotator::GetCurrentIcon() const { return static_cast<CRunIcon*>(mIcons.GetAt(mCurrent)); }

DWORD CIconRotator::GetId() const {
    CRunIcon* icon = GetCurrentIcon();
    return icon ? icon->GetId() : 0;
}

HICON CIconRotator::GetIcon() const {
    CRunIcon* icon = GetCurrentIcon();
    return icon ? icon->GetIcon() : nullptr;
}

bool CIconRotator::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CTimer::kTimerTick)
        Advance();
    return CListener::ListenToMessage(message, p, q);
}
