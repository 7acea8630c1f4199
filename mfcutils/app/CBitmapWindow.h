#pragma once

#include "windowsutils/CBitmapResizer.h"

#include <afxwin.h>

// A window that shows a picture file scaled to its client area.
class CBitmapWindow : public CWnd {
public:
    CBitmapWindow();
    ~CBitmapWindow() override;

    void Load(const char* bitmapFile);
    CBitmapResizer& GetResizer() { return mResizer; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void FitToClient();

    CBitmapResizer mResizer;
};
