#pragma once

#include "basicutils/framework/CHandle.h"

// Orders two elements (or an element and a key); negative, zero or positive.
typedef int (*TPointerCompare)(void* a, void* b);
typedef int (*TValueCompare)(LONG a, LONG b);

// A flat array of untyped pointers that it does not own; kept sorted when it
// has a compare function.
class CPointerList {
public:
    CPointerList();
    CPointerList(const CPointerList& other) = default;
    CPointerList& operator=(const CPointerList& other) = default;
    virtual ~CPointerList();

    void SetCompareFunction(TPointerCompare f) { mCompare = f; }
    void SetSearchFunction(TPointerCompare f) { mSearch = f; }

    int Add(void* p);
    int Add(void* p, int index);
    int GetInsertIndex(void* p) const;
    void Remove(void* p);
    void RemoveAt(int index);
    void* GetAt(int index) const;
    int GetIndex(void* p) const;
    void* Find(void* key) const;
    void* GetNext(void* p) const;
    void* GetPrevious(void* p) const;
    int GetItemCount() const { return static_cast<int>(mItems.GetSize() / sizeof(void*)); }
    void RemoveAll() { mItems.Clean(); }

private:
    void** Items() const { return reinterpret_cast<void**>(mItems.GetBuffer()); }

    TPointerCompare mCompare;
    TPointerCompare mSearch;
    CHandle mItems;
};

// A flat array of signed 32-bit values.
class CValueList {
public:
    CValueList();
    CValueList(const CValueList& other) = default;
    CValueList& operator=(const CValueList& other) = default;
    virtual ~CValueList();

    void SetCompareFunction(TValueCompare f) { mCompare = f; }

    int Add(LONG v);
    int Add(LONG v, int index);
    void Remove(LONG v);
    void RemoveAt(int index);
    LONG GetAt(int index) const;
    int GetIndex(LONG v) const;
    LONG GetNext(LONG v) const;
    LONG GetPrevious(LONG v) const;
    int GetItemCount() const { return static_cast<int>(mItems.GetSize() / sizeof(LONG)); }
    void RemoveAll() { mItems.Clean(); }

private:
    LONG* Items() const { return reinterpret_cast<LONG*>(mItems.GetBuffer()); }

    TValueCompare mCompare;
    CHandle mItems;
};
