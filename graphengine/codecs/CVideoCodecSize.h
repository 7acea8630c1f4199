/*
 * Declares a persistent frame size whose two dimensions are changed through validated setters. A
 * derived class can adjust a value in the Validate hooks and react in the SideEffect hooks,
 * without replacing the setters.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// One frame size a video codec accepts.
class CVideoCodecSize : public CPersistObject {
public:
    enum : LONG {
        kVideoCodecSizeType = 'vcsz',
        kVideoCodecSizeWidthChanged = 'vcsz',
        // The character '{' follows 'z' in ASCII, so this id is the width id plus one. The width
        // id in turn equals the type id, so a bare value does not tell a type from a change.
        kVideoCodecSizeHeightChanged = 'vcs{'
    };
    // These names are part of the stored form: SaveSelf and LoadSelf share them.
    static constexpr const char* kVideoCodecSizeWidthTag = "width";
    static constexpr const char* kVideoCodecSizeHeightTag = "height";

    CVideoCodecSize();
    CVideoCodecSize(const CVideoCodecSize& other);
    CVideoCodecSize& operator=(const CVideoCodecSize& other);
    ~CVideoCodecSize() override;

    LONG GetObjectType() const override { return kVideoCodecSizeType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual unsigned short ValidateWidth(unsigned short width) { return width; }
    virtual void SideEffectWidthChanged() {}
    virtual unsigned short ValidateHeight(unsigned short height) { return height; }
    virtual void SideEffectHeightChanged() {}

    bool SetWidth(unsigned short width);
    unsigned short GetWidth() const { return mWidth; }
    bool SetHeight(unsigned short height);
    unsigned short GetHeight() const { return mHeight; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mWidth;
    unsigned short mHeight;
};
