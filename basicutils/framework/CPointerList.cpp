/*
 * Implements two flat arrays over a CHandle, one of pointers and one of LONG values, which share
 * InsertElement and RemoveElement. A pointer list with a compare function is searched by halving,
 * so its elements must already stand in that function's order: setting the function does not sort
 * what is there, and Add with an index does not check the order. The value list uses its compare
 * function only to place new values and searches from the front.
 */
#include "basicutils/framework/CPointerList.h"

#include <cstring>

namespace {

// Inserts one element of the given size at index, or appends when the index
// is negative or past the end; gives the index used.
int InsertElement(CHandle& items, const void* element, DWORD size, int index) {
    int count = static_cast<int>(items.GetSize() / size);
    if (index < 0 || index > count)
        index = count;
    items.Insert(element, size, static_cast<DWORD>(index) * size);
    return index;
}

// An index out of range is ignored, so Remove of an absent element, for which GetIndex gives -1,
// does nothing. Removing index 1 of five 4-byte elements moves 3 * 4 = 12 bytes down and cuts the
// size from 20 to 16.
void RemoveElement(CHandle& items, DWORD size, int index) {
    int count = static_cast<int>(items.GetSize() / size);
    if (index < 0 || index >= count)
        return;
    BYTE* at = items.GetPtr(static_cast<DWORD>(index) * size);
    std::memmove(at, at + size, static_cast<DWORD>(count - index - 1) * size);
    items.SetSize(items.GetSize() - size);
}

} // namespace

CPointerList::CPointerList() : mCompare(nullptr), mSearch(nullptr) {}

CPointerList::~CPointerList() {}

int CPointerList::Add(void* p) {
    int index = mCompare ? GetInsertIndex(p) : GetItemCount();
    return InsertElement(mItems, &p, sizeof(void*), index);
}

int CPointerList::Add(void* p, int index) { return InsertElement(mItems, &p, sizeof(void*), index); }

// Gives the index of an equal element if the halving meets one, so the new element lands before
// it; otherwise lo ends at the first greater element. For 25 among 10, 20, 30, lo goes to 2, hi
// drops to 1 and 2 is returned.
int CPointerList::GetInsertIndex(void* p) const {
    int count = GetItemCount();
    if (!mCompare)
        return count;
    void** items = Items();
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = mCompare(p, items[mid]);
        if (c == 0)
            return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo;
}

void CPointerList::Remove(void* p) { RemoveAt(GetIndex(p)); }

void CPointerList::RemoveAt(int index) { RemoveElement(mItems, sizeof(void*), index); }

void* CPointerList::GetAt(int index) const {
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return Items()[index];
}

// Looks for the pointer itself, not for an equal element. With a compare function, an element
// whose sort key changed after insertion can be missed.
int CPointerList::GetIndex(void* p) const {
    int count = GetItemCount();
    void** items = Items();
    if (!mCompare) {
        for (int i = 0; i < count; ++i)
            if (items[i] == p)
                return i;
        return -1;
    }
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (items[mid] == p)
            return mid;
        int c = mCompare(p, items[mid]);
        if (c < 0) {
            hi = mid - 1;
        } else if (c > 0) {
            lo = mid + 1;
        } else {
            // Equal elements sit side by side: look through the whole run.
            for (int i = mid - 1; i >= 0 && mCompare(p, items[i]) == 0; --i)
                if (items[i] == p)
                    return i;
            for (int i = mid + 1; i < count && mCompare(p, items[i]) == 0; ++i)
                if (items[i] == p)
                    return i;
            return -1;
        }
    }
    return -1;
}

void* CPointerList::Find(void* key) const {
    if (!mSearch)
        return nullptr;
    int count = GetItemCount();
    void** items = Items();
    if (!mCompare) {
        for (int i = 0; i < count; ++i)
            if (mSearch(items[i], key) == 0)
                return items[i];
        return nullptr;
    }
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        // The element is passed first, yet a negative result moves to the lower half: mSearch has
        // to be negative when the key sorts before the element.
        int c = mSearch(items[mid], key);
        if (c == 0)
            return items[mid];
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

void* CPointerList::GetNext(void* p) const {
    int index = GetIndex(p);
    return index < 0 ? nullptr : GetAt(index + 1);
}

void* CPointerList::GetPrevious(void* p) const {
    int index = GetIndex(p);
    return index <= 0 ? nullptr : GetAt(index - 1);
}

CValueList::CValueList() : mCompare(nullptr) {}

CValueList::~CValueList() {}

int CValueList::Add(LONG v) {
    int count = GetItemCount();
    int index = count;
    if (mCompare) {
        LONG* items = Items();
        for (int i = 0; i < count; ++i) {
            // Stops at the first greater value, so an equal one goes after those present: 3 added
            // to 1, 3, 5 gets index 2.
            if (mCompare(items[i], v) > 0) {
                index = i;
                break;
            }
        }
    }
    return InsertElement(mItems, &v, sizeof(LONG), index);
}

int CValueList::Add(LONG v, int index) { return InsertElement(mItems, &v, sizeof(LONG), index); }

void CValueList::Remove(LONG v) { RemoveAt(GetIndex(v)); }

void CValueList::RemoveAt(int index) { RemoveElement(mItems, sizeof(LONG), index); }

// A result of 0 means an index out of range or a stored 0; GetNext and GetPrevious pass on the
// same ambiguity.
LONG CValueList::GetAt(int index) const {
    if (index < 0 || index >= GetItemCount())
        return 0;
    return Items()[index];
}

int CValueList::GetIndex(LONG v) const {
    int count = GetItemCount();
    LONG* items = Items();
    for (int i = 0; i < count; ++i)
        if (items[i] == v)
            return i;
    return -1;
}

LONG CValueList::GetNext(LONG v) const {
    int index = GetIndex(v);
    return index < 0 ? 0 : GetAt(index + 1);
}

LONG CValueList::GetPrevious(LONG v) const {
    int index = GetIndex(v);
    return index <= 0 ? 0 : GetAt(index - 1);
}
