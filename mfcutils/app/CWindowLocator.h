#pragma once

#include <afxwin.h>

// Keeps a child window anchored to the edges of its parent. Each edge follows
// the parent's growth by its factor in 1/256: 0 keeps it, 256 moves it by the
// full growth. Every Move starts from the layout recorded by SetWindow.
class CWindowLocator {
public:
    CWindowLocator();
    CWindowLocator(const CWindowLocator& other) = default;
    CWindowLocator& operator=(const CWindowLocator& other) = default;
    virtual ~CWindowLocator();

    void SetWindow(CWnd* child);
    CWnd* GetWindow() const { return mChild; }
    void SetLeft(WORD factor) { mLeft = factor; }
    void SetRight(WORD factor) { mRight = factor; }
    void SetTop(WORD factor) { mTop = factor; }
    void SetBottom(WORD factor) { mBottom = factor; }

    // Call from the parent's WM_SIZE handling.
    virtual void Move();
    virtual void MoveWindow(CRect& rect);

private:
    CWnd* mChild;
    CRect mParentRect;
    CRect mChildRect;
    WORD mLeft;
    WORD mRight;
    WORD mTop;
    WORD mBottom;
};
