/*
 * Turns a bitmap button into a two-state box by keeping a check flag beside the button's own
 * bitmaps. A mouse release flips the flag, SetCheck sets it directly, and DrawItem picks the
 * bitmap from the flag and the item state.
 */
#include "mfcutils/dialogs/CBitmapCheckBox.h"

#include "mfcutils/app/UDrawingUtils.h"

BEGIN_MESSAGE_MAP(CBitmapCheckBox, CBitmapButton)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CBitmapCheckBox::CBitmapCheckBox() : mCheck(0) {}

CBitmapCheckBox::~CBitmapCheckBox() {}

BOOL CBitmapCheckBox::PreCreateWindow(CREATESTRUCTA& cs) {
    // DrawItem is called only for an owner-drawn button, so the style is forced on whatever the
    // creator passed.
    cs.style |= BS_OWNERDRAW;
    return CBitmapButton::PreCreateWindow(cs);
}

void CBitmapCheckBox::SetCheck(int check) {
    mCheck = check;
    UDrawingUtils::Refresh(this);
}

int CBitmapCheckBox::LoadCheckedBitmap(const char* resourceName) {
    // The old bitmap is released first, because a CBitmap can hold only one handle. If loading
    // then fails, 0 is returned and DrawItem falls back to the normal bitmap.
    mCheckedBitmap.DeleteObject();
    return mCheckedBitmap.LoadBitmap(resourceName) ? 1 : 0;
}

int CBitmapCheckBox::LoadCheckedBitmap(UINT resourceId) {
    return LoadCheckedBitmap(MAKEINTRESOURCEA(resourceId));
}

void CBitmapCheckBox::OnLButtonUp(UINT nFlags, CPoint point) {
    // Flipped before the base call, which sends the click notification, so that the parent's
    // handler already reads the new state.
    mCheck = mCheck ? 0 : 1;
    CBitmapButton::OnLButtonUp(nFlags, point);
}

void CBitmapCheckBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    UINT state = lpDrawItemStruct->itemState;
    CBitmap* shown = nullptr;
    if (mCheck && mCheckedBitmap.GetSafeHandle())
        shown = &mCheckedBitmap;
    else if (m_bitmap.GetSafeHandle())
        shown = &m_bitmap;
    // A pressed button's bitmap replaces the checked or normal one.
    if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        shown = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle() && !shown)
        shown = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle() && !shown)
        shown = &m_bitmapDisabled;
    if (!shown)
        return;
    const RECT& rect = lpDrawItemStruct->rcItem;
    HDC memory = ::CreateCompatibleDC(lpDrawItemStruct->hDC);
    HGDIOBJ old = ::SelectObject(memory, shown->GetSafeHandle());
    BITMAP info = {};
    shown->GetBitmap(&info);
    // The bitmap is cropped to the item, not stretched: 20 pixels of width in a 16 pixel item draw
    // the left 16.
    int width = info.bmWidth < rect.right - rect.left ? info.bmWidth : rect.right - rect.left;
    int height = info.bmHeight < rect.bottom - rect.top ? info.bmHeight : rect.bottom - rect.top;
    ::BitBlt(lpDrawItemStruct->hDC, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}
