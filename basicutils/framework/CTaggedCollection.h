#pragma once

#include "basicutils/framework/CPersistHandle.h"
#include "basicutils/framework/CPersistList.h"

// A byte block with a 32-bit tag.
class CTaggedHandle : public CPersistHandle {
public:
    enum : LONG { kTaggedHandleType = 'tghd', kTaggedHandleTagChanged = 'tghe' };
    static constexpr const char* kTaggedHandleTagTag = "tag";

    CTaggedHandle();
    CTaggedHandle(const CTaggedHandle& other);
    // Copies the data and the tag without notification.
    CTaggedHandle& operator=(const CTaggedHandle& other);
    ~CTaggedHandle() override;

    LONG GetObjectType() const override { return kTaggedHandleType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual DWORD ValidateTag(DWORD tag) { return tag; }
    virtual void SideEffectTagChanged() {}

    // False when the validated tag is the current one.
    bool SetTag(DWORD tag);
    DWORD GetTag() const { return mTag; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    DWORD mTag;
};

// An owning list of tagged byte blocks, looked up by tag.
class CTaggedCollection : public CPersistList {
public:
    enum : LONG { kTaggedCollectionType = 'tgcl' };

    CTaggedCollection();
    CTaggedCollection(const CTaggedCollection& other);
    CTaggedCollection& operator=(const CTaggedCollection& other);
    ~CTaggedCollection() override;

    LONG GetObjectType() const override { return kTaggedCollectionType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    // The first item with the tag, or null.
    CTaggedHandle* FindTag(DWORD tag) const;
    // The item with the tag, added when there is none, holding the len bytes.
    CTaggedHandle* AddTag(DWORD tag, const void* bytes, DWORD len);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
