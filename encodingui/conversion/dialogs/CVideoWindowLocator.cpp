/*
 * Keeps a window at the aspect ratio of the record it listens to. Every placement passes through
 * MoveWindow, which narrows the anchored rectangle with Fit; a changed output ratio, a new record
 * or the record's death leads to Move.
 */
#include "encodingui/conversion/dialogs/CVideoWindowLocator.h"

#include "mediadata/CAspectRatioInfo2.h"

namespace {

int Round(double value) { return static_cast<int>(value + 0.5); }

} // namespace

CVideoWindowLocator::CVideoWindowLocator() : mAspectRatio(nullptr) {}

CVideoWindowLocator::CVideoWindowLocator(const CVideoWindowLocator& other)
    : CWindowLocator(other), CListener(), mAspectRatio(nullptr) {
    // Registers the copy as a listener in its own right, since the base was started without any
    // registrations.
    SetAspectRatio(other.mAspectRatio);
}

CVideoWindowLocator& CVideoWindowLocator::operator=(const CVideoWindowLocator& other) {
    if (this != &other) {
        CWindowLocator::operator=(other);
        SetAspectRatio(other.mAspectRatio);
    }
    return *this;
}

CVideoWindowLocator::~CVideoWindowLocator() {
    if (mAspectRatio)
        mAspectRatio->RemoveListener(this);
}

CRect CVideoWindowLocator::Fit(const CRect& rect, double ratio) {
    CRect fitted = rect;
    // Written as a negation so that a NaN ratio, like zero or a negative one, returns the
    // rectangle unchanged.
    if (!(ratio > 0.0))
        return fitted;
    int width = rect.Width();
    int height = rect.Height();
    // At ratio 2.0, a 640 by 200 place needs width 400 and gains 120 on each side; a 400 by 400
    // place gets height 200 and starts 100 lower.
    int needed = Round(ratio * height);
    if (needed < width) {
        fitted.left += (width - needed) / 2;
        fitted.right = fitted.left + needed;
    } else {
        int fittedHeight = Round(width / ratio);
        fitted.top += (height - fittedHeight) / 2;
        fitted.bottom = fitted.top + fittedHeight;
    }
    return fitted;
}

void CVideoWindowLocator::MoveWindow(CRect& rect) {
    CRect target = mAspectRatio ? Fit(rect, mAspectRatio->GetOutput()) : rect;
    CWindowLocator::MoveWindow(target);
}

void CVideoWindowLocator::SetAspectRatio(CAspectRatioInfo2* record) {
    if (record != mAspectRatio) {
        if (mAspectRatio)
            mAspectRatio->RemoveListener(this);
        mAspectRatio = record;
        if (mAspectRatio)
            mAspectRatio->AddListener(this);
    }
    Move();
}

bool CVideoWindowLocator::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied && mAspectRatio &&
        static_cast<CBroadcaster*>(mAspectRatio) == static_cast<CBroadcaster*>(p)) {
        CListener::ListenToMessage(message, p, q);
        // Cleared without RemoveListener, so that neither the destructor nor SetAspectRatio
        // touches the dead record later.
        mAspectRatio = nullptr;
        Move();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

bool CVideoWindowLocator::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code == CAspectRatioInfo2::kAspectRatioOutputChanged) {
        Move();
        return true;
    }
    return CListener::Respond(code, sender, p1, p2);
}
