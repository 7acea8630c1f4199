#pragma once

#include "basicutils/framework/CPersistList.h"
#include "datacommon/CPropertyValue.h"

// An owning list of property values in insertion order.
class CPropertyList : public CPersistObject {
public:
    enum : LONG { kPropertyListType = 'plst' };
    static constexpr const char* kPropertyListValuesTag = "Values";

    CPropertyList();
    // Copies hold clones of the values.
    CPropertyList(const CPropertyList& other);
    CPropertyList& operator=(const CPropertyList& other);
    ~CPropertyList() override;

    LONG GetObjectType() const override { return kPropertyListType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The list takes the value.
    void AddValue(CPropertyValue* value);
    // The value goes back to the caller.
    void RemoveValue(CPropertyValue* value);
    int GetValueCount() const { return mValues.GetItemCount(); }
    CPropertyValue* GetValue(int index) const;
    int GetValueIndex(CPropertyValue* value) const { return mValues.GetIndex(value); }
    CPersistList& GetValues() { return mValues; }
    // A new value with that name and value, appended.
    void AddProperty(const char* name, const char* value);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mValues;
};
