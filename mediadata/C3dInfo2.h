/*
 * Declares the settings object for anaglyph pictures together with its two enumerations. Values
 * enter through the setters, which call the virtual Validate and SideEffect methods, so a derived
 * class can restrict a value or react to a change without replacing the setter.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// SaveSelf writes the values of both enumerations as numbers, so changing them would alter the
// meaning of stored settings.
enum EAnaglyphColor : LONG { kAnaglyphColor = 0, kAnaglyphGreyScale = 1 };
enum EAnaglyphFilter : LONG { kAnaglyphCyan = 0, kAnaglyphBlue = 1, kAnaglyphGreen = 2 };

// How a stereo pair is mixed into one anaglyph picture. A colour anaglyph
// always pairs red with cyan; only grey ones choose their filter.
class C3dInfo2 : public CPersistObject {
public:
    enum : LONG { k3dInfoType = '3di ', k3dInfoColorChanged = '3di!', k3dInfoFilterChanged = '3di"' };
    // The tags name the stored values and are also the property names that GetEnumText recognises.
    static constexpr const char* k3dInfoColorTag = "color";
    static constexpr const char* k3dInfoFilterTag = "anaglyph";

    C3dInfo2();
    C3dInfo2(const C3dInfo2& other);
    C3dInfo2& operator=(const C3dInfo2& other);
    ~C3dInfo2() override;

    LONG GetObjectType() const override { return k3dInfoType; }
    bool IsInstanceOf(LONG type) const override;
    bool GetEnumText(const char* property, CEnumMap& map) override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual EAnaglyphColor ValidateAnaglyphColor(EAnaglyphColor color) { return color; }
    // A new colour starts again from cyan.
    virtual void SideEffectAnaglyphColorChanged();
    // Depends on the current colour, so the colour has to be set before the filter.
    virtual EAnaglyphFilter ValidateAnaglyphFilter(EAnaglyphFilter filter);
    virtual void SideEffectAnaglyphFilterChanged() {}

    bool SetAnaglyphColor(EAnaglyphColor color);
    bool SetAnaglyphFilter(EAnaglyphFilter filter);
    EAnaglyphColor GetAnaglyphColor() const { return mColor; }
    EAnaglyphFilter GetAnaglyphFilter() const { return mFilter; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    EAnaglyphColor mColor;
    EAnaglyphFilter mFilter;
};
