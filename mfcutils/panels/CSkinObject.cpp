/*
 * Cuts a shape out of a bitmap strip and draws a button from the strip's frames. Setting an id or
 * calling Load fetches the resource; LoadImageA then builds the region and keeps the bitmap
 * selected in a memory context. The button also gives its window a copy of the region, and
 * DrawItem picks a frame by state and copies it through the shape. The frame count must be set
 * before loading, because the frame width is derived from it.
 */
#include "mfcutils/panels/CSkinObject.h"

#include "mfcutils/dialogs/CXpButton.h"

#include "platform/mfc/AfxMessageMacros.h"

#include <cstring>
#include <vector>

CSkinObject::CSkinObject()
    : mBitmapId(0), mFrameCount(1), mFrameWidth(0), mHeight(0), mPreviousBitmap(nullptr) {}

CSkinObject::~CSkinObject() { Release(); }

void CSkinObject::Release() {
    if (mMemoryDc.GetSafeHdc()) {
        // GDI does not delete a bitmap that is selected into a context, so the original goes back
        // first and the skin bitmap is deleted last.
        if (mPreviousBitmap)
            mMemoryDc.SelectObject(mPreviousBitmap);
        mMemoryDc.DeleteDC();
    }
    mPreviousBitmap = nullptr;
    mBitmap.DeleteObject();
    mRegion.DeleteObject();
}

void CSkinObject::SetBitmapId(UINT id) {
    if (id == mBitmapId)
        return;
    // The old region has to go first: Load does nothing while one exists.
    Release();
    mBitmapId = id;
    Load();
}

bool CSkinObject::Load() {
    // The region doubles as the loaded flag. Id 0 means no bitmap, and after a failed load the
    // next call tries again.
    if (!mRegion.GetSafeHandle() && mBitmapId != 0) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(mBitmapId))
            LoadImageA(bitmap);
    }
    return mRegion.GetSafeHandle() != nullptr;
}

// The same table as the skin buttons' of the dialogs library.
ULONG CSkinObject::GetPixelSize(WORD bitsPerPixel) {
    return static_cast<ULONG>(CXpButton::GetPixelSize(bitsPerPixel));
}

void CSkinObject::LoadImageA(CBitmap& bitmap) {
    if (!bitmap.GetSafeHandle())
        return;
    if (!mRegion.GetSafeHandle()) {
        BITMAP info = {};
        bitmap.GetBitmap(&info);
        std::vector<BYTE> bits(static_cast<size_t>(info.bmHeight) * info.bmWidthBytes);
        if (!bits.empty())
            bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        ULONG pixel = GetPixelSize(info.bmBitsPixel);
        mRegion.CreateRectRgn(0, 0, info.bmWidth, info.bmHeight);
        // The division drops the remainder: a strip 130 wide with 4 frames gives 32 per frame, and
        // the last 2 columns belong to none.
        mFrameWidth = info.bmWidth / mFrameCount;
        mHeight = info.bmHeight;
        // Depths without a pixel size keep the whole rectangle.
        if (pixel != 0 && !bits.empty()) {
            const BYTE* key = bits.data();
            CRgn dot;
            dot.CreateRectRgn(0, 0, 1, 1);
            for (LONG y = 0; y < info.bmHeight; ++y) {
                // Rows are bmWidthBytes apart, which includes padding, so the offset can't be
                // worked out from the pixel width.
                const BYTE* row = bits.data() + static_cast<size_t>(y) * info.bmWidthBytes;
                for (ULONG x = 0; x < mFrameWidth; ++x) {
                    if (std::memcmp(row + x * pixel, key, pixel) != 0)
                        continue;
                    dot.SetRectRgn(x, y, x + 1, y + 1);
                    // Each dot lies inside the region and is visited once, so XOR removes it; a
                    // second visit would put it back.
                    mRegion.CombineRgn(&mRegion, &dot, RGN_XOR);
                }
            }
        }
    }
    if (!mMemoryDc.GetSafeHdc())
        mMemoryDc.CreateCompatibleDC(nullptr);
    if (mBitmap.GetSafeHandle() != bitmap.GetSafeHandle()) {
        HGDIOBJ previous = mMemoryDc.SelectObject(bitmap.GetSafeHandle());
        // Only the first bitmap replaced is the context's own. Later ones are earlier skin
        // bitmaps, which the next line deletes now that they are no longer selected.
        if (!mPreviousBitmap)
            mPreviousBitmap = previous;
        mBitmap.DeleteObject();
        // Detaching moves ownership here, so the caller's CBitmap no longer deletes the handle.
        mBitmap.Attach(bitmap.Detach());
    }
}

void CSkinObject::TransparentBitBlt(CDC* dest, int x, int y, int cx, int cy, CDC* src, int sx, int sy) {
    if (!dest || !src)
        return;
    dest->SelectClipRgn(&mRegion);
    dest->BitBlt(x, y, cx, cy, src, sx, sy, SRCCOPY);
    ::SelectClipRgn(dest->GetSafeHdc(), nullptr);
}

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinButton::CSkinButton() { SetFrameCount(kFrameCount); }

CSkinButton::~CSkinButton() {}

BOOL CSkinButton::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style ^= BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

int CSkinButton::GetDrawIndex(bool pressed, bool, bool disabled) {
    if (pressed)
        return kFramePressed;
    // Dragging off the button with the mouse down clears the pressed state but keeps the capture,
    // which selects the held frame.
    if (m_hWnd && ::GetCapture() == m_hWnd)
        return kFrameHeld;
    if (disabled)
        return kFrameDisabled;
    return kFrameNormal;
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct)
        return;
    UINT state = lpDrawItemStruct->itemState;
    int index =
        GetDrawIndex((state & ODS_SELECTED) != 0, (state & ODS_FOCUS) != 0, (state & ODS_DISABLED) != 0);
    if (!Load())
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Frames lie side by side: index 2 with a width of 32 starts at source x 64.
    TransparentBitBlt(dc, 0, 0, GetWidth(), GetHeight(), &GetMemoryDc(), index * GetWidth(), 0);
}

void CSkinButton::LoadImageA(CBitmap& bitmap) {
    CSkinObject::LoadImageA(bitmap);
    if (!m_hWnd || !GetRegion().GetSafeHandle())
        return;
    // The window owns the copy it is given.
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, static_cast<HRGN>(GetRegion().GetSafeHandle()), nullptr, RGN_COPY);
    // A failed call leaves the copy with this code, so it is deleted here.
    if (!::SetWindowRgn(m_hWnd, copy, TRUE))
        ::DeleteObject(copy);
}

BOOL CSkinButton::OnEraseBkgnd(CDC* pDC) { return CButton::OnEraseBkgnd(pDC); }
