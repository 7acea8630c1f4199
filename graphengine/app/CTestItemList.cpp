/*
 * Keeps a sorted list of device descriptors that it does not own. Add puts each descriptor in its
 * place by display name, and copying duplicates the links, so both lists then point to the same
 * descriptors, which must outlive them.
 */
#include "graphengine/app/CTestItemList.h"

#include "graphengine/codecs/CDxDeviceInfo.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstring>

CTestItemList::CTestItemList() : mItems(false) {}

CTestItemList::CTestItemList(const CTestItemList& other) : CPersistObject(other), mItems(other.mItems) {}

CTestItemList& CTestItemList::operator=(const CTestItemList& other) {
    CPersistObject::operator=(other);
    // Clearing first would empty the source of a self-assignment, so that case skips the copy.
    // Otherwise the items arrive already sorted, and equal names keep their order because Add
    // places a later one behind.
    if (this != &other) {
        Clear();
        for (int i = 0; i < other.GetItemCount(); ++i)
            Add(other.GetItem(i));
    }
    return *this;
}

CTestItemList::~CTestItemList() { Clear(); }

bool CTestItemList::IsInstanceOf(LONG type) const {
    return type == kTestItemListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CTestItemList::Clone() const { return new CTestItemList(*this); }

void CTestItemList::Add(CDxDeviceInfo* item) {
    if (item)
        UCodecListUtils::AddSorted(mItems, item, [](const CDxDeviceInfo& a, const CDxDeviceInfo& b) {
            return std::strcmp(a.GetDisplayName(), b.GetDisplayName()) < 0;
        });
}

void CTestItemList::Remove(CDxDeviceInfo* item) {
    if (item)
        mItems.Remove(item);
}

void CTestItemList::Clear() {
    // Borrowed items: only the links go.
    for (int i = mItems.GetItemCount() - 1; i >= 0; --i)
        mItems.Remove(mItems.GetAt(i));
}

CDxDeviceInfo* CTestItemList::GetItem(int index) const {
    return static_cast<CDxDeviceInfo*>(mItems.GetAt(index));
}
