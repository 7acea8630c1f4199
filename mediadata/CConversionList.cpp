/*
 * Gives the CFileList template the type code, copying and registration that make it a concrete
 * persisted list; item handling, saving and loading come from the template.
 */
#include "mediadata/CConversionList.h"

CMetaClass CConversionList::sMetaClass;
bool CConversionList::sInitialized = CConversionList::Initialize();

bool CConversionList::Initialize() {
    return InitializeMetaClass<CConversionList>(sMetaClass, kConversionListType);
}

CConversionList::CConversionList() {}

CConversionList::CConversionList(const CConversionList& other) : CFileList(other) {}

CConversionList& CConversionList::operator=(const CConversionList& other) {
    CFileList::operator=(other);
    return *this;
}

CConversionList::~CConversionList() {}

bool CConversionList::IsInstanceOf(LONG type) const {
    // Goes on to CPersistObject directly, since the CFileList template between them has no type
    // code of its own.
    return type == kConversionListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CConversionList::Clone() const { return ClonePersistObject(*this); }
