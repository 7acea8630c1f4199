#pragma once

#include <afxwin.h>

// A combo box of font sizes in points; a size without an entry is shown as text.
class CFontSizeCombo : public CComboBox {
public:
    enum : int { kDefaultSize = 12, kSizeCount = 17 };

    CFontSizeCombo();
    ~CFontSizeCombo() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    void LoadSizes();
    void SetSize(int size);
    // The box's text as a decimal number, 0 for a text that is none.
    int GetSize() const;
    // Selects the first entry that begins with the size; without one the
    // selection is cleared and the size becomes the text.
    void Select(int size);

    static const char* const kSizes[kSizeCount];

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    int mSize;
};
