/*
 * Holds a width and a height that change through validated setters and are persisted as two plain
 * values. Each setter runs its Validate hook and passes the result to UDataCommon::Change with the
 * field, a change code and a side effect hook. Loading writes the fields directly.
 */
#include "mediadata/CImageInfo2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CImageInfo2::sMetaClass;
bool CImageInfo2::sInitialized = CImageInfo2::Initialize();

bool CImageInfo2::Initialize() { return InitializeMetaClass<CImageInfo2>(sMetaClass, kImageInfoType); }

CImageInfo2::CImageInfo2() : mWidth(0), mHeight(0) {}

CImageInfo2::CImageInfo2(const CImageInfo2& other)
    : CPersistObject(other), mWidth(other.mWidth), mHeight(other.mHeight) {}

CImageInfo2& CImageInfo2::operator=(const CImageInfo2& other) {
    CPersistObject::operator=(other);
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    return *this;
}

CImageInfo2::~CImageInfo2() {}

bool CImageInfo2::IsInstanceOf(LONG type) const {
    return type == kImageInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CImageInfo2::Clone() const { return ClonePersistObject(*this); }

bool CImageInfo2::SetWidth(unsigned short width) {
    // ValidateWidth runs before Change, so an override's answer, not the caller's value, is passed
    // on; the plain hook turns 640 into 640.
    return UDataCommon::Change(*this, mWidth, ValidateWidth(width), kImageInfoWidthChanged,
                               &CImageInfo2::SideEffectWidthChanged);
}

bool CImageInfo2::SetHeight(unsigned short height) {
    return UDataCommon::Change(*this, mHeight, ValidateHeight(height), kImageInfoHeightChanged,
                               &CImageInfo2::SideEffectHeightChanged);
}

void CImageInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kImageInfoWidthTag, mWidth);
    storage.Save(kImageInfoHeightTag, mHeight);
}

void CImageInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Bypasses SetWidth, so a stored width isn't put to ValidateWidth.
    storage.Load(kImageInfoWidthTag, mWidth);
    storage.Load(kImageInfoHeightTag, mHeight);
}
