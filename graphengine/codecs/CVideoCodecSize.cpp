/*
 * Holds one width and height pair as a persistent object. A new size is 0x0 until its setters or
 * LoadSelf fill it. The setters offer the value to a Validate hook and leave storing it to
 * UDataCommon::Change, whereas loading writes the members directly.
 */
#include "graphengine/codecs/CVideoCodecSize.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CVideoCodecSize::sMetaClass;
// The initialiser runs Initialize at program start and needs sMetaClass, which is therefore
// defined above it.
bool CVideoCodecSize::sInitialized = CVideoCodecSize::Initialize();

bool CVideoCodecSize::Initialize() {
    return InitializeMetaClass<CVideoCodecSize>(sMetaClass, kVideoCodecSizeType);
}

CVideoCodecSize::CVideoCodecSize() : mWidth(0), mHeight(0) {}

CVideoCodecSize::CVideoCodecSize(const CVideoCodecSize& other)
    : CPersistObject(other), mWidth(other.mWidth), mHeight(other.mHeight) {}

CVideoCodecSize& CVideoCodecSize::operator=(const CVideoCodecSize& other) {
    CPersistObject::operator=(other);
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    return *this;
}

CVideoCodecSize::~CVideoCodecSize() {}

bool CVideoCodecSize::IsInstanceOf(LONG type) const {
    return type == kVideoCodecSizeType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CVideoCodecSize::Clone() const { return ClonePersistObject(*this); }

// ValidateWidth runs first, so an override can replace the requested width before Change sees it;
// the return value is the one Change gives.
bool CVideoCodecSize::SetWidth(unsigned short width) {
    return UDataCommon::Change(*this, mWidth, ValidateWidth(width), kVideoCodecSizeWidthChanged,
                               &CVideoCodecSize::SideEffectWidthChanged);
}

bool CVideoCodecSize::SetHeight(unsigned short height) {
    return UDataCommon::Change(*this, mHeight, ValidateHeight(height), kVideoCodecSizeHeightChanged,
                               &CVideoCodecSize::SideEffectHeightChanged);
}

void CVideoCodecSize::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kVideoCodecSizeWidthTag, mWidth);
    storage.Save(kVideoCodecSizeHeightTag, mHeight);
}

// The tags must match those in SaveSelf, or stored sizes would no longer be read back.
void CVideoCodecSize::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kVideoCodecSizeWidthTag, mWidth);
    storage.Load(kVideoCodecSizeHeightTag, mHeight);
}
