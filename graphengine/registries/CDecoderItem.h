#pragma once

#include "datacommon/CNamedObject.h"

class CIniProfile;

// One decoder of a preference list: its display name, its class id and
// whether it is a DMO, created through the DMO wrapper.
class CDecoderItem : public CNamedObject {
public:
    enum : LONG {
        kDecoderItemType = 'decd',
        kDecoderItemIdChanged = 'dece',
        kDecoderItemIsDmoChanged = 'decf'
    };
    static constexpr const char* kDecoderItemIdTag = "id";
    static constexpr const char* kDecoderItemIsDmoTag = "dmo";
    // The values of an item's section of the ini file.
    static constexpr const char* kIniNameKey = "Name";
    static constexpr const char* kIniIdKey = "Id";
    static constexpr const char* kIniDmoKey = "Dmo";

    CDecoderItem();
    CDecoderItem(const CDecoderItem& other);
    CDecoderItem& operator=(const CDecoderItem& other);
    ~CDecoderItem() override;

    LONG GetObjectType() const override { return kDecoderItemType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    const char* ValidateSelf() override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual GUID ValidateId(const GUID& id) { return id; }
    virtual void SideEffectIdChanged() {}
    virtual bool ValidateIsDmo(bool isDmo) { return isDmo; }
    virtual void SideEffectIsDmoChanged() {}

    bool SetId(const GUID& id);
    const GUID& GetId() const { return mId; }
    bool SetIsDmo(bool isDmo);
    bool GetIsDmo() const { return mIsDmo; }

    // The section of the item at index ("%d") of the profile's ini file.
    void LoadIni(CIniProfile& profile, int index);
    void SaveIni(CIniProfile& profile, int index);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    GUID mId;
    bool mIsDmo;
};
