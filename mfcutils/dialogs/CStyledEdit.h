#pragma once

#include <afxcmn.h>

class CHandle;

// A rich-edit control with font, size, style and alignment of the current
// selection, and its content streamed in and out as plain or rich text.
// The as-default flags also set the format used for new text.
class CStyledEdit : public CRichEditCtrl {
public:
    enum : LONG { kTextLimit = 0x1000000, kTwipsPerPoint = 20 };
    enum : unsigned short { kAlignLeft = PFA_LEFT, kAlignRight = PFA_RIGHT, kAlignCenter = PFA_CENTER };

    CStyledEdit();
    ~CStyledEdit() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    void SetFont(const LOGFONTA* font, bool asDefault = false);
    // True only when the whole selection has one face and one character set.
    bool GetFont(CString& faceName, unsigned char& charSet);
    void SetSize(LONG points, bool asDefault = false);
    LONG GetSize();
    void SetBold(bool on, bool asDefault = false);
    void SetItalic(bool on, bool asDefault = false);
    void SetUnderline(bool on, bool asDefault = false);
    bool GetBold();
    bool GetItalic();
    bool GetUnderline();
    void SetLeftAlign(bool = true) { SetAlignment(kAlignLeft); }
    void SetCenterAlign(bool = true) { SetAlignment(kAlignCenter); }
    void SetRightAlign(bool = true) { SetAlignment(kAlignRight); }
    bool GetLeftAlign() { return GetAlignment() == kAlignLeft; }
    bool GetCenterAlign() { return GetAlignment() == kAlignCenter; }
    bool GetRightAlign() { return GetAlignment() == kAlignRight; }
    void SetAlignment(unsigned short alignment);
    unsigned short GetAlignment();

    // Rich text when the block holds at least 6 bytes and starts with "{\rtf".
    void SetData(CHandle& data);
    void AppendData(CHandle& data, bool richText);
    void GetData(CHandle& data, bool richText);
    void GetText(CString& text);
    void SetText(const char* text);

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    void ApplyCharFormat(CHARFORMATA& format, bool asDefault);
    DWORD ReadCharFormat(CHARFORMATA& format);
    void StreamIn(CHandle& data, int format);
};

// Makes the rich-edit control library available to the process, so that
// rich-edit controls can be created from templates.
class StRichEdit {
public:
    StRichEdit();
    virtual ~StRichEdit();
};
