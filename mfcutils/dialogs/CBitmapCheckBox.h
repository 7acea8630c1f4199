#pragma once

#include <afxext.h>

// An owner-drawn check box made of bitmaps: the bitmap button's normal,
// selected, focus and disabled bitmaps and one for the checked state.
class CBitmapCheckBox : public CBitmapButton {
public:
    CBitmapCheckBox();
    ~CBitmapCheckBox() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int GetCheck() const { return mCheck; }
    void SetCheck(int check);
    int LoadCheckedBitmap(const char* resourceName);
    int LoadCheckedBitmap(UINT resourceId);

protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    int mCheck;
    CBitmap mCheckedBitmap;
};
