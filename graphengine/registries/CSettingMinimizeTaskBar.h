/*
 * Declares a persistent setting made of one bool, with its type code, its change code and its
 * storage tag. SetMinimize sends a new value through ValidateMinimize and names
 * SideEffectMinimizeChanged as the reaction, so a subclass can adjust either step.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// Whether the main window minimises to the task bar.
class CSettingMinimizeTaskBar : public CPersistObject {
public:
    enum : LONG { kMinimizeTaskBarType = 'mitb', kMinimizeTaskBarMinimizeChanged = 'mitc' };
    static constexpr const char* kMinimizeTaskBarMinimizeTag = "minimize";

    CSettingMinimizeTaskBar();
    CSettingMinimizeTaskBar(const CSettingMinimizeTaskBar& other);
    CSettingMinimizeTaskBar& operator=(const CSettingMinimizeTaskBar& other);
    ~CSettingMinimizeTaskBar() override;

    LONG GetObjectType() const override { return kMinimizeTaskBarType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Accepts the value as it is; an override's result, not the caller's argument, is what
    // SetMinimize passes on.
    virtual bool ValidateMinimize(bool minimize) { return minimize; }
    virtual void SideEffectMinimizeChanged() {}

    bool SetMinimize(bool minimize);
    bool GetMinimize() const { return mMinimize; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mMinimize;
};
