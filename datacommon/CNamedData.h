/*
 * Declares a named object that owns a block of bytes through a CPersistHandle member. The name is
 * changed through the inherited setter, the block through the handle itself.
 */
#pragma once

#include "basicutils/framework/CPersistHandle.h"
#include "datacommon/CNamedObject.h"

// A named byte block.
class CNamedData : public CNamedObject {
public:
    enum : LONG { kNamedDataType = 'namd' };
    static constexpr const char* kNamedDataDataTag = "data";

    CNamedData();
    // Copies hold their own bytes.
    CNamedData(const CNamedData& other);
    CNamedData& operator=(const CNamedData& other);
    ~CNamedData() override;

    LONG GetObjectType() const override { return kNamedDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Returns the member itself, not a copy. Changes made through it pass no validator or change
    // message of this class, and the reference is valid only as long as the object lives.
    CPersistHandle& GetData() { return mData; }
    const CPersistHandle& GetData() const { return mData; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistHandle mData;
};
