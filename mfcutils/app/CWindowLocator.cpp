/*
 * Records a child's rectangle and its parent's client size, then shifts each recorded edge by a
 * share of the parent's growth since that moment. Starting from the record each time keeps
 * rounding from adding up.
 */
#include "mfcutils/app/CWindowLocator.h"

#include "mfcutils/app/UWindowsUtils.h"

CWindowLocator::CWindowLocator()
    : mChild(nullptr), mParentRect(0, 0, 0, 0), mChildRect(0, 0, 0, 0), mLeft(0), mRight(100), mTop(0),
      mBottom(100) {}

CWindowLocator::~CWindowLocator() {}

void CWindowLocator::SetWindow(CWnd* child) {
    mChild = child;
    // Without a window the child is still remembered, but the recorded layout stays as it was.
    if (!child || !child->GetSafeHwnd())
        return;
    UWindowsUtils::GetInParentRect(child, &mChildRect);
    HWND parent = ::GetParent(child->GetSafeHwnd());
    if (parent)
        ::GetClientRect(parent, &mParentRect);
}

void CWindowLocator::Move() {
    if (!mChild || !mChild->GetSafeHwnd())
        return;
    HWND parent = ::GetParent(mChild->GetSafeHwnd());
    if (!parent)
        return;
    CRect client;
    ::GetClientRect(parent, &client);
    int w = mParentRect.Width(), h = mParentRect.Height();
    int w2 = client.Width(), h2 = client.Height();
    // With the default right factor 100, a parent widened from 300 to 500 moves the right edge by
    // 195 - 117 = 78.
    CRect rect(mChildRect.left + ((w2 * mLeft) >> 8) - ((w * mLeft) >> 8),
               mChildRect.top + ((h2 * mTop) >> 8) - ((h * mTop) >> 8),
               mChildRect.right + ((w2 * mRight) >> 8) - ((w * mRight) >> 8),
               mChildRect.bottom + ((h2 * mBottom) >> 8) - ((h * mBottom) >> 8));
    MoveWindow(rect);
}

void CWindowLocator::MoveWindow(CRect& rect) { mChild->MoveWindow(&rect, TRUE); }
