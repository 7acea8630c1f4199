#pragma once

#include <afxwin.h>

// A window shape cut out of a bitmap by its transparent colour (the top-left
// pixel's), and the strip of equal frames the window draws itself from.
class CSkinObject {
public:
    CSkinObject();
    CSkinObject(const CSkinObject&) = delete;
    CSkinObject& operator=(const CSkinObject&) = delete;
    virtual ~CSkinObject();

    // A new id releases the loaded bitmap and shape and loads the new one.
    void SetBitmapId(UINT id);
    UINT GetBitmapId() const { return mBitmapId; }
    // Whether a shape exists, after loading the bitmap resource if needed.
    bool Load();
    // Builds the shape of the first frame once, and keeps the bitmap (taken
    // over from the caller) selected into a memory context for drawing.
    virtual void LoadImageA(CBitmap& bitmap);
    static ULONG GetPixelSize(WORD bitsPerPixel);
    // Copies through the shape, which lines up when the frame is drawn at the origin.
    void TransparentBitBlt(CDC* dest, int x, int y, int cx, int cy, CDC* src, int sx, int sy);

    ULONG GetWidth() const { return mFrameWidth; }
    ULONG GetHeight() const { return mHeight; }
    WORD GetFrameCount() const { return mFrameCount; }
    CRgn& GetRegion() { return mRegion; }
    CDC& GetMemoryDc() { return mMemoryDc; }

protected:
    void SetFrameCount(WORD count) { mFrameCount = count ? count : 1; }

private:
    void Release();

    UINT mBitmapId;
    CRgn mRegion;
    CDC mMemoryDc;
    WORD mFrameCount;
    ULONG mFrameWidth;
    ULONG mHeight;
    CBitmap mBitmap;
    HGDIOBJ mPreviousBitmap;
};

// A push button drawn owner-drawn from a strip of four frames through the
// shape of the first: normal, pressed, held (captured but not pressed), disabled.
class CSkinButton : public CButton, public CSkinObject {
public:
    enum : int { kFrameNormal = 0, kFramePressed = 1, kFrameHeld = 2, kFrameDisabled = 3 };
    enum : WORD { kFrameCount = 4 };

    CSkinButton();
    ~CSkinButton() override;

    int GetDrawIndex(bool pressed, bool focused, bool disabled);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void LoadImageA(CBitmap& bitmap) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
