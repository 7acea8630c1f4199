/*
 * Declares the storable output format and the hooks through which derived classes adapt it. A new
 * type given to SetSplitterType goes through ValidateSplitterType first, and the result is what
 * gets stored.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"
#include "contracts/ESplitterType.h"

#include <afx.h>

// The output format a conversion writes.
class COutputType2 : public CPersistObject {
public:
    // The object type and the change id share the value 'out2', so the number alone does not tell
    // which of them is meant.
    enum : LONG { kOutputTypeType = 'out2', kOutputTypeSplitterTypeChanged = 'out2' };
    static constexpr const char* kOutputTypeSplitterTypeTag = "type";

    COutputType2();
    COutputType2(const COutputType2& other);
    COutputType2& operator=(const COutputType2& other);
    ~COutputType2() override;

    LONG GetObjectType() const override { return kOutputTypeType; }
    bool IsInstanceOf(LONG type) const override;
    // "type" gives the display names of the output formats.
    bool GetEnumText(const char* property, CEnumMap& map) override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // An override may return a different type to replace the requested one; this version accepts
    // every value, including ones without a display name.
    virtual ESplitterType ValidateSplitterType(ESplitterType type) { return type; }
    virtual void SideEffectSplitterTypeChanged() {}
    // Whether the output's file name takes the variable-bit-rate extension.
    virtual bool UseVbrExtension() { return false; }

    bool SetSplitterType(ESplitterType type);
    ESplitterType GetSplitterType() const { return mSplitterType; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    ESplitterType mSplitterType;
};
