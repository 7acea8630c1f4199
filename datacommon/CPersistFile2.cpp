/*
 * Holds a file path, brings it to backslash form and offers its parts. A new path is converted,
 * checked for length and only then passed to UDataCommon::Change, and a replaced extension takes
 * the same route. The parts are worked out from the stored path by UFileUtils on each call, so
 * they cannot get out of step with it.
 */
#include "datacommon/CPersistFile2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "windowsutils/UFileUtils.h"

CMetaClass CPersistFile2::sMetaClass;
bool CPersistFile2::sInitialized = CPersistFile2::Initialize();

bool CPersistFile2::Initialize() { return InitializeMetaClass<CPersistFile2>(sMetaClass, kPersistFileType); }

CPersistFile2::CPersistFile2() {}

CPersistFile2::CPersistFile2(const CPersistFile2& other) : CPersistObject(other), mPath(other.mPath) {}

CPersistFile2& CPersistFile2::operator=(const CPersistFile2& other) {
    CPersistObject::operator=(other);
    mPath = other.mPath;
    return *this;
}

CPersistFile2::~CPersistFile2() {}

bool CPersistFile2::IsInstanceOf(LONG type) const {
    return type == kPersistFileType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CPersistFile2::Clone() const { return ClonePersistObject(*this); }

CString CPersistFile2::ValidateFilePath(const char* path) {
    CString text(path);
    // A path such as C:/clips/a.avi is stored with backslashes in place of both slashes.
    text.Replace('/', '\\');
    return text;
}

bool CPersistFile2::SetFilePath(const char* path) {
    CString validated = ValidateFilePath(UDataCommon::Text(path));
    // A path that is too long is refused whole, not cut, and the stored one stays. The length is
    // taken after validation, since an override may alter the text.
    if (validated.GetLength() > kMaxPathLength)
        return false;
    return UDataCommon::Change(*this, mPath, validated, kPersistFilePathChanged,
                               &CPersistFile2::SideEffectFilePathChanged);
}

CString CPersistFile2::GetFileNameOnly() const { return UFileUtils::GetFileNameOnly(mPath); }

CString CPersistFile2::GetFileNameWithoutExtension() const {
    return UFileUtils::GetFileNameWithoutExtension(mPath);
}

CString CPersistFile2::GetPathOnly() const { return UFileUtils::GetPathOnly(mPath); }

void CPersistFile2::ReplaceExtension(const char* extension) {
    // A null extension is treated as empty. The result of SetFilePath is not passed on, so a
    // caller sees a refused path only by reading the path again.
    SetFilePath(UFileUtils::ReplaceExtension(mPath, extension ? extension : ""));
}

void CPersistFile2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kPersistFilePathTag, static_cast<LPCSTR>(mPath));
}

void CPersistFile2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    UDataCommon::LoadText(storage, kPersistFilePathTag, mPath);
}
