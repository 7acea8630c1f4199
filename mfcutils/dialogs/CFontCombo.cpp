/*
 * Fills a sorted, owner-drawn combo box with the installed fonts and draws each name in its own
 * font. OnCreate starts the enumeration, EnumFontProc hands each record to AddFont, and AddFont
 * stores a heap entry as the item's data. Lookup, sorting and drawing read the entries back from
 * there. The combo box owns them: they are freed in DeleteItem or ResetFonts, or at once if the
 * insertion fails.
 */
#include "mfcutils/dialogs/CFontCombo.h"

#include "basicutils/framework/UStringUtils.h"

#include <cstring>

CFontEntry::CFontEntry(const ENUMLOGFONTEXA& record, DWORD fontType) : mRecord(record), mFontType(fontType) {}

CFontEntry::~CFontEntry() {}

// The script is part of the name because one face is listed once per character set, as in "Arial
// (Greek)" and "Arial (Cyrillic)".
CString CFontEntry::GetFontName() const {
    return CString(mRecord.elfLogFont.lfFaceName) + " (" + reinterpret_cast<const char*>(mRecord.elfScript) +
           ")";
}

BEGIN_MESSAGE_MAP(CFontCombo, CDrawComboBox)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFontCombo::CFontCombo() {}

CFontCombo::~CFontCombo() {}

BOOL CFontCombo::PreCreateWindow(CREATESTRUCTA& cs) {
    // With sorting on and no stored strings, Windows asks CompareItem for the place of each new
    // item.
    cs.style |= CBS_SORT;
    return CDrawComboBox::PreCreateWindow(cs);
}

int CALLBACK CFontCombo::EnumFontProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType,
                                      LPARAM param) {
    reinterpret_cast<CFontCombo*>(param)->AddFont(reinterpret_cast<const ENUMLOGFONTEXA*>(font), fontType);
    // A nonzero result continues the enumeration; 0 would end it.
    return 1;
}

void CFontCombo::LoadFonts() {
    CClientDC dc(this);
    LOGFONTA font = {};
    // DEFAULT_CHARSET asks for fonts of every character set, not just one.
    font.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(dc.m_hDC, &font, EnumFontProc, reinterpret_cast<LPARAM>(this), 0);
}

void CFontCombo::AddFont(const ENUMLOGFONTEXA* record, DWORD fontType) {
    if (!record)
        return;
    // The size and weight are replaced in a copy, so that list items look alike and the caller's
    // record stays untouched.
    ENUMLOGFONTEXA copy = *record;
    copy.elfLogFont.lfHeight = kListHeight;
    copy.elfLogFont.lfWidth = 0;
    copy.elfLogFont.lfWeight = kListWeight;
    CFontEntry* entry = new CFontEntry(copy, fontType);
    // Without stored strings the sorted insertion compares the text given here.
    CString name = entry->GetFontName();
    int index = AddString(name);
    // A negative index means that no item was added and so nothing else would free the entry.
    if (index < 0) {
        delete entry;
        return;
    }
    // Until this call the item's data is the address of the name text, which must therefore stay
    // alive up to here.
    SetItemData(index, reinterpret_cast<DWORD_PTR>(entry));
}

CFontEntry* CFontCombo::GetEntry(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    DWORD_PTR data = GetItemData(index);
    // GetItemData reports failure as CB_ERR, which must not be taken for a pointer.
    return data == static_cast<DWORD_PTR>(CB_ERR) ? nullptr : reinterpret_cast<CFontEntry*>(data);
}

void CFontCombo::ResetFonts() {
    if (!GetSafeHwnd())
        return;
    // Each entry goes once: taken off its item before the items are removed.
    for (int i = 0; i < GetCount(); ++i) {
        CFontEntry* entry = GetEntry(i);
        SetItemData(i, 0);
        delete entry;
    }
    ResetContent();
}

// Finds the first item whose face name, compared with regard to case, and character set both
// match; -1 stands for no match or a null name.
int CFontCombo::GetFontIndex(const char* faceName, unsigned char charSet) const {
    if (!faceName)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        CFontEntry* entry = GetEntry(i);
        if (entry && strcmp(entry->GetRecord().elfLogFont.lfFaceName, faceName) == 0 &&
            entry->GetRecord().elfLogFont.lfCharSet == charSet)
            return i;
    }
    return -1;
}

LOGFONTA* CFontCombo::GetFontInfo(int index) const {
    CFontEntry* entry = GetEntry(index);
    return entry ? entry->GetLogFont() : nullptr;
}

LOGFONTA* CFontCombo::GetFontInfo(const char* faceName, unsigned char charSet) const {
    // A failed search passes -1 on, which GetEntry turns into null.
    return GetFontInfo(GetFontIndex(faceName, charSet));
}

LOGFONTA* CFontCombo::GetSelectedFontInfo() const { return GetFontInfo(GetCurSel()); }

int CFontCombo::SelectFont(const char* faceName, unsigned char charSet) {
    int index = GetFontIndex(faceName, charSet);
    // An index of -1 clears the selection, so an unknown font leaves nothing selected.
    SetCurSel(index);
    return index;
}

// An item id of -1 marks the text of an item being inserted, so its data is read as a string;
// otherwise the data is an entry. The result is reduced to -1, 0 or 1, the values the message
// expects.
int CFontCombo::CompareItem(LPCOMPAREITEMSTRUCT item) {
    CString first = item->itemID1 == static_cast<UINT>(-1)
                        ? CString(reinterpret_cast<const char*>(item->itemData1))
                        : reinterpret_cast<CFontEntry*>(item->itemData1)->GetFontName();
    CString second = item->itemID2 == static_cast<UINT>(-1)
                         ? CString(reinterpret_cast<const char*>(item->itemData2))
                         : reinterpret_cast<CFontEntry*>(item->itemData2)->GetFontName();
    int order = UStringUtils::strcmp(first, second);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void CFontCombo::DeleteItem(LPDELETEITEMSTRUCT item) { delete reinterpret_cast<CFontEntry*>(item->itemData); }

void CFontCombo::DrawItem(LPDRAWITEMSTRUCT item) {
    CDrawComboBox::DrawItem(item);
    // There is no entry to draw for an empty combo box, whose id is -1, or for an item whose data
    // is 0.
    if (item->itemID == static_cast<UINT>(-1) || !item->itemData)
        return;
    CFontEntry* entry = reinterpret_cast<CFontEntry*>(item->itemData);
    // Works on a copy so that the entry keeps its height in tenths. A height of 120 at 96 dots per
    // inch becomes -(120 * 96 / 720) = -16, where the minus sign asks for character height without
    // internal leading.
    LOGFONTA font = *entry->GetLogFont();
    // The list keeps heights in tenths of a point.
    font.lfHeight = -::MulDiv(font.lfHeight, ::GetDeviceCaps(item->hDC, LOGPIXELSY), 720);
    HFONT handle = ::CreateFontIndirectA(&font);
    // The previous font is kept to be selected again, because a font must not be deleted while it
    // is in the device context.
    HGDIOBJ old = ::SelectObject(item->hDC, handle);
    ::SetBkMode(item->hDC, TRANSPARENT);
    RECT rect = item->rcItem;
    ::DrawTextA(item->hDC, entry->GetFontName(), -1, &rect, DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(item->hDC, old);
    ::DeleteObject(handle);
}

int CFontCombo::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    // Fonts can be loaded only after the base has created the control; -1 makes the creation fail.
    if (CDrawComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    LoadFonts();
    return 0;
}

void CFontCombo::OnDestroy() {
    // Must run while the window still has its items, since the entries are reachable only through
    // them.
    ResetFonts();
    CDrawComboBox::OnDestroy();
}
