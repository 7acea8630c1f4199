/*
 * Implements two storable writer objects that pair output settings with a destination and act as
 * bases for edition documents. Each registers its meta class during static initialization, then
 * copies, saves and loads its base part before its own members, using the same fixed tags both
 * ways. Validation hands only the destination member to UMediaData::ValidateWithMember, so no
 * check of the output settings is made here.
 */
#include "mediadata/CMediaWriter2.h"

#include "mediadata/UMediaData.h"

CMetaClass CMediaWriter2::sMetaClass;
// Must stay below sMetaClass: statics in one source file are initialized in order of definition,
// and Initialize uses that object.
bool CMediaWriter2::sInitialized = CMediaWriter2::Initialize();

bool CMediaWriter2::Initialize() { return InitializeMetaClass<CMediaWriter2>(sMetaClass, kMediaWriterType); }

CMediaWriter2::CMediaWriter2() {}

// The base is named explicitly because a hand-written copy constructor would otherwise
// default-construct it and drop its state.
CMediaWriter2::CMediaWriter2(const CMediaWriter2& other)
    : CPersistObject(other), mMediaOutput(other.mMediaOutput), mFilePath(other.mFilePath), mFtp(other.mFtp) {}

CMediaWriter2& CMediaWriter2::operator=(const CMediaWriter2& other) {
    CPersistObject::operator=(other);
    mMediaOutput = other.mMediaOutput;
    mFilePath = other.mFilePath;
    mFtp = other.mFtp;
    return *this;
}

CMediaWriter2::~CMediaWriter2() {}

bool CMediaWriter2::IsInstanceOf(LONG type) const {
    return type == kMediaWriterType || CPersistObject::IsInstanceOf(type);
}

// A derived class needs its own override: *this has the static type CMediaWriter2 here, whatever
// the object really is.
CPersistObject* CMediaWriter2::Clone() const { return ClonePersistObject(*this); }

const char* CMediaWriter2::Validate() {
    // Uploaded images are named by the FTP target, not by a file.
    if (mMediaOutput.GetSplitterType() == kSplitterWebImages)
        return UMediaData::ValidateWithMember(*this, mFtp);
    // Only the destination in use is checked, so a bad FTP target does not stop a conversion to a
    // file, nor a bad path an upload.
    return UMediaData::ValidateWithMember(*this, mFilePath);
}

void CMediaWriter2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mMediaOutput.Save(kMediaWriterOutputTag, storage);
    mFilePath.Save(kMediaWriterFileTag, storage);
    mFtp.Save(kMediaWriterFtpTag, storage);
}

void CMediaWriter2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mMediaOutput.Load(kMediaWriterOutputTag, storage);
    mFilePath.Load(kMediaWriterFileTag, storage);
    mFtp.Load(kMediaWriterFtpTag, storage);
}

CMetaClass CDvWriter2::sMetaClass;
bool CDvWriter2::sInitialized = CDvWriter2::Initialize();

bool CDvWriter2::Initialize() { return InitializeMetaClass<CDvWriter2>(sMetaClass, kDvWriterType); }

CDvWriter2::CDvWriter2() {}

CDvWriter2::CDvWriter2(const CDvWriter2& other)
    : CPersistObject(other), mOutputType(other.mOutputType), mFilePath(other.mFilePath) {}

CDvWriter2& CDvWriter2::operator=(const CDvWriter2& other) {
    CPersistObject::operator=(other);
    mOutputType = other.mOutputType;
    mFilePath = other.mFilePath;
    return *this;
}

CDvWriter2::~CDvWriter2() {}

bool CDvWriter2::IsInstanceOf(LONG type) const {
    return type == kDvWriterType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CDvWriter2::Clone() const { return ClonePersistObject(*this); }

const char* CDvWriter2::Validate() { return UMediaData::ValidateWithMember(*this, mFilePath); }

void CDvWriter2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mOutputType.Save(kDvWriterOutputTag, storage);
    mFilePath.Save(kDvWriterFileTag, storage);
}

void CDvWriter2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mOutputType.Load(kDvWriterOutputTag, storage);
    mFilePath.Load(kDvWriterFileTag, storage);
}
