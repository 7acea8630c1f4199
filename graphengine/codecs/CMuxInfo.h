/*
 * Declares a small persistent record that links an ESplitterType to a yes or no answer. Subclasses
 * can adjust a value in the Validate hooks before it is set and supply their own reaction in the
 * SideEffect hooks.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"
#include "contracts/ESplitterType.h"

// Whether a codec can be written into one output format.
class CMuxInfo : public CPersistObject {
public:
    enum : LONG {
        kMuxInfoType = 'muxi',
        // Has the same value as kMuxInfoType. One is a change code and the other a type code, so
        // the place where the number is passed tells which is meant.
        kMuxInfoSplitterTypeChanged = 'muxi',
        kMuxInfoSupportedChanged = 'muxj'
    };
    // Storage keys shared by SaveSelf and LoadSelf; a changed text no longer matches data saved
    // before.
    static constexpr const char* kMuxInfoFormatTag = "format";
    static constexpr const char* kMuxInfoSupportedTag = "supported";

    CMuxInfo();
    CMuxInfo(const CMuxInfo& other);
    CMuxInfo& operator=(const CMuxInfo& other);
    ~CMuxInfo() override;

    LONG GetObjectType() const override { return kMuxInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual ESplitterType ValidateSplitterType(ESplitterType type) { return type; }
    virtual void SideEffectSplitterTypeChanged() {}
    virtual bool ValidateSupported(bool supported) { return supported; }
    virtual void SideEffectSupportedChanged() {}

    bool SetSplitterType(ESplitterType type);
    ESplitterType GetSplitterType() const { return mSplitterType; }
    bool SetSupported(bool supported);
    bool GetSupported() const { return mSupported; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    ESplitterType mSplitterType;
    bool mSupported;
};
