#pragma once

#include "basicutils/framework/CPersistList.h"

class CDxDeviceInfo;

// The descriptors a tester works on, borrowed from the global lists and kept
// sorted by display name (byte-wise; an equal name goes after those listed).
class CTestItemList : public CPersistObject {
public:
    enum : LONG { kTestItemListType = 'tstl' };

    CTestItemList();
    CTestItemList(const CTestItemList& other);
    CTestItemList& operator=(const CTestItemList& other);
    ~CTestItemList() override;

    LONG GetObjectType() const override { return kTestItemListType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    void Add(CDxDeviceInfo* item);
    void Remove(CDxDeviceInfo* item);
    void Clear();
    int GetItemCount() const { return mItems.GetItemCount(); }
    CDxDeviceInfo* GetItem(int index) const;
    CPersistList& GetList() { return mItems; }

private:
    CPersistList mItems;
};
