#pragma once

#include "mfcutils/dialogs/CTooltipButton.h"

// An owner-drawn push button painted from the shared five-state skin bitmap,
// its corners cut away by a window region, showing its icon or its caption.
class CXpButton : public CTooltipButton {
public:
    enum : UINT { kSkinBitmap = 10088 };
    // The state images of the skin, side by side in this order.
    enum EDrawIndex {
        kDrawFocused = 0,
        kDrawDefault = 1,
        kDrawNormal = 2,
        kDrawPressed = 3,
        kDrawDisabled = 4
    };
    enum : int { kStateCount = 5, kCornerSize = 4 };
    enum : COLORREF { kCaptionColor = 0x101010, kDisabledCaptionColor = 0x808080 };

    CXpButton();
    ~CXpButton() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void Load();
    void Unload();
    bool LoadRegion();
    void UnloadRegion();
    HICON SetIcon(HICON icon);
    static int GetPixelSize(unsigned short bitsPerPixel);
    static int GetDrawIndex(bool pressed, bool focused, bool disabled, bool isDefault);
    bool DrawButton(CDC* dc, int drawIndex);
    void DrawInfo(CDC* dc, bool pressed, bool disabled);
    void BuildDisabledIcon();
    HICON GetDisabledIcon() const { return mDisabledIcon; }

    static CBitmap* sButtonBitmap;
    static CDC* sButtonDc;
    static int sReferenceCount;
    static int sButtonBitmapWidth;
    static int sButtonBitmapHeight;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    CRgn mRegion;
    HICON mDisabledIcon;
    int mIconWidth;
    int mIconHeight;

private:
    CXpButton(const CXpButton&) = delete;
    CXpButton& operator=(const CXpButton&) = delete;
};
