/*
 * Registers the media list type at start-up and supplies its copying and type check, while the
 * list work itself comes from CFileList.
 */
#include "mediadata/CMediaList2.h"

CMetaClass CMediaList2::sMetaClass;
// Must stay below sMetaClass: statics in one source file are initialised in the order of their
// definitions.
bool CMediaList2::sInitialized = CMediaList2::Initialize();

bool CMediaList2::Initialize() { return InitializeMetaClass<CMediaList2>(sMetaClass, kMediaListType); }

CMediaList2::CMediaList2() {}

CMediaList2::CMediaList2(const CMediaList2& other) : CFileList(other) {}

CMediaList2& CMediaList2::operator=(const CMediaList2& other) {
    CFileList::operator=(other);
    return *this;
}

CMediaList2::~CMediaList2() {}

bool CMediaList2::IsInstanceOf(LONG type) const {
    return type == kMediaListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMediaList2::Clone() const { return ClonePersistObject(*this); }
