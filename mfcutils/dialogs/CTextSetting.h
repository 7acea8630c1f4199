#pragma once

#include "windowsutils/CRegistry.h"

#include <afx.h>

// The remembered default font and style of the text editor, seven values in
// section "Text" of the application's registry key, read and written at once.
class CTextSetting {
public:
    enum : unsigned short { kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 3 };
    enum : LONG { kDefaultSize = 12 };

    CTextSetting();
    CTextSetting(const CTextSetting& other) = default;
    CTextSetting& operator=(const CTextSetting& other) = default;
    virtual ~CTextSetting();

    void SetFontName(const char* name);
    void SetCharSet(unsigned char charSet);
    void SetFontSize(LONG points);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetAlignment(unsigned short alignment);
    CString GetFontName();
    unsigned char GetCharSet();
    LONG GetFontSize();
    bool GetBold();
    bool GetItalic();
    bool GetUnderline();
    unsigned short GetAlignment();

    static const char* const kSection;
    static const char* const kDefaultFont;

private:
    CRegistry mFontName;
    CRegistry mCharSet;
    CRegistry mSize;
    CRegistry mBold;
    CRegistry mItalic;
    CRegistry mUnderline;
    CRegistry mAlignment;
};
