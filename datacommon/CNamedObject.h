/*
 * Declares the name handling that derived records inherit: one text field, its setter, and a
 * virtual validator and hook around it. A derived class can change what names it accepts by
 * overriding the validator alone.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// A persisted object with a name; the base of the system's named records.
class CNamedObject : public CPersistObject {
public:
    // The second value is the message code that SetName passes on, not an object type;
    // IsInstanceOf does not test for it.
    enum : LONG { kNamedObjectType = 'name', kNamedObjectNameChanged = 'namf' };
    static constexpr const char* kNamedObjectNameTag = "name";

    CNamedObject();
    CNamedObject(const CNamedObject& other);
    CNamedObject& operator=(const CNamedObject& other);
    ~CNamedObject() override;

    LONG GetObjectType() const override { return kNamedObjectType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual CString ValidateName(const char* name) { return name; }
    virtual void SideEffectNameChanged() {}

    bool SetName(const char* name);
    const CString& GetName() const { return mName; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mName;
};
