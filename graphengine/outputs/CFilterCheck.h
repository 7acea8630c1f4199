/*
 * Pairs one filter class id with a flag for whether that filter could be created, as a list item
 * that CFilterTracker fills in and looks up by id. The two values are private and are changed
 * through setters. The Validate and SideEffect virtuals are hooks for a subclass; their defaults
 * hand the value back and do nothing.
 */
#pragma once

#include <windows.h>

#include "basicutils/framework/CMetaClass.h"
#include "basicutils/framework/CPersistObject.h"

// Whether the filter of one class id could be created in this process.
class CFilterCheck : public CPersistObject {
public:
    enum : LONG {
        kFilterCheckType = 'fick',
        kFilterCheckIdChanged = 'ficl',
        kFilterCheckInstalledChanged = 'ficm'
    };
    static constexpr const char* kFilterCheckIdTag = "id";
    static constexpr const char* kFilterCheckInstalledTag = "installed";

    CFilterCheck();
    CFilterCheck(const CFilterCheck& other);
    CFilterCheck& operator=(const CFilterCheck& other);
    ~CFilterCheck() override;

    LONG GetObjectType() const override { return kFilterCheckType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual GUID ValidateId(const GUID& id) { return id; }
    virtual void SideEffectIdChanged() {}
    virtual bool ValidateInstalled(bool installed) { return installed; }
    virtual void SideEffectInstalledChanged() {}

    bool SetId(const GUID& id);
    // The reference points into this object, so it must not outlive it.
    const GUID& GetId() const { return mId; }
    bool SetInstalled(bool installed);
    bool GetInstalled() const { return mInstalled; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // CFilterTracker::Find compares by this; nothing here stops two items from having the same id.
    GUID mId;
    bool mInstalled;
};
