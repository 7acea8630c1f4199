#pragma once

#include "datacommon/CPersistFile2.h"

// The path of the LAME encoder library; empty until the user sets one.
class CSettingLameDll : public CPersistFile2 {
public:
    enum : LONG { kSettingLameDllType = 'ldll' };

    CSettingLameDll();
    CSettingLameDll(const CSettingLameDll& other);
    CSettingLameDll& operator=(const CSettingLameDll& other);
    ~CSettingLameDll() override;

    LONG GetObjectType() const override { return kSettingLameDllType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
