/*
 * A persistent object with one flag, read by GetMinimize and changed by SetMinimize. Derived
 * classes can step into a change through two virtual hooks, one before the value is handed on and
 * one given along as the side effect.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// How the application behaves: whether it minimizes.
class CAppControl : public CPersistObject {
public:
    // Stored files know this class by the code 'hotk'.
    enum : LONG { kAppControlType = 'hotk', kAppControlMinimizeChanged = 'hotl' };
    // Part of the stored format: with another tag, values saved earlier would no longer be found.
    static constexpr const char* kAppControlMinimizeTag = "minimize";

    CAppControl();
    CAppControl(const CAppControl& other);
    CAppControl& operator=(const CAppControl& other);
    ~CAppControl() override;

    LONG GetObjectType() const override { return kAppControlType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The result is what SetMinimize passes on, so an override can replace the requested value.
    virtual bool ValidateMinimize(bool minimize) { return minimize; }
    virtual void SideEffectMinimizeChanged() {}

    bool SetMinimize(bool minimize);
    bool GetMinimize() const { return mMinimize; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    // Its result initializes sInitialized, which makes it run during static initialization.
    static bool Initialize();

private:
    bool mMinimize;
};
