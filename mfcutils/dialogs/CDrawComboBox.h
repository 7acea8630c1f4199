#pragma once

#include <afxwin.h>

// The owner-drawn combo box base: it paints each item's background and sets
// the text colour; subclasses draw the text over it.
class CDrawComboBox : public CComboBox {
public:
    enum : COLORREF { kSelectedBackground = 0x800000 };

    CDrawComboBox();
    ~CDrawComboBox() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
};
