/*
 * Fills a list or tree control from the calls made while an object is saved: EnterObject, then
 * SaveString for its values, then LeaveObject. The list storage funnels all of it through AddRow
 * and keeps only a running row, while the tree storage keeps the current item as its place in the
 * nesting.
 */
#include "mfcutils/persist/CControlPersistStorages.h"

#include "basicutils/framework/CPersistObject.h"

#include <cstring>

CListControlPersistStorage::CListControlPersistStorage(const char*, CListCtrl& list)
    : mList(list), mRow(0), mColumns(false) {}

void CListControlPersistStorage::AddRow(const char* key, const char* text) {
    // The columns are made with the first row, so a storage that receives nothing leaves the
    // control untouched.
    if (!mColumns) {
        mList.InsertColumn(0, kPropertyColumn, LVCFMT_LEFT, kPropertyWidth);
        mList.InsertColumn(1, kValueColumn, LVCFMT_LEFT, kValueWidth);
        mColumns = true;
    }
    // The text goes to the row the control answers, and mRow advances only after a successful
    // insert.
    int row = mList.InsertItem(mRow, key);
    if (row < 0)
        return;
    ++mRow;
    if (text)
        mList.SetItemText(row, 1, text);
}

void CListControlPersistStorage::EnterObject(const char* key) { AddRow(key, nullptr); }

void CListControlPersistStorage::LeaveObject() {}

void CListControlPersistStorage::SaveString(const char* key, const char* text) {
    if (std::strcmp(key, CPersistObject::kPersistObjectIdTag) == 0 ||
        std::strcmp(key, CPersistObject::kPersistObjectVersionTag) == 0)
        return;
    AddRow(key, text);
}

CTreeControlPersistStorage::CTreeControlPersistStorage(const char*, CTreeCtrl& tree)
    : mTree(tree), mCurrent(nullptr) {}

void CTreeControlPersistStorage::EnterObject(const char* key) {
    HTREEITEM item = mTree.InsertItem(key, mCurrent ? mCurrent : TVI_ROOT, TVI_LAST);
    if (item)
        mCurrent = item;
}

void CTreeControlPersistStorage::LeaveObject() {
    // A top-level item has no parent, so mCurrent becomes null and the next item goes to the root
    // again.
    if (mCurrent)
        mCurrent = mTree.GetParentItem(mCurrent);
}

void CTreeControlPersistStorage::SaveString(const char* key, const char* text) {
    CString line;
    line.Format("%s: %s", key, text);
    mTree.InsertItem(line, mCurrent ? mCurrent : TVI_ROOT, TVI_LAST);
}
