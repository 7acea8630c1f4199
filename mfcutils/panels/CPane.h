#pragma once

#include <afxwin.h>

// A plain child window that never paints over its children.
class CPane : public CWnd {
public:
    CPane();
    ~CPane() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
};
