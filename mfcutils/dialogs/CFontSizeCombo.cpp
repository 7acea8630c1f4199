/*
 * Offers a fixed list of font sizes in a combo box and draws each entry itself. OnCreate fills the
 * list from kSizes and then shows mSize, so a size set before the window exists is the one that
 * appears first. GetSize reads the text in the box and not the selection, so a typed size counts
 * too.
 */
#include "mfcutils/dialogs/CFontSizeCombo.h"

#include <cstdlib>

const char* const CFontSizeCombo::kSizes[kSizeCount] = {"8",  "9",  "10", "11", "12", "13", "14", "16", "18",
                                                        "20", "22", "24", "26", "28", "36", "48", "72"};

BEGIN_MESSAGE_MAP(CFontSizeCombo, CComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

CFontSizeCombo::CFontSizeCombo() : mSize(kDefaultSize) {}

CFontSizeCombo::~CFontSizeCombo() {}

void CFontSizeCombo::LoadSizes() {
    for (const char* size : kSizes)
        AddString(size);
}

void CFontSizeCombo::SetSize(int size) {
    mSize = size;
    Select(size);
}

int CFontSizeCombo::GetSize() const {
    CString text;
    GetWindowText(text);
    return atoi(text);
}

void CFontSizeCombo::Select(int size) {
    CString text;
    // 12 finds the entry "12", while 15 has no entry and ends up as plain text.
    text.Format("%d", size);
    int index = FindString(-1, text);
    if (index != CB_ERR) {
        SetCurSel(index);
        return;
    }
    // The selection goes first because clearing it also empties the edit field, which would wipe a
    // text set earlier.
    SetCurSel(-1);
    SetWindowText(text);
}

void CFontSizeCombo::DrawItem(LPDRAWITEMSTRUCT item) {
    CString text;
    // Windows passes item -1 when there is no entry to draw, so the stored size is drawn instead.
    if (item->itemID == static_cast<UINT>(-1))
        text.Format("%d", mSize);
    else
        GetLBText(static_cast<int>(item->itemID), text);
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(item->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(item->hDC, TRANSPARENT);
    RECT rect = item->rcItem;
    ::DrawTextA(item->hDC, text, -1, &rect, DT_VCENTER | DT_SINGLELINE);
}

void CFontSizeCombo::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CFontSizeCombo::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    LoadSizes();
    Select(mSize);
    return 0;
}
