/*
 * Implements the persistent anaglyph settings, a colour mode and a filter that depends on it. Both
 * setters validate the value and pass it to UDataCommon::Change with a change code and a side
 * effect; the side effect of the colour sets the filter back to cyan. Copying and loading write
 * the members directly instead.
 */
#include "mediadata/C3dInfo2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

#include <cstring>

CMetaClass C3dInfo2::sMetaClass;
// Has to stay below sMetaClass: statics of one source file are initialised in order of definition,
// and Initialize fills that object.
bool C3dInfo2::sInitialized = C3dInfo2::Initialize();

bool C3dInfo2::Initialize() { return InitializeMetaClass<C3dInfo2>(sMetaClass, k3dInfoType); }

C3dInfo2::C3dInfo2() : mColor(kAnaglyphColor), mFilter(kAnaglyphCyan) {}

C3dInfo2::C3dInfo2(const C3dInfo2& other)
    : CPersistObject(other), mColor(other.mColor), mFilter(other.mFilter) {}

C3dInfo2& C3dInfo2::operator=(const C3dInfo2& other) {
    CPersistObject::operator=(other);
    mColor = other.mColor;
    mFilter = other.mFilter;
    return *this;
}

C3dInfo2::~C3dInfo2() {}

bool C3dInfo2::IsInstanceOf(LONG type) const {
    return type == k3dInfoType || CPersistObject::IsInstanceOf(type);
}

// A null or unknown property goes on to the base class.
bool C3dInfo2::GetEnumText(const char* property, CEnumMap& map) {
    if (property && std::strcmp(property, k3dInfoColorTag) == 0) {
        map.Add(kAnaglyphColor, "Color");
        map.Add(kAnaglyphGreyScale, "Grey Scale");
        return true;
    }
    if (property && std::strcmp(property, k3dInfoFilterTag) == 0) {
        map.Add(kAnaglyphCyan, "Cyan");
        map.Add(kAnaglyphBlue, "Blue");
        map.Add(kAnaglyphGreen, "Green");
        return true;
    }
    return CPersistObject::GetEnumText(property, map);
}

CPersistObject* C3dInfo2::Clone() const { return ClonePersistObject(*this); }

void C3dInfo2::SideEffectAnaglyphColorChanged() { SetAnaglyphFilter(kAnaglyphCyan); }

// In colour mode any filter becomes cyan, so asking for blue gives cyan; in grey scale blue stays
// blue.
EAnaglyphFilter C3dInfo2::ValidateAnaglyphFilter(EAnaglyphFilter filter) {
    return mColor == kAnaglyphColor ? kAnaglyphCyan : filter;
}

bool C3dInfo2::SetAnaglyphColor(EAnaglyphColor color) {
    return UDataCommon::Change(*this, mColor, ValidateAnaglyphColor(color), k3dInfoColorChanged,
                               &C3dInfo2::SideEffectAnaglyphColorChanged);
}

bool C3dInfo2::SetAnaglyphFilter(EAnaglyphFilter filter) {
    return UDataCommon::Change(*this, mFilter, ValidateAnaglyphFilter(filter), k3dInfoFilterChanged,
                               &C3dInfo2::SideEffectAnaglyphFilterChanged);
}

void C3dInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(k3dInfoColorTag, static_cast<LONG>(mColor));
    storage.Save(k3dInfoFilterTag, static_cast<LONG>(mFilter));
}

void C3dInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Load works on LONG variables, which start with the current values. The results are stored
    // without the setters, so loading a colour does not reset the filter.
    LONG color = mColor;
    LONG filter = mFilter;
    storage.Load(k3dInfoColorTag, color);
    storage.Load(k3dInfoFilterTag, filter);
    mColor = static_cast<EAnaglyphColor>(color);
    mFilter = static_cast<EAnaglyphFilter>(filter);
}
