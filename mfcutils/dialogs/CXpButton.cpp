/*
 * Paints push buttons from one skin bitmap that all instances share through static members and a
 * reference count. Construction takes a share of the skin and destruction gives it back. Each
 * button keeps its own region, built from the skin's corner pixels and the client size once the
 * window exists, and rebuilt when the size changes. DrawItem picks a state image, makes sure the
 * region is there, then draws the background and the icon or caption clipped to it.
 */
#include "mfcutils/dialogs/CXpButton.h"

#include "windowsutils/UBitmapUtils.h"

#include <cstring>
#include <vector>

CBitmap* CXpButton::sButtonBitmap = nullptr;
CDC* CXpButton::sButtonDc = nullptr;
int CXpButton::sReferenceCount = 0;
int CXpButton::sButtonBitmapWidth = 0;
int CXpButton::sButtonBitmapHeight = 0;

BEGIN_MESSAGE_MAP(CXpButton, CTooltipButton)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_CREATE()
END_MESSAGE_MAP()

CXpButton::CXpButton() : mDisabledIcon(nullptr), mIconWidth(0), mIconHeight(0) { Load(); }

CXpButton::~CXpButton() {
    Unload();
    // The greyed icon was created by this button and is destroyed with it; the icon given to
    // SetIcon is left alone.
    if (mDisabledIcon)
        ::DestroyIcon(mDisabledIcon);
    mRegion.DeleteObject();
}

void CXpButton::Load() {
    // The count rises even when loading fails below, so the Unload in the destructor pairs with
    // this call.
    if (sReferenceCount++ > 0)
        return;
    sButtonBitmap = new CBitmap;
    if (!sButtonBitmap->LoadBitmap(kSkinBitmap)) {
        delete sButtonBitmap;
        sButtonBitmap = nullptr;
        return;
    }
    BITMAP info = {};
    sButtonBitmap->GetBitmap(&info);
    // The state images stand side by side, so a skin 255 pixels wide gives 51 for one state.
    sButtonBitmapWidth = info.bmWidth / kStateCount;
    sButtonBitmapHeight = info.bmHeight;
    if (!sButtonDc) {
        sButtonDc = new CDC;
        sButtonDc->CreateCompatibleDC(nullptr);
    }
    sButtonDc->SelectObject(sButtonBitmap);
}

void CXpButton::Unload() {
    UnloadRegion();
    if (sReferenceCount <= 0 || --sReferenceCount > 0)
        return;
    // The DC goes first: GDI does not delete a bitmap that is still selected into a DC.
    if (sButtonDc) {
        sButtonDc->DeleteDC();
        delete sButtonDc;
        sButtonDc = nullptr;
    }
    delete sButtonBitmap;
    sButtonBitmap = nullptr;
    sButtonBitmapWidth = sButtonBitmapHeight = 0;
}

// Returns true when mRegion is ready for clipping. An existing region is returned as it is, so the
// call is cheap on each paint, but a new size needs UnloadRegion first. Without a skin, a window
// or a supported colour depth it returns false and DrawItem falls back to the base class.
bool CXpButton::LoadRegion() {
    if (!sButtonBitmap)
        return false;
    if (mRegion.GetSafeHandle())
        return true;
    if (!GetSafeHwnd())
        return false;
    BITMAP info = {};
    sButtonBitmap->GetBitmap(&info);
    int pixelSize = GetPixelSize(info.bmBitsPixel);
    if (!pixelSize)
        return false;
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
    sButtonBitmap->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    // Rows are found by bmWidthBytes, which includes the padding at the end of a row; width times
    // pixel size could miss the row start.
    auto pixel = [&](int x, int y) {
        return &bits[static_cast<size_t>(y) * info.bmWidthBytes + x * pixelSize];
    };

    CRect client;
    GetClientRect(&client);
    mRegion.CreateRectRgn(0, 0, client.Width(), client.Height());
    // The top left pixel of the first state image is the key: corner pixels with the same bytes
    // are cut from the window, whatever state is drawn later.
    const BYTE* key = pixel(0, 0);
    int imageWidth = sButtonBitmapWidth;
    int rows[2 * kCornerSize], mappedRows[2 * kCornerSize];
    for (int i = 0; i < kCornerSize; ++i) {
        rows[i] = mappedRows[i] = i;
        rows[kCornerSize + i] = info.bmHeight - kCornerSize + i;
        // The bottom rows keep their distance from the lower edge: with a skin 47 high and a
        // client 30 high, row 43 maps to 30 - 47 + 43 = 26 and row 46 to 29.
        mappedRows[kCornerSize + i] = client.Height() - info.bmHeight + rows[kCornerSize + i];
    }
    for (int r = 0; r < 2 * kCornerSize; ++r) {
        for (int i = 0; i < kCornerSize; ++i) {
            const int columns[2] = {i, imageWidth - kCornerSize + i};
            // The right columns are mapped the same way: with images 51 wide and a client 100
            // wide, column 47 lands on 96 and column 50 on 99.
            const int mapped[2] = {i, client.Width() - imageWidth + columns[1]};
            for (int side = 0; side < 2; ++side) {
                if (memcmp(pixel(columns[side], rows[r]), key, pixelSize) != 0)
                    continue;
                CRgn dot;
                // Right and bottom edges of a region rectangle are exclusive, so this covers
                // exactly one pixel.
                dot.CreateRectRgn(mapped[side], mappedRows[r], mapped[side] + 1, mappedRows[r] + 1);
                mRegion.CombineRgn(&mRegion, &dot, RGN_DIFF);
            }
        }
    }
    // The window takes ownership of the region it is given: it gets a copy.
    HRGN windowRegion = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(windowRegion, static_cast<HRGN>(mRegion.GetSafeHandle()), nullptr, RGN_COPY);
    ::SetWindowRgn(m_hWnd, windowRegion, TRUE);
    CWnd::ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return true;
}

void CXpButton::UnloadRegion() { mRegion.DeleteObject(); }

HICON CXpButton::SetIcon(HICON icon) {
    // A zero size makes DrawInfo measure the new icon at the next paint.
    mIconWidth = mIconHeight = 0;
    // The system keeps a button's image only when the button is marked as showing an icon.
    if (GetSafeHwnd() && !(GetStyle() & BS_ICON))
        CWnd::ModifyStyle(0, BS_ICON);
    return CButton::SetIcon(icon);
}

int CXpButton::GetPixelSize(unsigned short bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        // Zero marks a depth that LoadRegion cannot compare pixel by pixel.
        return 0;
    }
}

// The order of the tests is the priority: a button that is disabled, pressed and focused at once
// gets the disabled image.
int CXpButton::GetDrawIndex(bool pressed, bool focused, bool disabled, bool isDefault) {
    if (disabled)
        return kDrawDisabled;
    if (pressed)
        return kDrawPressed;
    if (focused)
        return kDrawFocused;
    if (isDefault)
        return kDrawDefault;
    return kDrawNormal;
}

bool CXpButton::DrawButton(CDC* dc, int drawIndex) {
    if (!dc || !sButtonBitmap || !sButtonDc)
        return false;
    CRect client;
    GetClientRect(&client);
    const int c = kCornerSize;
    int sw = sButtonBitmapWidth, sh = sButtonBitmapHeight;
    // Image 3 of a skin with 51 pixel states starts at column 153. For a client of 100 by 30 the
    // corners stay 4 by 4, and the centre stretches from 43 by 39 to 92 by 22.
    int sx = drawIndex * sw;
    int w = client.Width(), h = client.Height();
    HDC to = dc->m_hDC, from = sButtonDc->m_hDC;
    ::SetStretchBltMode(to, COLORONCOLOR);
    // Corners as they are, edges stretched along the button, the centre over the rest.
    ::BitBlt(to, 0, 0, c, c, from, sx, 0, SRCCOPY);
    ::BitBlt(to, w - c, 0, c, c, from, sx + sw - c, 0, SRCCOPY);
    ::BitBlt(to, 0, h - c, c, c, from, sx, sh - c, SRCCOPY);
    ::BitBlt(to, w - c, h - c, c, c, from, sx + sw - c, sh - c, SRCCOPY);
    ::StretchBlt(to, c, 0, w - 2 * c, c, from, sx + c, 0, sw - 2 * c, c, SRCCOPY);
    ::StretchBlt(to, c, h - c, w - 2 * c, c, from, sx + c, sh - c, sw - 2 * c, c, SRCCOPY);
    ::StretchBlt(to, 0, c, c, h - 2 * c, from, sx, c, c, sh - 2 * c, SRCCOPY);
    ::StretchBlt(to, w - c, c, c, h - 2 * c, from, sx + sw - c, c, c, sh - 2 * c, SRCCOPY);
    ::StretchBlt(to, c, c, w - 2 * c, h - 2 * c, from, sx + c, c, sw - 2 * c, sh - 2 * c, SRCCOPY);
    return true;
}

void CXpButton::DrawInfo(CDC* dc, bool pressed, bool disabled) {
    CRect rect;
    GetClientRect(&rect);
    if (pressed) {
        // Moving only the left and top edges by two, against one on all sides otherwise, shifts
        // the centre by one pixel right and down.
        rect.left += 2;
        rect.top += 2;
    } else {
        rect.DeflateRect(1, 1);
    }
    HICON icon = CButton::GetIcon();
    if (!icon) {
        CString caption;
        GetWindowText(caption);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(disabled ? kDisabledCaptionColor : kCaptionColor);
        ::DrawTextA(dc->m_hDC, caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    BuildDisabledIcon();
    if (!mIconWidth || !mIconHeight) {
        // The system size stands in when the icon has no colour bitmap to measure.
        mIconWidth = ::GetSystemMetrics(SM_CXICON);
        mIconHeight = ::GetSystemMetrics(SM_CYICON);
        ICONINFO info = {};
        if (::GetIconInfo(icon, &info)) {
            BITMAP bitmap = {};
            if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bitmap, &bitmap)) {
                mIconWidth = bitmap.bmWidth;
                mIconHeight = bitmap.bmHeight;
            }
            // GetIconInfo creates both bitmaps for the caller, who must delete them or leak GDI
            // objects.
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
        }
    }
    HICON shown = disabled && mDisabledIcon ? mDisabledIcon : icon;
    int x = (rect.left + rect.right - mIconWidth + 1) / 2;
    int y = (rect.top + rect.bottom - mIconHeight + 1) / 2;
    ::DrawIconEx(dc->m_hDC, x, y, shown, mIconWidth, mIconHeight, 0, nullptr, DI_NORMAL);
}

// Makes the greyed icon at the first paint that shows an icon, whatever the state, and keeps it.
// CreateIconIndirect copies the bitmaps, so both can be deleted here.
void CXpButton::BuildDisabledIcon() {
    HICON icon = CButton::GetIcon();
    if (!icon || mDisabledIcon)
        return;
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info))
        return;
    if (info.hbmColor) {
        UBitmapUtils::MakeMonochrome(info.hbmColor);
        mDisabledIcon = ::CreateIconIndirect(&info);
        ::DeleteObject(info.hbmColor);
    }
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
}

void CXpButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    UINT state = lpDrawItemStruct->itemState;
    bool pressed = (state & ODS_SELECTED) != 0;
    bool disabled = (state & ODS_DISABLED) != 0;
    int index = GetDrawIndex(pressed, (state & ODS_FOCUS) != 0, disabled, (state & ODS_DEFAULT) != 0);
    if (!LoadRegion()) {
        CTooltipButton::DrawItem(lpDrawItemStruct);
        return;
    }
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Clipping keeps the skin's key-coloured corners off the DC. The clip is removed at the end
    // because the DC belongs to the caller.
    dc->SelectClipRgn(&mRegion);
    DrawButton(dc, index);
    DrawInfo(dc, pressed, disabled);
    ::SelectClipRgn(dc->m_hDC, nullptr);
}

int CXpButton::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CTooltipButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    LoadRegion();
    return 0;
}

void CXpButton::OnSize(UINT nType, int cx, int cy) {
    CTooltipButton::OnSize(nType, cx, cy);
    // The old region must go first, or LoadRegion would return early and keep the corners of the
    // former size.
    UnloadRegion();
    LoadRegion();
}

void CXpButton::OnClose() {
    UnloadRegion();
    CTooltipButton::OnClose();
}

void CXpButton::OnDestroy() {
    UnloadRegion();
    CTooltipButton::OnDestroy();
}
