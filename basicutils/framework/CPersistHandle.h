/*
 * Declares a persisted object that holds one block of bytes, which callers replace as a whole or
 * change through a reference.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// A persisted byte block.
class CPersistHandle : public CPersistObject {
public:
    // Lists and SaveComplete write this code to choose the class on loading, so changing it breaks
    // stored data.
    enum : LONG { kPersistHandleType = 'pshd' };
    static constexpr const char* kPersistHandleDataTag = "data";

    CPersistHandle();
    CPersistHandle(const CPersistHandle& other);
    CPersistHandle& operator=(const CPersistHandle& other);
    ~CPersistHandle() override;

    LONG GetObjectType() const override { return kPersistHandleType; }
    bool IsInstanceOf(LONG type) const override;
    // Load calls this before reading, so old bytes do not outlive a load.
    void Clean() override { mData.Clean(); }
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CHandle& GetData() { return mData; }
    const CHandle& GetData() const { return mData; }
    // Neither SetData notifies listeners of the change.
    void SetData(const CHandle& data) { mData = data; }
    void SetData(const void* bytes, DWORD len);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CHandle mData;
};
