/*
 * Formats the selection of a rich-edit control and moves its content in and out. The character
 * setters fill a CHARFORMAT whose mask names just the attributes to change and pass it to
 * ApplyCharFormat; the getters read the selection through ReadCharFormat. SetText wraps its string
 * in a CHandle for SetData, which picks rich or plain text and calls StreamIn, as AppendData does.
 * The two stream callbacks copy between the control's buffer and the CHandle, piece by piece.
 * GetText bypasses streaming and asks for UTF-16 text directly.
 */
#include "mfcutils/dialogs/CStyledEdit.h"

#include "basicutils/framework/CHandle.h"
#include "mfcutils/dialogs/CEntryField.h"

#include <cstring>
#include <vector>

namespace {

// Read state of one StreamIn call: position moves from 0 up to end, both byte offsets into data.
// The block is borrowed, not owned.
struct SStreamCookie {
    CHandle* data;
    DWORD position;
    DWORD end;
};

// The control calls this until it is given 0 bytes. With 10000 bytes left and 4096 wanted per
// call, it gives 4096, 4096, 1808 and then 0.
DWORD CALLBACK StreamInCallback(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    SStreamCookie* stream = reinterpret_cast<SStreamCookie*>(cookie);
    DWORD left = stream->end - stream->position;
    DWORD count = static_cast<DWORD>(wanted) < left ? static_cast<DWORD>(wanted) : left;
    if (count)
        memcpy(buffer, stream->data->GetPtr(stream->position), count);
    stream->position += count;
    *given = static_cast<LONG>(count);
    return 0;
}

DWORD CALLBACK StreamOutCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken) {
    reinterpret_cast<CHandle*>(cookie)->Append(buffer, static_cast<DWORD>(count));
    *taken = count;
    return 0;
}

// The size test comes first so that memcmp never reads beyond a short block.
bool IsRichText(CHandle& data) { return data.GetSize() >= 6 && memcmp(data.GetBuffer(), "{\\rtf", 5) == 0; }

} // namespace

BEGIN_MESSAGE_MAP(CStyledEdit, CRichEditCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

CStyledEdit::CStyledEdit() {}

CStyledEdit::~CStyledEdit() {}

BOOL CStyledEdit::PreCreateWindow(CREATESTRUCTA& cs) {
    CEntryField::SunkenInsteadOfBorder(cs);
    return CRichEditCtrl::PreCreateWindow(cs);
}

int CStyledEdit::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CRichEditCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Raises the typing limit from the control's default of about 32,000 characters to 16,777,216.
    LimitText(kTextLimit);
    return 0;
}

void CStyledEdit::ApplyCharFormat(CHARFORMATA& format, bool asDefault) {
    SetSelectionCharFormat(format);
    if (asDefault)
        SetDefaultCharFormat(format);
}

DWORD CStyledEdit::ReadCharFormat(CHARFORMATA& format) {
    memset(&format, 0, sizeof format);
    format.cbSize = sizeof format;
    // The returned mask marks the attributes that are the same throughout the selection, which
    // GetFont relies on.
    return GetSelectionCharFormat(format);
}

void CStyledEdit::SetFont(const LOGFONTA* font, bool asDefault) {
    if (!font)
        return;
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    // The height in the LOGFONT is not used; SetSize handles it separately.
    format.dwMask = CFM_FACE | CFM_CHARSET;
    lstrcpynA(format.szFaceName, font->lfFaceName, LF_FACESIZE);
    format.bCharSet = font->lfCharSet;
    ApplyCharFormat(format, asDefault);
}

bool CStyledEdit::GetFont(CString& faceName, unsigned char& charSet) {
    CHARFORMATA format;
    DWORD mask = ReadCharFormat(format);
    if (!(mask & CFM_FACE) || !(mask & CFM_CHARSET))
        return false;
    faceName = format.szFaceName;
    charSet = format.bCharSet;
    return true;
}

void CStyledEdit::SetSize(LONG points, bool asDefault) {
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_SIZE;
    // Rich edit measures height in twips: 12 points become 240.
    format.yHeight = points * kTwipsPerPoint;
    ApplyCharFormat(format, asDefault);
}

LONG CStyledEdit::GetSize() {
    CHARFORMATA format;
    ReadCharFormat(format);
    // Whole points only: 210 twips, or 10.5 points, give 10.
    return format.yHeight / kTwipsPerPoint;
}

namespace {

void SetEffect(CHARFORMATA& format, DWORD mask, DWORD effect, bool on) {
    memset(&format, 0, sizeof format);
    format.cbSize = sizeof format;
    // The mask is set even when the effect is off; a mask bit without its effect bit is what
    // clears the style.
    format.dwMask = mask;
    format.dwEffects = on ? effect : 0;
}

} // namespace

void CStyledEdit::SetBold(bool on, bool asDefault) {
    CHARFORMATA format;
    SetEffect(format, CFM_BOLD, CFE_BOLD, on);
    ApplyCharFormat(format, asDefault);
}

void CStyledEdit::SetItalic(bool on, bool asDefault) {
    CHARFORMATA format;
    SetEffect(format, CFM_ITALIC, CFE_ITALIC, on);
    ApplyCharFormat(format, asDefault);
}

void CStyledEdit::SetUnderline(bool on, bool asDefault) {
    CHARFORMATA format;
    SetEffect(format, CFM_UNDERLINE, CFE_UNDERLINE, on);
    ApplyCharFormat(format, asDefault);
}

bool CStyledEdit::GetBold() {
    CHARFORMATA format;
    ReadCharFormat(format);
    return (format.dwEffects & CFE_BOLD) != 0;
}

bool CStyledEdit::GetItalic() {
    CHARFORMATA format;
    ReadCharFormat(format);
    return (format.dwEffects & CFE_ITALIC) != 0;
}

bool CStyledEdit::GetUnderline() {
    CHARFORMATA format;
    ReadCharFormat(format);
    return (format.dwEffects & CFE_UNDERLINE) != 0;
}

void CStyledEdit::SetAlignment(unsigned short alignment) {
    PARAFORMAT format = {};
    format.cbSize = sizeof format;
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = alignment;
    SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

unsigned short CStyledEdit::GetAlignment() {
    PARAFORMAT format = {};
    format.cbSize = sizeof format;
    SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return format.wAlignment;
}

void CStyledEdit::StreamIn(CHandle& data, int format) {
    // A terminating zero ends the text; it is not part of it.
    DWORD end = data.GetSize();
    // The format may also carry SFF_SELECTION, so the bit is tested. Plain "abc" with its zero is
    // 4 bytes and end becomes 3.
    if (!(format & SF_RTF) && end && data.GetBuffer()[end - 1] == 0)
        --end;
    SStreamCookie cookie = {&data, 0, end};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
    stream.pfnCallback = StreamInCallback;
    CRichEditCtrl::StreamIn(format, stream);
}

void CStyledEdit::SetData(CHandle& data) { StreamIn(data, IsRichText(data) ? SF_RTF : SF_TEXT); }

void CStyledEdit::AppendData(CHandle& data, bool richText) {
    SetSel(-1, -1);
    // SFF_SELECTION limits the replacement to the selection, collapsed above; without it the whole
    // content would be replaced.
    StreamIn(data, (richText ? SF_RTF : SF_TEXT) | SFF_SELECTION);
}

void CStyledEdit::GetData(CHandle& data, bool richText) {
    // The callback only appends, so earlier content has to go first.
    data.Clean();
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&data);
    stream.pfnCallback = StreamOutCallback;
    CRichEditCtrl::StreamOut(richText ? SF_RTF : SF_TEXT, stream);
}

void CStyledEdit::GetText(CString& text) {
    GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    LONG count = static_cast<LONG>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    // One extra element holds the terminating zero: 5 characters need 6 elements, 12 bytes. A
    // negative error result leaves room for the zero alone.
    std::vector<WCHAR> wide(static_cast<size_t>(count > 0 ? count : 0) + 1, 0);
    GETTEXTEX get = {};
    get.cb = static_cast<DWORD>(wide.size() * sizeof(WCHAR));
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(wide.data()));
    // Converted here rather than in the temporary-string ring, which would cut a long text.
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<size_t>(bytes > 0 ? bytes : 1), 0);
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, narrow.data(), bytes, nullptr, nullptr);
    text = narrow.data();
}

void CStyledEdit::SetText(const char* text) {
    CHandle data;
    const char* value = text ? text : "";
    // The terminating zero is counted in, so even an empty text gives a block of one byte;
    // StreamIn leaves it out of plain text.
    data.Append(value, static_cast<DWORD>(strlen(value) + 1));
    SetData(data);
}

StRichEdit::StRichEdit() { AfxInitRichEdit(); }

StRichEdit::~StRichEdit() {}
