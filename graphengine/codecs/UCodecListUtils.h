#pragma once

#include "basicutils/framework/CPersistList.h"

#include <cstring>

// What the descriptor classes share: sorted insertion that keeps equal items
// in arrival order, and the fixed text fields of the device descriptors.
class UCodecListUtils {
public:
    // Inserts item after every listed item that does not sort after it, so an
    // item equal to listed ones goes behind them. The list's own compare
    // function is not used: one that never answers "equal" would make its
    // binary-search lookups miss items of a run of equal keys.
    template <class T, class Less> static void AddSorted(CPersistList& list, T* item, Less less) {
        int lo = 0, hi = list.GetItemCount();
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (less(*item, *static_cast<T*>(list.GetAt(mid))))
                hi = mid;
            else
                lo = mid + 1;
        }
        list.AddAt(item, lo);
    }

    // Copies text into a field of size bytes, cut to size - 1 bytes; a null
    // text is empty. True when the field changed.
    static bool SetField(char* field, size_t size, const char* text) {
        char value[512];
        size_t n = text ? std::strlen(text) : 0;
        if (n > size - 1)
            n = size - 1;
        if (n > sizeof value - 1)
            n = sizeof value - 1;
        if (n)
            std::memcpy(value, text, n);
        value[n] = 0;
        if (std::strcmp(field, value) == 0)
            return false;
        std::memcpy(field, value, n + 1);
        return true;
    }

    // The item at index when it is of type, else null: a loaded list may hold
    // anything its file held.
    template <class T> static T* ItemAt(const CPersistList& list, int index, LONG type) {
        CPersistObject* item = list.GetAt(index);
        return item && item->IsInstanceOf(type) ? static_cast<T*>(item) : nullptr;
    }
};
