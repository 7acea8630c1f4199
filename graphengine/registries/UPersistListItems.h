#pragma once

#include "basicutils/framework/CPersistList.h"

// A loaded file may hold any registered class in a list: an item of another
// kind is never taken for one of the expected class.
template <class T> T* PersistListItem(const CPersistList& list, int index, LONG type) {
    CPersistObject* item = list.GetAt(index);
    return item && item->IsInstanceOf(type) ? static_cast<T*>(item) : nullptr;
}

// Takes every item out of the list and deletes it, last to first.
inline void DeletePersistListItems(CPersistList& list) {
    for (int i = list.GetItemCount() - 1; i >= 0; --i) {
        CPersistObject* item = list.GetAt(i);
        list.Remove(item);
        delete item;
    }
}
