/*
 * Extends the MFC list control in report view with cell colours, check box modes, sorting, row
 * moves and in-place editing. The lParam of a row holds a pointer to an owned SItemRecord, and the
 * caller's own item data lives inside that record. Inserting, moving and sorting rows first closes
 * an open edit, because the edit is remembered by row and column number. Mouse clicks pass through
 * MouseClkMonitor, which compares check marks before and after the list's own handling. Committed
 * edits, check changes and sorts are sent to the parent window as messages.
 */
#include "mfcutils/dialogs/CReportCtrl.h"

#include "basicutils/framework/UStringUtils.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

// One heap record per row, owned by the row through its lParam. Both colour vectors run parallel
// to the columns, with one entry each, and UpdateColumn keeps them so when columns come and go.
struct CReportCtrl::SItemRecord {
    // The value callers see through GetItemData and SetItemData.
    DWORD_PTR data = 0;
    std::vector<COLORREF> text;
    std::vector<COLORREF> bk;
};

// Everything that travels with a row when rows are moved or sorted.
struct CReportCtrl::SRow {
    UINT state = 0;
    SItemRecord* record = nullptr;
    std::vector<CString> texts;
    std::vector<int> images;
};

namespace {

// These are the state bits that belong to a row and must move with it: selection, focus and the
// check mark, which the list keeps as a state image number.
const UINT kRowStateMask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK;
const UINT kEditId = 0xFFFE;

// The default is turned into a real system colour at the moment of the call, so a stored colour
// does not follow a later change of the system colours.
COLORREF ResolveColor(COLORREF color, int systemColor) {
    return color == CReportCtrl::kDefaultColor ? ::GetSysColor(systemColor) : color;
}

// The state image number sits in bits 12 to 15. A checked box is image 2, so a state of 0x2000
// gives 2, and an unchecked one, 0x1000, gives 1.
bool IsChecked(UINT state) { return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2; }

// The whole text as the C library's base-16 unsigned conversion reads it,
// with the 32-bit range of that conversion (an overflow gives all ones).
bool ReadHex(const char* text, DWORD& value) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long number = strtoull(text, &end, 16);
    // Trailing characters disqualify the text: "1F" is read as 31, while "1F kg" is not a number
    // here.
    if (end == text || *end)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = *p == '-';
    // strtoull returns a negative input already negated in 64 bits. Negating it again gives the
    // magnitude for the range test: "-1" has magnitude 1 and ends as 0xFFFFFFFF, while "100000000"
    // exceeds 32 bits and is capped to the same value.
    unsigned long long magnitude = negative ? 0 - number : number;
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull)
        value = 0xFFFFFFFF;
    else
        value = static_cast<DWORD>(negative ? 0 - magnitude : magnitude);
    return true;
}

// A decimal number, optionally followed by one "%". Hexadecimal and
// infinity forms of the C library do not count.
bool ReadDecimal(const char* text, double& value) {
    if (!text || !*text || strpbrk(text, "xXnNiI"))
        return false;
    char* end = nullptr;
    value = strtod(text, &end);
    if (end == text)
        return false;
    // "12.5" and "12.5%" both give 12.5; "12.5%%" and "12.5 m" are refused.
    return *end == 0 || (end[0] == '%' && end[1] == 0);
}

// Comparing instead of subtracting keeps large unsigned values from wrapping and small fractions
// from being cut to 0: 0.2 against 0.7 gives -1.
template <class T> int Order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

BEGIN_MESSAGE_MAP(CReportCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnclick)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CReportCtrl::CReportCtrl()
    : mEditWnd(new CEdit), mSortSeparator(nullptr), mEditable(FALSE), mEditItem(-1), mEditSubItem(-1),
      mCheckboxStyle(kCheckboxNormal), mEditAlignment(ES_LEFT), mSortColumn(-1), mSortAscending(TRUE) {}

// Row records are not freed here, because they can be reached only through the list's items;
// OnDestroy does it while the window still exists.
CReportCtrl::~CReportCtrl() {
    delete[] mSortSeparator;
    delete mEditWnd;
}

// Without a rectangle the list fills the client area of its parent. Banned style bits are removed
// before the forced ones are added, so a forced bit survives whatever the caller passes.
BOOL CReportCtrl::Create(CWnd* pParentWnd, UINT nID, LPCRECT lpRect, DWORD nStyle) {
    CRect rect;
    if (lpRect)
        rect = *lpRect;
    else if (pParentWnd)
        pParentWnd->GetClientRect(&rect);
    return CListCtrl::Create((nStyle & ~kBannedStyle) | kForcedStyle, rect, pParentWnd, nID);
}

BOOL CReportCtrl::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style = (cs.style & ~kBannedStyle) | kForcedStyle;
    return CListCtrl::PreCreateWindow(cs);
}

// A list from a dialog template is created by the dialog manager and only then attached to this
// object, so PreCreateWindow and OnCreate do not see it. The style rules are applied here for that
// case.
void CReportCtrl::PreSubclassWindow() {
    CWnd::ModifyStyle(kBannedStyle, kForcedStyle);
    SetExtendedStyle(0);
    CListCtrl::PreSubclassWindow();
}

int CReportCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // For a window made through Create, PreSubclassWindow runs before the list control has
    // processed its creation, so the forced extended bits are set again once it has.
    SetExtendedStyle(CListCtrl::GetExtendedStyle());
    return 0;
}

void CReportCtrl::OnDestroy() {
    // The records must go first: they hang on the items, and the items vanish with the window.
    DeleteAllItems(kStateAll);
    if (mEditWnd->GetSafeHwnd())
        mEditWnd->DestroyWindow();
    // The edit position is cleared so that IsEditVisible reports no edit once the edit window is
    // gone.
    mEditItem = mEditSubItem = -1;
    mImageList.DeleteImageList();
    mHeaderImageList.DeleteImageList();
    CListCtrl::OnDestroy();
}

// Every extended style set through this method keeps the forced bits, also when the caller passes
// 0.
DWORD CReportCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return CListCtrl::SetExtendedStyle(dwNewStyle | kForcedExStyle);
}

void CReportCtrl::SetGridLines(BOOL bSet) {
    DWORD style = CListCtrl::GetExtendedStyle();
    SetExtendedStyle(bSet ? style | LVS_EX_GRIDLINES : style & ~LVS_EX_GRIDLINES);
}

BOOL CReportCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return CWnd::ModifyStyle((dwRemove & 0xafcfffff) | 0x2203, (dwAdd & ~kBannedStyle) | kForcedStyle,
                             nFlags);
}

// Applied to the list's extended style, where the forced bits live.
BOOL CReportCtrl::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    if (!GetSafeHwnd())
        return FALSE;
    DWORD style = CListCtrl::GetExtendedStyle();
    // Forced bits are taken out of the removal mask, and additions are applied last, so a bit
    // named in both dwRemove and dwAdd ends up set.
    DWORD changed = (style & ~(dwRemove & ~kForcedExStyle)) | dwAdd | kForcedExStyle;
    // FALSE means that nothing changed, and then there is no redraw either.
    if (changed == style)
        return FALSE;
    CListCtrl::SetExtendedStyle(changed);
    if (nFlags)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CReportCtrl::ResizeToFitParent() {
    CWnd* parent = GetParent();
    if (!GetSafeHwnd() || !parent)
        return;
    CRect rect;
    parent->GetClientRect(&rect);
    MoveWindow(&rect);
}

BOOL CReportCtrl::HasColumnHeader() const { return (GetStyle() & LVS_NOCOLUMNHEADER) == 0; }

// Columns and header.

int CReportCtrl::InsertColumn(int nCol, const LVCOLUMNA* pColumn) {
    // The open edit is committed before the column numbers shift; afterwards mEditSubItem could
    // point at another column.
    EndEdit(TRUE);
    int index = CListCtrl::InsertColumn(nCol, pColumn);
    // Each existing row gets a colour entry at the new column's index, so the colours of later
    // columns move along with them.
    if (index >= 0)
        UpdateColumn(index, true);
    return index;
}

int CReportCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    EndEdit(TRUE);
    int index = CListCtrl::InsertColumn(nCol, lpszColumnHeading, nFormat, nWidth, nSubItem);
    if (index >= 0)
        UpdateColumn(index, true);
    return index;
}

BOOL CReportCtrl::DeleteColumn(int nCol) {
    EndEdit(TRUE);
    // The colour entries are removed only after the list has really dropped the column, so both
    // stay in step on failure.
    if (!CListCtrl::DeleteColumn(nCol))
        return FALSE;
    UpdateColumn(nCol, false);
    return TRUE;
}

// The count is taken once, and column 0 is deleted that many times, because the remaining columns
// move down after each deletion.
BOOL CReportCtrl::DeleteAllColumns() {
    int count = GetColumnCount();
    for (int i = 0; i < count; ++i)
        DeleteColumn(0);
    return TRUE;
}

int CReportCtrl::GetColumnCount() const {
    CHeaderCtrl* header = GetHeaderCtrl();
    // Columns are counted through the header control, so a list without one reports 0.
    return header ? header->GetItemCount() : 0;
}

namespace {

// Splits at the separator, skipping empty pieces; nothing is trimmed.
std::vector<CString> Split(const CString& text, char separator) {
    std::vector<CString> pieces;
    const char* p = text;
    while (*p) {
        const char* end = strchr(p, separator);
        size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        // Two separators in a row, or one at the end, produce no piece: "a;;b;" gives "a" and "b".
        if (length)
            pieces.push_back(CString(p, static_cast<int>(length)));
        p += length;
        if (*p)
            ++p;
    }
    return pieces;
}

} // namespace

// Rebuilds the columns from a text such as "Name,120,2;Size": Name is 120 wide and right-aligned,
// Size has the default width and is left-aligned. Columns are separated by semicolons, and the
// fields are heading, width and alignment, where 1 is centred and 2 is right. All rows are deleted
// first. The result is TRUE if at least one column was inserted.
BOOL CReportCtrl::SetColumnHeader(const CString& strHeadings) {
    DeleteAllItems(kStateAll);
    DeleteAllColumns();
    EndEdit(TRUE);
    BOOL inserted = FALSE;
    for (const CString& spec : Split(strHeadings, ';')) {
        std::vector<CString> fields = Split(spec, ',');
        if (fields.empty())
            continue;
        int width = fields.size() > 1 ? atoi(fields[1]) : kDefaultColumnWidth;
        int alignment = fields.size() > 2 ? atoi(fields[2]) : 0;
        int format = alignment == 1 ? LVCFMT_CENTER : (alignment == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT);
        if (InsertColumn(GetColumnCount(), fields[0], format, width) >= 0)
            inserted = TRUE;
    }
    return inserted;
}

CString CReportCtrl::GetHeaderText(int nColumn) const {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!HasColumnHeader() || !header)
        return CString();
    // The buffer has one character more than the header is told about and starts zeroed, so the
    // text is terminated even when a long heading is cut.
    char text[kHeaderTextMax + 1] = "";
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = kHeaderTextMax;
    if (!header->GetItem(nColumn, &item))
        return CString();
    return CString(text);
}

BOOL CReportCtrl::SetHeaderText(int nColumn, LPCSTR lpText) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header)
        return FALSE;
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    // The structure serves both reading and writing, hence the non-const pointer; setting an item
    // only reads the text. Null becomes an empty heading.
    item.pszText = const_cast<LPSTR>(lpText ? lpText : "");
    return header->SetItem(nColumn, &item);
}

BOOL CReportCtrl::SetHeaderImage(int nColumn, int nImageIndex, BOOL bLeftSide) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header)
        return FALSE;
    // A header without images of its own borrows the small image list of the rows, so nImageIndex
    // then counts in that list.
    if (!header->GetImageList())
        header->SetImageList(GetImageList());
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    // The present format is read first, so that adding the image flag keeps the alignment and the
    // text flag of the column.
    if (!header->GetItem(nColumn, &item))
        return FALSE;
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt |= HDF_IMAGE;
    if (!bLeftSide)
        item.fmt |= HDF_BITMAP_ON_RIGHT;
    item.iImage = nImageIndex;
    return header->SetItem(nColumn, &item);
}

int CReportCtrl::GetHeaderImage(int nColumn) const {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header)
        return -1;
    HDITEMA item = {};
    item.mask = HDI_IMAGE;
    return header->GetItem(nColumn, &item) ? item.iImage : -1;
}

CImageList* CReportCtrl::SetHeaderImageList(CImageList* pImageList) {
    CHeaderCtrl* header = GetHeaderCtrl();
    return header ? header->SetImageList(pImageList) : nullptr;
}

// The image list is a member because the header stores only its handle; the images must live as
// long as the header shows them.
CImageList* CReportCtrl::SetHeaderImageList(UINT nBitmapID, COLORREF crMask) {
    mHeaderImageList.DeleteImageList();
    mHeaderImageList.Create(nBitmapID, kImageWidth, kImageGrow, crMask);
    return SetHeaderImageList(&mHeaderImageList);
}

// Items.

int CReportCtrl::InsertItem(const LVITEMA* pItem) {
    if (!pItem)
        return -1;
    EndEdit(TRUE);
    UnsetSortedColumn();
    SItemRecord* record = NewRecord();
    record->data = (pItem->mask & LVIF_PARAM) ? static_cast<DWORD_PTR>(pItem->lParam) : 0;
    LVITEMA item = *pItem;
    item.mask |= LVIF_PARAM;
    item.lParam = reinterpret_cast<LPARAM>(record);
    int index = CListCtrl::InsertItem(&item);
    // A row that was not inserted cannot own the record, so it is freed here.
    if (index < 0)
        delete record;
    return index;
}

int CReportCtrl::InsertItem(int nIndex, LPCSTR lpText) {
    return InsertItem(LVIF_TEXT, nIndex, lpText, 0, 0, 0, 0);
}

int CReportCtrl::InsertItem(int nIndex, LPCSTR lpText, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nIndex, lpText, 0, 0, nImage, 0);
}

int CReportCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                            LPARAM lParam) {
    LVITEMA item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

// The first text goes to column 0, and the variable arguments fill the following columns. With 4
// columns at most 3 more arguments are read. A caller with fewer texts must end them with a null
// of pointer type, since the loop has no other way to know where they stop.
int CReportCtrl::InsertItemEx(int nItem, LPCSTR lpText, ...) {
    int index = InsertItem(nItem, lpText);
    if (index < 0)
        return -1;
    va_list args;
    va_start(args, lpText);
    int columns = GetColumnCount();
    for (int column = 1; column < columns; ++column) {
        LPCSTR text = va_arg(args, LPCSTR);
        if (!text)
            break;
        // The base method is enough, because InsertItem has already closed the edit and forgotten
        // the sort.
        CListCtrl::SetItemText(index, column, text);
    }
    va_end(args);
    return index;
}

BOOL CReportCtrl::DeleteItem(int nItem, BOOL bSelectNextItem) {
    if (!IsValidItem(nItem))
        return FALSE;
    // An edit in another row is committed; one in the row being deleted is discarded, as its text
    // would be lost at once.
    EndEdit(mEditItem != nItem);
    // The following row is selected while it still has the number nItem + 1; after the deletion it
    // moves down to nItem.
    if (bSelectNextItem)
        SetItemStates(nItem + 1, kStateSelected);
    // The pointer is fetched before the row disappears but freed only after the list has agreed to
    // delete it, so a row that stays keeps its record.
    SItemRecord* record = GetRecord(nItem);
    if (!CListCtrl::DeleteItem(nItem))
        return FALSE;
    delete record;
    return TRUE;
}

// Deletes the rows that match dwStates and returns how many went. Redrawing is off during the
// work, so the list is painted once at the end.
int CReportCtrl::DeleteAllItems(DWORD dwStates) {
    EndEdit(FALSE);
    int count = CListCtrl::GetItemCount();
    int deleted = 0;
    SetRedraw(FALSE);
    if (dwStates & kStateAll) {
        // The base call knows nothing of the records, so they are freed row by row beforehand.
        for (int i = 0; i < count; ++i)
            FreeItemMemory(i);
        CListCtrl::DeleteAllItems();
        deleted = count;
    } else {
        // Counting down keeps the numbers of the rows still to be examined unchanged when one is
        // deleted.
        for (int i = count - 1; i >= 0; --i) {
            if (ExamItemStates(i, dwStates) && DeleteItem(i))
                ++deleted;
        }
    }
    SetRedraw(TRUE);
    return deleted;
}

// The other SetItemText overloads format their value and come here, so each of them closes an open
// edit and forgets the sorted column, whose order the new text may break.
BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpText) {
    EndEdit(TRUE);
    UnsetSortedColumn();
    return CListCtrl::SetItemText(nItem, nSubItem, lpText);
}

BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, char cValue) {
    char text[2] = {cValue, 0};
    return SetItemText(nItem, nSubItem, static_cast<LPCSTR>(text));
}

BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, int nValue) {
    CString text;
    text.Format("%d", nValue);
    return SetItemText(nItem, nSubItem, static_cast<LPCSTR>(text));
}

BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, UINT nValue) {
    CString text;
    text.Format("%u", nValue);
    return SetItemText(nItem, nSubItem, static_cast<LPCSTR>(text));
}

BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, double dVal, int nPrecision) {
    CString text;
    if (nPrecision < 0) {
        // A negative precision means as many decimals as needed, up to the six of "%f". 2.5
        // becomes "2.500000" and then "2.5". For 100 the zeros are trimmed up to the point, giving
        // "100.", and then the point goes; it protects the zeros of the whole part.
        text.Format("%f", dVal);
        text.TrimRight('0');
        text.TrimRight('.');
    } else {
        CString format;
        // The format string is itself formatted: a precision of 2 yields "%.2f".
        format.Format("%%.%df", nPrecision);
        text.Format(format, dVal);
    }
    return SetItemText(nItem, nSubItem, static_cast<LPCSTR>(text));
}

BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, const COleDateTime& dateTime, DWORD dwFlags) {
    CString text;
    // A null or invalid date shows as an empty cell.
    if (dateTime.GetStatus() == COleDateTime::valid)
        text = dateTime.Format(dwFlags);
    return SetItemText(nItem, nSubItem, static_cast<LPCSTR>(text));
}

// Sorting looks at texts only, so a new image leaves the sorted column valid.
BOOL CReportCtrl::SetItemImage(int nItem, int nSubItem, int nImageIndex) {
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.iImage = nImageIndex;
    return CListCtrl::SetItem(&item);
}

int CReportCtrl::GetItemImage(int nItem, int nSubItem) const {
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    return CListCtrl::GetItem(&item) ? item.iImage : -1;
}

CImageList* CReportCtrl::SetImageList(CImageList* pImageList) {
    return CListCtrl::SetImageList(pImageList, LVSIL_SMALL);
}

// The old images are released before the member is filled again; the list itself refers to them
// only by handle, so the member keeps them alive.
CImageList* CReportCtrl::SetImageList(UINT nBitmapID, COLORREF crMask) {
    mImageList.DeleteImageList();
    mImageList.Create(nBitmapID, kImageWidth, kImageGrow, crMask);
    return SetImageList(&mImageList);
}

CImageList* CReportCtrl::GetImageList() const { return CListCtrl::GetImageList(LVSIL_SMALL); }

BOOL CReportCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    SItemRecord* record = GetRecord(nItem);
    if (!record)
        return FALSE;
    record->data = dwData;
    return TRUE;
}

DWORD_PTR CReportCtrl::GetItemData(int nItem) const {
    SItemRecord* record = GetRecord(nItem);
    return record ? record->data : 0;
}

// Callers must not see the record pointer. When lParam was asked for, it is replaced by the
// caller's own data from the record.
BOOL CReportCtrl::GetItem(LVITEMA* pItem) const {
    if (!pItem || !CListCtrl::GetItem(pItem))
        return FALSE;
    if ((pItem->mask & LVIF_PARAM) && pItem->iSubItem == 0) {
        SItemRecord* record = reinterpret_cast<SItemRecord*>(pItem->lParam);
        pItem->lParam = record ? static_cast<LPARAM>(record->data) : 0;
    }
    return TRUE;
}

BOOL CReportCtrl::SetItem(const LVITEMA* pItem) {
    if (!pItem)
        return FALSE;
    LVITEMA item = *pItem;
    // Item data goes into the record, and the flag is then removed, because passing lParam on
    // would overwrite the record pointer and lose the record. If no other flag remains, the work
    // is already done.
    if (item.mask & LVIF_PARAM) {
        if (!SetItemData(item.iItem, static_cast<DWORD_PTR>(item.lParam)))
            return FALSE;
        item.mask &= ~LVIF_PARAM;
    }
    return item.mask ? CListCtrl::SetItem(&item) : TRUE;
}

BOOL CReportCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                          UINT nStateMask, LPARAM lParam) {
    LVITEMA item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

// Colours.

void CReportCtrl::SetCellColor(int nItem, int nSubItem, COLORREF color, bool bText, BOOL bRedraw) {
    color = ResolveColor(color, bText ? COLOR_WINDOWTEXT : COLOR_WINDOW);
    bool oneItem = IsValidItem(nItem), oneColumn = IsValidColumn(nSubItem);
    int lastItem = oneItem ? nItem : CListCtrl::GetItemCount() - 1;
    int lastColumn = oneColumn ? nSubItem : GetColumnCount() - 1;
    for (int i = oneItem ? nItem : 0; i <= lastItem; ++i) {
        SItemRecord* record = GetRecord(i);
        if (!record)
            continue;
        std::vector<COLORREF>& colors = bText ? record->text : record->bk;
        for (int c = oneColumn ? nSubItem : 0; c <= lastColumn; ++c)
            colors[c] = color;
    }
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

COLORREF CReportCtrl::GetCellColor(int nItem, int nSubItem, bool bText) const {
    SItemRecord* record = GetRecord(nItem);
    if (!record || !IsValidColumn(nSubItem))
        return kDefaultColor;
    const std::vector<COLORREF>& colors = bText ? record->text : record->bk;
    // The size test covers a record whose vectors are shorter than the header's column count.
    return nSubItem < static_cast<int>(colors.size()) ? colors[nSubItem] : kDefaultColor;
}

void CReportCtrl::SetItemTextColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw) {
    SetCellColor(nItem, nSubItem, color, true, bRedraw);
}

void CReportCtrl::SetItemBkColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw) {
    SetCellColor(nItem, nSubItem, color, false, bRedraw);
}

COLORREF CReportCtrl::GetItemTextColor(int nItem, int nSubItem) const {
    return GetCellColor(nItem, nSubItem, true);
}

COLORREF CReportCtrl::GetItemBkColor(int nItem, int nSubItem) const {
    return GetCellColor(nItem, nSubItem, false);
}

// States and check boxes.

DWORD CReportCtrl::GetItemStates(int nItem) const {
    if (!IsValidItem(nItem))
        return 0;
    UINT state = GetItemState(nItem, kRowStateMask);
    DWORD states = (state & LVIS_SELECTED) ? kStateSelected : kStateUnselected;
    states |= IsChecked(state) ? kStateChecked : kStateUnchecked;
    states |= (state & LVIS_FOCUSED) ? kStateFocused : kStateUnfocused;
    return states;
}

BOOL CReportCtrl::ExamItemStates(int nItem, DWORD dwStates) const {
    if (!dwStates || !IsValidItem(nItem))
        return FALSE;
    if (dwStates & kStateAll)
        return TRUE;
    // All requested flags must hold together: selected plus checked matches only rows that are
    // both, and selected plus unselected matches none.
    return (GetItemStates(nItem) & dwStates) == dwStates;
}

// Applies the flags one by one in table order, without checking the row number or the single-check
// rule. The methods that enforce that rule use it to change rows without calling themselves again.
BOOL CReportCtrl::SetItemStatesNoVerify(int nItem, DWORD dwNewStates) {
    struct SChange {
        DWORD flag;
        UINT state;
        UINT mask;
    };
    const SChange changes[] = {{kStateSelected, LVIS_SELECTED, LVIS_SELECTED},
                               {kStateUnselected, 0, LVIS_SELECTED},
                               {kStateChecked, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK},
                               {kStateUnchecked, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK},
                               {kStateFocused, LVIS_FOCUSED, LVIS_FOCUSED},
                               {kStateUnfocused, 0, LVIS_FOCUSED}};
    BOOL ok = TRUE;
    for (const SChange& change : changes) {
        // A failure does not stop the remaining changes; it only makes the result FALSE.
        if ((dwNewStates & change.flag) && !SetItemState(nItem, change.state, change.mask))
            ok = FALSE;
    }
    return ok;
}

BOOL CReportCtrl::SetItemStates(int nItem, DWORD dwNewStates) {
    if (!IsValidItem(nItem))
        return FALSE;
    BOOL ok = SetItemStatesNoVerify(nItem, dwNewStates);
    if (dwNewStates & kStateChecked)
        EnsureSingleCheck(nItem);
    return ok;
}

// Gives dwNewStates to each row that matches dwOldStates and returns the number of matches. A 0 in
// either argument changes nothing.
int CReportCtrl::SetAllItemStates(DWORD dwOldStates, DWORD dwNewStates) {
    if (!dwOldStates || !dwNewStates)
        return 0;
    int changed = 0;
    int count = CListCtrl::GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (ExamItemStates(i, dwOldStates)) {
            SetItemStatesNoVerify(i, dwNewStates);
            ++changed;
        }
    }
    // The single-check rule is applied once after the loop, when all the new marks are in place.
    if (dwNewStates & kStateChecked)
        EnsureSingleCheck(-1);
    return changed;
}

int CReportCtrl::GetItemCount(DWORD dwStates) const {
    int count = CListCtrl::GetItemCount();
    if (dwStates & kStateAll)
        return count;
    int matching = 0;
    for (int i = 0; i < count; ++i) {
        if (ExamItemStates(i, dwStates))
            ++matching;
    }
    return matching;
}

// The search begins after nStartAfter, so passing the last result finds the next match, and -1
// starts at row 0.
int CReportCtrl::GetFirstItem(DWORD dwStates, int nStartAfter) const {
    int count = CListCtrl::GetItemCount();
    for (int i = (nStartAfter < -1 ? -1 : nStartAfter) + 1; i < count; ++i) {
        if (ExamItemStates(i, dwStates))
            return i;
    }
    return -1;
}

int CReportCtrl::GetLastItem(DWORD dwStates, int nStartBefore) const {
    int count = CListCtrl::GetItemCount();
    // The search begins before nStartBefore, while a negative or too large value starts at the
    // last row. With 5 rows, -1 starts at row 4 and 3 starts at row 2; 0 has nothing before it and
    // gives -1.
    int first = (nStartBefore < 0 || nStartBefore >= count) ? count - 1 : nStartBefore - 1;
    for (int i = first; i >= 0; --i) {
        if (ExamItemStates(i, dwStates))
            return i;
    }
    return -1;
}

void CReportCtrl::InvertItems(int nType) {
    if (nType != kInvertSelection && nType != kInvertCheckmark)
        return;
    int count = CListCtrl::GetItemCount();
    for (int i = 0; i < count; ++i) {
        DWORD states = GetItemStates(i);
        if (nType == kInvertSelection)
            SetItemStatesNoVerify(i, (states & kStateSelected) ? kStateUnselected : kStateSelected);
        else
            SetItemStatesNoVerify(i, (states & kStateChecked) ? kStateUnchecked : kStateChecked);
    }
}

BOOL CReportCtrl::SetCheck(int nItem, BOOL bCheck) {
    if (!IsValidItem(nItem))
        return FALSE;
    BOOL ok = SetItemStatesNoVerify(nItem, bCheck ? kStateChecked : kStateUnchecked);
    if (ok && bCheck)
        EnsureSingleCheck(nItem);
    return ok;
}

void CReportCtrl::SetCheckboxeStyle(int nStyle) {
    EndEdit(TRUE);
    // The mode is stored before EnsureSingleCheck is called, because that method acts only when
    // the mode is already single.
    mCheckboxStyle = nStyle;
    DWORD style = CListCtrl::GetExtendedStyle();
    if (nStyle != kCheckboxNone) {
        EnsureSingleCheck(-1);
        SetExtendedStyle(style | LVS_EX_CHECKBOXES);
    } else {
        SetExtendedStyle(style & ~LVS_EX_CHECKBOXES);
    }
}

void CReportCtrl::EnsureSingleCheck(int nItem) {
    if (mCheckboxStyle != kCheckboxSingle)
        return;
    // A negative row means no preference: the first checked row keeps its mark and the checked
    // rows after it lose theirs.
    if (nItem < 0)
        nItem = GetFirstItem(kStateChecked);
    if (nItem < 0)
        return;
    int count = CListCtrl::GetItemCount();
    for (int i = nItem + 1; i < count; ++i) {
        if (ExamItemStates(i, kStateChecked))
            SetItemStatesNoVerify(i, kStateUnchecked);
    }
}

// Sorting.

BOOL CReportCtrl::SetSortable(BOOL bSet) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!HasColumnHeader() || !header)
        return FALSE;
    // The button style of the header doubles as the sortable flag; IsSortable reads it back, so
    // there is no separate member to keep in step.
    header->ModifyStyle(bSet ? 0 : HDS_BUTTONS, bSet ? HDS_BUTTONS : 0);
    if (!bSet)
        UnsetSortedColumn();
    header->Invalidate();
    return TRUE;
}

BOOL CReportCtrl::IsSortable() const {
    CHeaderCtrl* header = GetHeaderCtrl();
    return HasColumnHeader() && header && (header->GetStyle() & HDS_BUTTONS);
}

// Sorts by one column and treats separator rows as fixed walls. With 10 rows and separators at 3
// and 7, the rows 0 to 2, 4 to 6 and 8 to 9 are sorted each by themselves. The parent is told
// afterwards, with the column and the direction.
BOOL CReportCtrl::SortItems(int nColumn, BOOL bAscending) {
    EndEdit(TRUE);
    if (!IsValidColumn(nColumn) || !IsSortable())
        return FALSE;
    // Column and direction must be set before the first PartialSort, since CompareItems reads them
    // from the members.
    mSortColumn = nColumn;
    mSortAscending = bAscending;
    int first = 0;
    for (int separator = FindSeparator(-1, nColumn); separator >= 0;
         separator = FindSeparator(separator, nColumn)) {
        PartialSort(first, separator - 1);
        first = separator + 1;
    }
    PartialSort(first, CListCtrl::GetItemCount() - 1);
    if (CWnd* parent = GetParent())
        parent->SendMessage(kItemSorted, static_cast<WPARAM>(nColumn), bAscending ? 1 : 0);
    return TRUE;
}

// Keeps its own copy, so the caller's text may go away; null switches the separators off.
void CReportCtrl::SetSortSeparator(LPCSTR lpSortSeparator) {
    delete[] mSortSeparator;
    mSortSeparator = nullptr;
    if (lpSortSeparator) {
        mSortSeparator = new char[strlen(lpSortSeparator) + 1];
        strcpy(mSortSeparator, lpSortSeparator);
    }
}

int CReportCtrl::FindSeparator(int nStartAfter, int nColumn) const {
    if (!mSortSeparator)
        return -1;
    int count = CListCtrl::GetItemCount();
    for (int i = nStartAfter + 1; i < count; ++i) {
        // A row is a separator when its text in the sorted column equals the separator, so the
        // same row may be an ordinary one for another column.
        if (GetItemText(i, nColumn) == mSortSeparator)
            return i;
    }
    return -1;
}

void CReportCtrl::PartialSort(int nStart, int nEnd) {
    // Adjacent separators, or one in the first row, give an empty range such as 0 to -1, which
    // ends here.
    if (nEnd - nStart + 1 < 2)
        return;
    std::vector<int> order;
    for (int i = nStart; i <= nEnd; ++i)
        order.push_back(i);
    // Only row numbers are sorted; the rows stay where they are, so each number keeps pointing at
    // the same text during the comparisons.
    QuickSortRecursive(order.data(), 0, static_cast<int>(order.size()) - 1);
    // All rows are read before the first is written, because writing overwrites rows that are
    // still needed. With an order of 2, 0, 1 the old row 2 goes to the first place, then the old
    // rows 0 and 1 follow.
    std::vector<SRow> rows(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        ReadRow(order[k], rows[k]);
    for (size_t k = 0; k < rows.size(); ++k)
        WriteRow(nStart + static_cast<int>(k), rows[k]);
}

// Sorts the row numbers between two array positions, both included. Rows that compare equal may
// change places, so an earlier sort by another column is not preserved among them.
void CReportCtrl::QuickSortRecursive(int* pArray, int nLow, int nHigh) {
    int i = nLow;
    int j = nHigh;
    // The pivot is a row number taken from the middle and not an array position, so swapping
    // entries does not change what is compared against.
    int pivot = pArray[(nLow + nHigh) / 2];
    while (i <= j) {
        while (CompareItems(pArray[i], pivot) < 0)
            ++i;
        while (CompareItems(pArray[j], pivot) > 0)
            --j;
        // Equality is included, so that both indexes move past a shared position and the loop
        // ends.
        if (i <= j) {
            int swap = pArray[i];
            pArray[i] = pArray[j];
            pArray[j] = swap;
            ++i;
            --j;
        }
    }
    if (nLow < j)
        QuickSortRecursive(pArray, nLow, j);
    if (i < nHigh)
        QuickSortRecursive(pArray, i, nHigh);
}

int CReportCtrl::CompareItems(int nItem1, int nItem2) const {
    int result = CompareItemTexts(GetItemText(nItem1, mSortColumn), GetItemText(nItem2, mSortColumn));
    // Results are -1, 0 or 1, so changing the sign is enough to reverse the order.
    return mSortAscending ? result : -result;
}

// Tries hexadecimal, decimal, date and plain text in that order, and uses the first form that fits
// both texts. "9" and "10" compare as 9 and 16, so 9 comes first. "12" and "1.5" fail as
// hexadecimal because of the point and compare as decimals. A number against a word that no
// numeric or date form accepts falls through to text.
int CReportCtrl::CompareItemTexts(LPCSTR a, LPCSTR b) {
    DWORD hexA = 0, hexB = 0;
    if (ReadHex(a, hexA) && ReadHex(b, hexB))
        return Order(hexA, hexB);
    double decimalA = 0, decimalB = 0;
    if (ReadDecimal(a, decimalA) && ReadDecimal(b, decimalB))
        return Order(decimalA, decimalB);
    COleDateTime dateA, dateB;
    if (a && b && *a && *b && dateA.ParseDateTime(a) && dateB.ParseDateTime(b) &&
        dateA.GetStatus() == COleDateTime::valid && dateB.GetStatus() == COleDateTime::valid)
        return Order(dateA.m_dt, dateB.m_dt);
    int text = UStringUtils::strcmp(a ? a : "", b ? b : "");
    return text < 0 ? -1 : (text > 0 ? 1 : 0);
}

// With column -1 no header click counts as a repeat, so the next one sorts ascending.
void CReportCtrl::UnsetSortedColumn() {
    mSortColumn = -1;
    mSortAscending = TRUE;
}

void CReportCtrl::OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult) {
    int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // The first click on a column sorts ascending, a second one descending, and a third ascending
    // again.
    SortItems(column, !(column == mSortColumn && mSortAscending));
    *pResult = 0;
}

// Moving rows.

void CReportCtrl::ReadRow(int nItem, SRow& row) const {
    row.state = GetItemState(nItem, kRowStateMask);
    row.record = GetRecord(nItem);
    int columns = GetColumnCount();
    row.texts.resize(columns);
    row.images.resize(columns);
    for (int c = 0; c < columns; ++c) {
        row.texts[c] = GetItemText(nItem, c);
        row.images[c] = GetItemImage(nItem, c);
    }
}

// Overwrites an existing row, including its record pointer, without freeing the record that was
// there. Callers must therefore write a whole set of rows so that each record ends up in exactly
// one of them.
void CReportCtrl::WriteRow(int nItem, const SRow& row) {
    for (int c = 0; c < static_cast<int>(row.texts.size()); ++c) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = nItem;
        item.iSubItem = c;
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(row.texts[c]));
        item.iImage = row.images[c];
        // Record pointer and state belong to the row as a whole, so they are written with column 0
        // only.
        if (c == 0) {
            item.mask |= LVIF_PARAM | LVIF_STATE;
            item.lParam = reinterpret_cast<LPARAM>(row.record);
            item.state = row.state;
            item.stateMask = kRowStateMask;
        }
        // The base method is required here: the SetItem of this class would take the record
        // pointer for caller data.
        CListCtrl::SetItem(&item);
    }
}

// Moves a row by shifting the rows between by one place, and returns the final position, or -1 for
// an invalid row. A target beyond either end is clamped, so MoveUp from row 1 by 5 ends at row 0.
int CReportCtrl::MoveTo(int nItem, int nNewPosition) {
    if (!IsValidItem(nItem))
        return -1;
    int count = CListCtrl::GetItemCount();
    if (nNewPosition < 0)
        nNewPosition = 0;
    if (nNewPosition >= count)
        nNewPosition = count - 1;
    EndEdit(TRUE);
    // A move to the same place ends before the sorted column is forgotten, as the order has not
    // changed.
    if (nNewPosition == nItem)
        return nItem;
    UnsetSortedColumn();
    SRow moving, row;
    ReadRow(nItem, moving);
    int step = nNewPosition > nItem ? 1 : -1;
    // From row 1 to row 3, row 2 is written to 1 and row 3 to 2; then the saved row goes to 3.
    // Each row is read before it is overwritten.
    for (int i = nItem; i != nNewPosition; i += step) {
        ReadRow(i + step, row);
        WriteRow(i, row);
    }
    WriteRow(nNewPosition, moving);
    return nNewPosition;
}

int CReportCtrl::MoveUp(int nItem, int nCount) { return MoveTo(nItem, nItem - nCount); }

int CReportCtrl::MoveDown(int nItem, int nCount) { return MoveTo(nItem, nItem + nCount); }

int CReportCtrl::MoveToTop(int nItem) { return MoveTo(nItem, 0); }

int CReportCtrl::MoveToBottom(int nItem) { return MoveTo(nItem, CListCtrl::GetItemCount() - 1); }

BOOL CReportCtrl::SwapItems(int nItem1, int nItem2) {
    if (!IsValidItem(nItem1) || !IsValidItem(nItem2))
        return FALSE;
    if (nItem1 == nItem2)
        return TRUE;
    EndEdit(TRUE);
    UnsetSortedColumn();
    SRow first, second;
    // Both rows are read before either is written, otherwise the second would receive its own
    // contents back.
    ReadRow(nItem1, first);
    ReadRow(nItem2, second);
    WriteRow(nItem1, second);
    WriteRow(nItem2, first);
    return TRUE;
}

// Editing.

void CReportCtrl::SetEditable(BOOL bSet) {
    // The edit has to end while mEditable is still set: IsEditVisible tests that flag, and EndEdit
    // would otherwise return at once and leave the box on the screen.
    if (!bSet)
        EndEdit(TRUE);
    mEditable = bSet;
}

// Translates the alignment of the column heading into the matching edit style, so the text does
// not jump sideways when editing begins. Left is the fallback.
DWORD CReportCtrl::GetHeaderTextFormat(int nColumn) const {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header)
        return ES_LEFT;
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    if (!header->GetItem(nColumn, &item))
        return ES_LEFT;
    switch (item.fmt & HDF_JUSTIFYMASK) {
    case HDF_CENTER:
        return ES_CENTER;
    case HDF_RIGHT:
        return ES_RIGHT;
    default:
        return ES_LEFT;
    }
}

// The edit window is hidden and reused, so its existence alone proves nothing; a valid row and
// column in the members mark an edit in progress.
bool CReportCtrl::IsEditVisible() const {
    return mEditable && IsValidItem(mEditItem) && IsValidColumn(mEditSubItem) && mEditWnd->GetSafeHwnd();
}

// Opens the edit box over one cell, after committing an edit elsewhere. Asking for the cell
// already being edited keeps the box and the text typed so far.
BOOL CReportCtrl::StartEdit(int nItem, int nSubItem) {
    if (!mEditable || !IsValidItem(nItem) || !IsValidColumn(nSubItem))
        return FALSE;
    if (nItem == mEditItem && nSubItem == mEditSubItem && IsEditVisible())
        return TRUE;
    EndEdit(TRUE);
    mEditItem = nItem;
    mEditSubItem = nSubItem;
    SetAllItemStates(kStateSelected, kStateUnselected);
    SetItemStates(nItem, kStateSelected | kStateFocused);

    DWORD alignment = GetHeaderTextFormat(nSubItem);
    // The alignment of an edit control is chosen when it is created, so a column with another
    // alignment needs a new window.
    if (mEditWnd->GetSafeHwnd() && alignment != mEditAlignment)
        mEditWnd->DestroyWindow();
    if (!mEditWnd->GetSafeHwnd()) {
        if (!mEditWnd->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL | alignment,
                              CRect(0, 0, 1, 1), this, kEditId)) {
            // Without a window there is no edit, and the position must not claim one.
            mEditItem = mEditSubItem = -1;
            return FALSE;
        }
        mEditAlignment = alignment;
    }
    mEditWnd->SetFont(GetFont());
    CRect rect;
    GetSubItemRect(nItem, nSubItem, LVIR_LABEL, rect);
    // The box starts to the right of the image of a sub-item, so the image stays visible.
    if (nSubItem > 0 && GetImageList() && GetItemImage(nItem, nSubItem) >= 0)
        rect.left += kImageWidth;
    mEditWnd->MoveWindow(&rect);
    mEditWnd->SetWindowText(GetItemText(nItem, nSubItem));
    // The whole text is selected, so typing replaces it.
    mEditWnd->SetSel(0, -1);
    mEditWnd->SendMessage(EM_SCROLLCARET);
    mEditWnd->ShowWindow(SW_SHOW);
    mEditWnd->SetFocus();
    return TRUE;
}

// Closes the edit box and, if asked, stores its text. TRUE means that the cell really changed, not
// merely that an edit was open.
BOOL CReportCtrl::EndEdit(BOOL bCommit) {
    if (!IsEditVisible())
        return FALSE;
    int item = mEditItem;
    int subItem = mEditSubItem;
    // The position is cleared before anything else, so calls that come back here through a focus
    // change or the parent's handler find no edit and return.
    mEditItem = mEditSubItem = -1;
    bool changed = false;
    if (bCommit) {
        CString text;
        mEditWnd->GetWindowText(text);
        if (UStringUtils::strcmp(text, GetItemText(item, subItem)) != 0) {
            // The SetItemText of this class would begin by ending the edit, so the base method is
            // used.
            CListCtrl::SetItemText(item, subItem, text);
            UnsetSortedColumn();
            changed = true;
        }
    }
    // The focus is examined before the box is hidden, and the list takes it only if the box had
    // it. A control the user has just clicked keeps its focus.
    bool hadFocus = ::GetFocus() == mEditWnd->GetSafeHwnd();
    mEditWnd->ShowWindow(SW_HIDE);
    if (hadFocus)
        SetFocus();
    // The parent is told last, when the cell, the box and the focus are settled, so its handler
    // may start a new edit or change rows.
    if (changed) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(kEditCommitted, static_cast<WPARAM>(item), subItem);
    }
    return changed ? TRUE : FALSE;
}

// Handles the editing keys before a surrounding dialog can use Tab, Return and Escape for itself.
// Row and column are copied first, because EndEdit clears the members.
BOOL CReportCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (IsEditVisible()) {
            int item = mEditItem;
            int subItem = mEditSubItem;
            switch (pMsg->wParam) {
            case VK_TAB:
                EndEdit(TRUE);
                // Tab wraps within the row: with 3 columns it goes from column 2 to column 0.
                StartEdit(item, subItem + 1 < GetColumnCount() ? subItem + 1 : 0);
                return TRUE;
            case VK_RETURN:
                EndEdit(TRUE);
                return TRUE;
            case VK_ESCAPE:
                EndEdit(FALSE);
                return TRUE;
            case VK_UP:
            case VK_DOWN: {
                int next = pMsg->wParam == VK_UP ? item - 1 : item + 1;
                // At the first or last row the arrow key leaves the edit open and goes on to the
                // normal handling.
                if (!IsValidItem(next))
                    break;
                EndEdit(TRUE);
                // The row is scrolled into view first, because StartEdit places the box by the
                // cell's position on the screen.
                EnsureVisible(next, FALSE);
                StartEdit(next, subItem);
                return TRUE;
            }
            default:
                break;
            }
        } else if (pMsg->wParam == VK_SPACE) {
            // Space would toggle a check box inside the list control without passing
            // ItemCheckMonitor, so it is swallowed while no edit is open.
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

// Mouse clicks.

void CReportCtrl::MouseClkMonitor(UINT nMsg, UINT, CPoint point, BOOL bTriggerEdit) {
    LVHITTESTINFO hit = {};
    hit.pt = point;
    SubItemHitTest(&hit);
    int item = hit.iItem;
    bool valid = IsValidItem(item);
    BOOL checkedBefore = valid && ExamItemStates(item, kStateChecked);
    // This is noted before EndEdit, so that a click which closes one edit does not open another.
    bool editWasVisible = IsEditVisible();
    EndEdit(TRUE);
    bool left = nMsg == WM_LBUTTONDOWN || nMsg == WM_LBUTTONDBLCLK;
    // The row must have been selected and focused before the click: the first click on a row
    // selects it, and the next one edits.
    bool wasSelectedAndFocused = left && valid && ExamItemStates(item, kStateSelected | kStateFocused);
    Default();
    // The list's handling can run parent code that deletes rows, so the row number is tested
    // again.
    valid = IsValidItem(item);
    BOOL checkedAfter = valid && ExamItemStates(item, kStateChecked);
    bool acted = ItemCheckMonitor(item, checkedBefore, checkedAfter, nMsg);
    if (left && bTriggerEdit && mEditable && !acted && !editWasVisible && wasSelectedAndFocused)
        StartEdit(item, hit.iSubItem);
}

// Applies the check box mode after a click has toggled a mark. True means that the click was used
// up by the check box, which keeps MouseClkMonitor from starting an edit.
bool CReportCtrl::ItemCheckMonitor(int nIndex, BOOL bBefore, BOOL bAfter, UINT nMsg) {
    if (!IsValidItem(nIndex) || mCheckboxStyle == kCheckboxNone || bBefore == bAfter)
        return false;
    if (mCheckboxStyle == kCheckboxReadOnly) {
        // In read-only mode the list has already toggled the mark, so the earlier one is put back,
        // and the parent is not told.
        SetItemStatesNoVerify(nIndex, bBefore ? kStateChecked : kStateUnchecked);
        return true;
    }
    if (mCheckboxStyle == kCheckboxSingle && bAfter) {
        // All marks are cleared, including the new one, and then the clicked row is checked again,
        // so it is the only one wherever the earlier mark was.
        SetAllItemStates(kStateChecked, kStateUnchecked);
        SetItemStatesNoVerify(nIndex, kStateChecked);
    }
    SetAllItemStates(kStateSelected, kStateUnselected);
    SetItemStates(nIndex, kStateSelected | kStateFocused);
    if (CWnd* parent = GetParent())
        parent->SendMessage(kCheckboxChanged, static_cast<WPARAM>(nIndex), nMsg);
    return true;
}

void CReportCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    MouseClkMonitor(WM_LBUTTONDOWN, nFlags, point, TRUE);
}

void CReportCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    MouseClkMonitor(WM_LBUTTONDBLCLK, nFlags, point, TRUE);
}

void CReportCtrl::OnMButtonDown(UINT nFlags, CPoint point) {
    MouseClkMonitor(WM_MBUTTONDOWN, nFlags, point, FALSE);
}

void CReportCtrl::OnMButtonDblClk(UINT nFlags, CPoint point) {
    MouseClkMonitor(WM_MBUTTONDBLCLK, nFlags, point, FALSE);
}

void CReportCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    MouseClkMonitor(WM_RBUTTONDOWN, nFlags, point, FALSE);
}

void CReportCtrl::OnRButtonDblClk(UINT nFlags, CPoint point) {
    MouseClkMonitor(WM_RBUTTONDBLCLK, nFlags, point, FALSE);
}

// Colours per cell, given to the list as it draws each sub-item.
void CReportCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        int item = static_cast<int>(draw->nmcd.dwItemSpec);
        draw->clrText = GetItemTextColor(item, draw->iSubItem);
        draw->clrTextBk = GetItemBkColor(item, draw->iSubItem);
        *pResult = CDRF_DODEFAULT;
        break;
    }
    default:
        break;
    }
}

// Records.

CReportCtrl::SItemRecord* CReportCtrl::GetRecord(int nItem) const {
    if (!GetSafeHwnd() || !IsValidItem(nItem))
        return nullptr;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    if (!CListCtrl::GetItem(&item))
        return nullptr;
    return reinterpret_cast<SItemRecord*>(item.lParam);
}

// The vectors are sized for the present columns, which SetCellColor relies on when it writes by
// column index. Ownership passes to the caller.
CReportCtrl::SItemRecord* CReportCtrl::NewRecord() const {
    SItemRecord* record = new SItemRecord;
    int columns = GetColumnCount();
    record->text.assign(columns, ::GetSysColor(COLOR_WINDOWTEXT));
    record->bk.assign(columns, ::GetSysColor(COLOR_WINDOW));
    return record;
}

void CReportCtrl::FreeItemMemory(int nItem) {
    SItemRecord* record = GetRecord(nItem);
    if (!record)
        return;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // The pointer is removed from the row before the record is deleted, so a draw or a lookup in
    // the meantime finds null and not freed memory.
    item.lParam = 0;
    CListCtrl::SetItem(&item);
    delete record;
}

void CReportCtrl::UpdateColumn(int nColumn, bool bInsert) {
    int count = CListCtrl::GetItemCount();
    for (int i = 0; i < count; ++i) {
        SItemRecord* record = GetRecord(i);
        if (!record)
            continue;
        if (bInsert) {
            // An index past the end is cut to the end, since inserting beyond a vector's end is
            // not allowed: column 5 in a record with 3 entries is added as the fourth.
            size_t at = static_cast<size_t>(nColumn) > record->text.size() ? record->text.size() : nColumn;
            record->text.insert(record->text.begin() + at, ::GetSysColor(COLOR_WINDOWTEXT));
            record->bk.insert(record->bk.begin() + at, ::GetSysColor(COLOR_WINDOW));
        } else if (static_cast<size_t>(nColumn) < record->text.size()) {
            record->text.erase(record->text.begin() + nColumn);
            record->bk.erase(record->bk.begin() + nColumn);
        }
    }
}
