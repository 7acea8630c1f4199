/*
 * Extends the MFC list view with item records, sort state and an in-place edit box, largely by
 * redeclaring CListCtrl functions under the same names. The base item and column functions are not
 * virtual, so a call through a CListCtrl pointer or reference goes straight to the base and skips
 * the versions here. User input enters through the message map handlers and callers use the public
 * functions; both work on the same edit, check box and sort members. Cells are addressed by index,
 * so an index kept by a caller may name another row after an insert, delete, sort or move.
 */
#pragma once

#include <afxcmn.h>
#include <afxdisp.h>

// A list control that always shows the report view with full-row selection,
// with colours per cell, check boxes with several behaviours, sorting by
// header clicks, row moves and in-place editing of any cell. It tells its
// parent about check changes, sorts and committed edits by sent messages.
class CReportCtrl : public CListCtrl {
public:
    // Messages sent to the parent.
    enum : UINT {
        // These ids run from 42768 (0x8000 + 10000) and lie in the WM_APP range, which ends at
        // 49151. The parent must not use the same values for messages of its own.
        kCheckboxChanged = WM_APP + 10000, // item, the mouse message of the click
        kItemSorted = WM_APP + 10001,      // sorted column, ascending
        kEditCommitted = WM_APP + 10002    // item, sub-item
    };
    // Item state flags.
    enum : DWORD {
        // This is a bit of its own, not the union of the flags below. Each state and its opposite
        // have separate bits, so a mask can ask for either or leave the pair out: selected and
        // checked is 0x02 | 0x08 = 0x0A.
        kStateAll = 0x01,
        kStateSelected = 0x02,
        kStateUnselected = 0x04,
        kStateChecked = 0x08,
        kStateUnchecked = 0x10,
        kStateFocused = 0x20,
        kStateUnfocused = 0x40
    };
    enum ECheckboxStyle {
        kCheckboxNone = 0,
        kCheckboxNormal = 1,
        kCheckboxSingle = 2,
        kCheckboxReadOnly = 3
    };
    enum EInvert { kInvertSelection = 0, kInvertCheckmark = 1 };
    enum : DWORD {
        kForcedStyle = 0x50300001, // child, visible, both scroll bars, report view
        // The view type is a two-bit number, so setting the report bit alone is not enough. List
        // view is 3: clearing bit 2 leaves 1, which is report view, while small-icon view, 2,
        // becomes 0 and needs the forced bit 1.
        kBannedStyle = 0x2202,     // no scroll, label editing, small-icon bit
        // Without LVS_EX_SUBITEMIMAGES a report view shows item images in the first column only.
        kForcedExStyle = LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT
    };
    // No RGB() value can equal this, because RGB() leaves the top byte zero; white is 0x00FFFFFF.
    // Real colours therefore never clash with the marker.
    enum : COLORREF { kDefaultColor = 0xFFFFFFFF };
    enum : int { kImageWidth = 16, kImageGrow = 4, kDefaultColumnWidth = 100, kHeaderTextMax = 255 };

    CReportCtrl();
    ~CReportCtrl() override;

    // The parameter order differs from CListCtrl::Create, so this is a new virtual function that
    // hides the base one rather than overriding it.
    virtual BOOL Create(CWnd* pParentWnd, UINT nID, LPCRECT lpRect = nullptr,
                        DWORD nStyle = WS_BORDER | WS_TABSTOP);
    // MFC calls this only when the window is created from code, not when a dialog template's
    // control is subclassed. The CREATESTRUCTA parameter matches the base virtual only in a
    // non-Unicode build; with UNICODE defined, override makes the compiler reject it.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Runs both for created and for subclassed controls, so it is the hook that also covers dialog
    // templates.
    void PreSubclassWindow() override;
    // MFC also offers a window the queued messages aimed at its child windows, before they are
    // dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    DWORD SetExtendedStyle(DWORD dwNewStyle);
    void SetGridLines(BOOL bSet = TRUE);
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void ResizeToFitParent();
    BOOL HasColumnHeader() const;
    CHeaderCtrl* GetHeaderCtrl() const { return CListCtrl::GetHeaderCtrl(); }

    // Columns and header.
    int InsertColumn(int nCol, const LVCOLUMNA* pColumn);
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL DeleteAllColumns();
    int GetColumnCount() const;
    // "heading,width,alignment;..." with 1 centre, 2 right, anything else left.
    BOOL SetColumnHeader(const CString& strHeadings);
    CString GetHeaderText(int nColumn) const;
    BOOL SetHeaderText(int nColumn, LPCSTR lpText);
    BOOL SetHeaderImage(int nColumn, int nImageIndex, BOOL bLeftSide = TRUE);
    int GetHeaderImage(int nColumn) const;
    CImageList* SetHeaderImageList(CImageList* pImageList);
    CImageList* SetHeaderImageList(UINT nBitmapID, COLORREF crMask = RGB(255, 0, 255));

    // Items.
    int InsertItem(int nIndex, LPCSTR lpText);
    int InsertItem(const LVITEMA* pItem);
    int InsertItem(int nIndex, LPCSTR lpText, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    // The first column's text, then one text per following column up to a null pointer.
    int InsertItemEx(int nItem, LPCSTR lpText, ...);
    BOOL DeleteItem(int nItem, BOOL bSelectNextItem = FALSE);
    int DeleteAllItems(DWORD dwStates = kStateAll);
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpText);
    BOOL SetItemText(int nItem, int nSubItem, char cValue);
    BOOL SetItemText(int nItem, int nSubItem, int nValue);
    BOOL SetItemText(int nItem, int nSubItem, UINT nValue);
    // A negative precision drops trailing zeros and a trailing point.
    BOOL SetItemText(int nItem, int nSubItem, double dVal, int nPrecision = -1);
    BOOL SetItemText(int nItem, int nSubItem, const COleDateTime& dateTime, DWORD dwFlags = 0);
    CString GetItemText(int nItem, int nSubItem) const { return CListCtrl::GetItemText(nItem, nSubItem); }
    BOOL SetItemImage(int nItem, int nSubItem, int nImageIndex);
    int GetItemImage(int nItem, int nSubItem) const;
    CImageList* SetImageList(CImageList* pImageList);
    // Pixels of the mask colour, magenta by default, are the transparent ones. These overloads
    // hide the base SetImageList, so callers cannot pass an image list type such as LVSIL_SMALL.
    CImageList* SetImageList(UINT nBitmapID, COLORREF crMask = RGB(255, 0, 255));
    CImageList* GetImageList() const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL GetItem(LVITEMA* pItem) const;
    BOOL SetItem(const LVITEMA* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);

    // Colours; an item or sub-item of -1 applies to every item or column.
    void SetItemTextColor(int nItem = -1, int nSubItem = -1, COLORREF color = kDefaultColor,
                          BOOL bRedraw = TRUE);
    COLORREF GetItemTextColor(int nItem, int nSubItem) const;
    // Called with no arguments, this addresses every cell with kDefaultColor.
    void SetItemBkColor(int nItem = -1, int nSubItem = -1, COLORREF color = kDefaultColor,
                        BOOL bRedraw = TRUE);
    COLORREF GetItemBkColor(int nItem, int nSubItem) const;

    // States and check boxes.
    DWORD GetItemStates(int nItem) const;
    BOOL ExamItemStates(int nItem, DWORD dwStates) const;
    BOOL SetItemStates(int nItem, DWORD dwNewStates);
    int SetAllItemStates(DWORD dwOldStates, DWORD dwNewStates);
    int GetItemCount(DWORD dwStates = kStateAll) const;
    int GetFirstItem(DWORD dwStates = kStateAll, int nStartAfter = -1) const;
    int GetLastItem(DWORD dwStates = kStateAll, int nStartBefore = -1) const;
    void InvertItems(int nType);
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE);
    // The style is a plain int, so the compiler does not hold callers to the ECheckboxStyle
    // values.
    void SetCheckboxeStyle(int nStyle = kCheckboxNormal);
    int GetCheckboxStyle() const { return mCheckboxStyle; }

    // Sorting.
    BOOL SetSortable(BOOL bSet);
    BOOL IsSortable() const;
    BOOL SortItems(int nColumn = -1, BOOL bAscending = TRUE);
    void SetSortSeparator(LPCSTR lpSortSeparator = nullptr);
    // Returns the member pointer itself, not a copy, so it is good only as long as the control
    // keeps that buffer.
    LPCSTR GetSortSeparator() const { return mSortSeparator; }
    int GetSortedColumn() const { return mSortColumn; }
    BOOL IsSortAscending() const { return mSortAscending; }

    // Moving rows.
    int MoveTo(int nItem, int nNewPosition);
    int MoveUp(int nItem, int nCount = 1);
    int MoveDown(int nItem, int nCount = 1);
    int MoveToTop(int nItem);
    int MoveToBottom(int nItem);
    BOOL SwapItems(int nItem1, int nItem2);

    // Editing.
    void SetEditable(BOOL bSet = TRUE);
    BOOL IsEditable() const { return mEditable; }
    BOOL StartEdit(int nItem, int nSubItem);
    BOOL EndEdit(BOOL bCommit = TRUE);
    CEdit* GetEditControl() { return mEditWnd; }

    // The comparison of two cell texts that sorting uses: numbers (base 16,
    // then decimal with an optional "%"), then dates, then text.
    static int CompareItemTexts(LPCSTR a, LPCSTR b);

protected:
    // Both structs are incomplete here, so the declarations below can use them only by pointer or
    // reference.
    struct SItemRecord;
    struct SRow;

    afx_msg void OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    // WM_CREATE is not seen by a control subclassed from a dialog template, since its window
    // already exists by then.
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    bool IsValidItem(int nItem) const { return nItem >= 0 && nItem < CListCtrl::GetItemCount(); }
    bool IsValidColumn(int nColumn) const { return nColumn >= 0 && nColumn < GetColumnCount(); }
    // Const on this function does not protect the record: the pointer it returns is writable.
    SItemRecord* GetRecord(int nItem) const;
    SItemRecord* NewRecord() const;
    void FreeItemMemory(int nItem);
    void UpdateColumn(int nColumn, bool bInsert);
    BOOL SetItemStatesNoVerify(int nItem, DWORD dwNewStates);
    void EnsureSingleCheck(int nItem);
    void MouseClkMonitor(UINT nMsg, UINT nFlags, CPoint point, BOOL bTriggerEdit);
    bool ItemCheckMonitor(int nIndex, BOOL bBefore, BOOL bAfter, UINT nMsg);
    bool IsEditVisible() const;
    DWORD GetHeaderTextFormat(int nColumn) const;
    void UnsetSortedColumn();
    // bText chooses between text and background colour, so one routine can serve both public
    // setters.
    void SetCellColor(int nItem, int nSubItem, COLORREF color, bool bText, BOOL bRedraw);
    COLORREF GetCellColor(int nItem, int nSubItem, bool bText) const;
    int FindSeparator(int nStartAfter, int nColumn) const;
    void PartialSort(int nStart, int nEnd);
    void QuickSortRecursive(int* pArray, int nLow, int nHigh);
    int CompareItems(int nItem1, int nItem2) const;
    void ReadRow(int nItem, SRow& row) const;
    void WriteRow(int nItem, const SRow& row);

    CEdit* mEditWnd;
    char* mSortSeparator;
    BOOL mEditable;
    // The edited cell is held as two indices, so they must stay in step with any change that
    // shifts rows or columns during an edit.
    int mEditItem;
    int mEditSubItem;
    int mCheckboxStyle;
    DWORD mEditAlignment;
    CImageList mImageList;
    CImageList mHeaderImageList;
    int mSortColumn;
    BOOL mSortAscending;

private:
    // A memberwise copy would leave two controls holding the same raw edit and separator pointers.
    CReportCtrl(const CReportCtrl&) = delete;
    CReportCtrl& operator=(const CReportCtrl&) = delete;
};
