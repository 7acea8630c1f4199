#pragma once

#include "mfcutils/persist/CDisplayPersistStorage.h"

#include <afxcmn.h>

// Shows an object's values as rows of a list-view control: "Property" and
// "Value"; every object is a row with its key, and the object id and version
// are left out. Rows are never indented.
class CListControlPersistStorage : public CDisplayPersistStorage {
public:
    static constexpr const char* kPropertyColumn = "Property";
    static constexpr const char* kValueColumn = "Value";
    enum : int { kPropertyWidth = 80, kValueWidth = 160 };

    // name is not used.
    CListControlPersistStorage(const char* name, CListCtrl& list);

    void EnterObject(const char* key) override;
    void LeaveObject() override;
    void SaveString(const char* key, const char* text) override;

private:
    void AddRow(const char* key, const char* text);

    CListCtrl& mList;
    int mRow;
    bool mColumns;
};

// Shows an object as a tree: every object an item with its key, every value
// an item "key: value" below it, the object id and version included.
class CTreeControlPersistStorage : public CDisplayPersistStorage {
public:
    // name is not used.
    CTreeControlPersistStorage(const char* name, CTreeCtrl& tree);

    void EnterObject(const char* key) override;
    void LeaveObject() override;
    void SaveString(const char* key, const char* text) override;

private:
    CTreeCtrl& mTree;
    HTREEITEM mCurrent;
};
