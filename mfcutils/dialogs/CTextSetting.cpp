/*
 * Reads and writes each text default through a CRegistry object of its own. Fallback values are
 * supplied at reading; the constructor only names the section and entries.
 */
#include "mfcutils/dialogs/CTextSetting.h"

const char* const CTextSetting::kSection = "Text";
const char* const CTextSetting::kDefaultFont = "Arial";

// The null third argument stands where CTaskBarDialog passes an ini profile, so these values use
// the registry.
CTextSetting::CTextSetting()
    : mFontName(kSection, "Font", nullptr), mCharSet(kSection, "Character Set", nullptr),
      mSize(kSection, "Size", nullptr), mBold(kSection, "Bold", nullptr),
      mItalic(kSection, "Italic", nullptr), mUnderline(kSection, "Underline", nullptr),
      mAlignment(kSection, "Alignment", nullptr) {}

CTextSetting::~CTextSetting() {}

void CTextSetting::SetFontName(const char* name) { mFontName.SetTextValue(name ? name : ""); }
void CTextSetting::SetCharSet(unsigned char charSet) { mCharSet.SetValue(charSet); }
void CTextSetting::SetFontSize(LONG points) { mSize.SetValue(static_cast<DWORD>(points)); }
void CTextSetting::SetBold(bool on) { mBold.SetValue(on ? 1 : 0); }
void CTextSetting::SetItalic(bool on) { mItalic.SetValue(on ? 1 : 0); }
void CTextSetting::SetUnderline(bool on) { mUnderline.SetValue(on ? 1 : 0); }
void CTextSetting::SetAlignment(unsigned short alignment) { mAlignment.SetValue(alignment); }

CString CTextSetting::GetFontName() { return CString(mFontName.GetTextValue(kDefaultFont)); }
unsigned char CTextSetting::GetCharSet() { return static_cast<unsigned char>(mCharSet.GetValue(0)); }
LONG CTextSetting::GetFontSize() { return static_cast<LONG>(mSize.GetValue(kDefaultSize)); }
// Any non-zero number counts as on, though the setters write just 1 or 0.
bool CTextSetting::GetBold() { return mBold.GetValue(0) != 0; }
bool CTextSetting::GetItalic() { return mItalic.GetValue(0) != 0; }
bool CTextSetting::GetUnderline() { return mUnderline.GetValue(0) != 0; }
unsigned short CTextSetting::GetAlignment() {
    // The stored numbers equal the rich-edit PFA_ values, so the result can go straight to
    // CStyledEdit::SetAlignment.
    return static_cast<unsigned short>(mAlignment.GetValue(kAlignLeft));
}
