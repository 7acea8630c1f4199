/*
 * Supplies the common painting of owner-drawn combo boxes, leaving the background filled and the
 * text colour set in the device context for the subclass.
 */
#include "mfcutils/dialogs/CDrawComboBox.h"

#include "mfcutils/app/UDrawingUtils.h"

CDrawComboBox::CDrawComboBox() {}

CDrawComboBox::~CDrawComboBox() {}

BOOL CDrawComboBox::PreCreateWindow(CREATESTRUCTA& cs) {
    // Applies only to windows created through MFC; a combo box attached from a dialog template
    // needs these styles there.
    cs.style |= CBS_OWNERDRAWFIXED | WS_VSCROLL;
    return CComboBox::PreCreateWindow(cs);
}

void CDrawComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    UDrawingUtils::FillRect(dc, &lpDrawItemStruct->rcItem,
                            selected ? kSelectedBackground : RGB(255, 255, 255));
    dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

void CDrawComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Treats any two items as equal, so a sorted subclass must override it.
int CDrawComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
