/*
 * Holds an output folder on top of the output file class, with a flag that makes the folder
 * unnecessary. ValidateFilePath brings a path into its backslash form, and ValidateSelf then needs
 * to look only at the flag and at whether the path is empty.
 */
#include "mediadata/CSaveDir2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/UDataCommon.h"

CMetaClass CSaveDir2::sMetaClass;
bool CSaveDir2::sInitialized = CSaveDir2::Initialize();

bool CSaveDir2::Initialize() { return InitializeMetaClass<CSaveDir2>(sMetaClass, kSaveDirType); }

CSaveDir2::CSaveDir2() : mSameDirectory(false) {}

CSaveDir2::CSaveDir2(const CSaveDir2& other) : CSaveFile2(other), mSameDirectory(other.mSameDirectory) {}

CSaveDir2& CSaveDir2::operator=(const CSaveDir2& other) {
    CSaveFile2::operator=(other);
    mSameDirectory = other.mSameDirectory;
    return *this;
}

CSaveDir2::~CSaveDir2() {}

bool CSaveDir2::IsInstanceOf(LONG type) const {
    return type == kSaveDirType || CSaveFile2::IsInstanceOf(type);
}

CPersistObject* CSaveDir2::Clone() const { return ClonePersistObject(*this); }

CString CSaveDir2::ValidateFilePath(const char* path) {
    CString text = UDataCommon::Text(path);
    // An empty path must stay empty: it has no last character to look at, and ValidateSelf takes
    // emptiness as a missing folder. "C:\Out" becomes "C:\Out\", while "C:\Out\" is left as it is.
    if (!text.IsEmpty() && text[text.GetLength() - 1] != '\\')
        text += '\\';
    return text;
}

const char* CSaveDir2::ValidateSelf() {
    // Null means valid. The base check is not called, since it would ask for a path even with the
    // flag set.
    return !mSameDirectory && GetFilePath().IsEmpty() ? UStringBuffer::Text(kSaveDirNoFolderText) : nullptr;
}

bool CSaveDir2::SetSameDirectory(bool same) {
    return UDataCommon::Change(*this, mSameDirectory, ValidateSameDirectory(same),
                               kSaveDirSameDirectoryChanged, &CSaveDir2::SideEffectSameDirectoryChanged);
}

void CSaveDir2::SaveSelf(const char* key, CPersistStorage& storage) {
    CSaveFile2::SaveSelf(key, storage);
    storage.Save(kSaveDirSameDirectoryTag, mSameDirectory);
}

void CSaveDir2::LoadSelf(const char* key, CPersistStorage& storage) {
    CSaveFile2::LoadSelf(key, storage);
    storage.Load(kSaveDirSameDirectoryTag, mSameDirectory);
}
