/*
 * Declares a persisted pair of 16-bit sizes whose setters a subclass can tune through virtual
 * hooks.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// The picture size of a stream.
class CImageInfo2 : public CPersistObject {
public:
    enum : LONG {
        kImageInfoType = 'iinf',
        // Change codes, one for each side, which the setters hand to UDataCommon::Change; they
        // must differ from each other and from the type code.
        kImageInfoWidthChanged = 'iing',
        kImageInfoHeightChanged = 'iinh'
    };
    static constexpr const char* kImageInfoWidthTag = "width";
    static constexpr const char* kImageInfoHeightTag = "height";

    CImageInfo2();
    CImageInfo2(const CImageInfo2& other);
    CImageInfo2& operator=(const CImageInfo2& other);
    ~CImageInfo2() override;

    LONG GetObjectType() const override { return kImageInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // An override may correct the value: one that caps it at 1920 would make SetWidth(4000) pass
    // 1920 on.
    virtual unsigned short ValidateWidth(unsigned short width) { return width; }
    virtual void SideEffectWidthChanged() {}
    virtual unsigned short ValidateHeight(unsigned short height) { return height; }
    virtual void SideEffectHeightChanged() {}

    // A wider argument is cut to 16 bits before ValidateWidth sees it: 65537 arrives as 1.
    bool SetWidth(unsigned short width);
    bool SetHeight(unsigned short height);
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mWidth;
    unsigned short mHeight;
};
