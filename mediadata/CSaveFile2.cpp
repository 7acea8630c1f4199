/*
 * Adds to a file path the choice of what happens when the file already exists, with "Ask" as the
 * starting value. A change goes through the validation hook first and then to UDataCommon::Change
 * with its change code and side effect hook. In storage the choice is a number; GetEnumText
 * supplies the texts that belong to the numbers.
 */
#include "mediadata/CSaveFile2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/UDataCommon.h"

#include <cstring>

CMetaClass CSaveFile2::sMetaClass;
// Statics of one file are constructed in the order of their definitions, so sMetaClass has to stay
// above this line, whose initialiser uses it.
bool CSaveFile2::sInitialized = CSaveFile2::Initialize();

bool CSaveFile2::Initialize() { return InitializeMetaClass<CSaveFile2>(sMetaClass, kSaveFileType); }

CSaveFile2::CSaveFile2() : mFileReplace(kFileReplaceAsk) {}

CSaveFile2::CSaveFile2(const CSaveFile2& other) : CPersistFile2(other), mFileReplace(other.mFileReplace) {}

CSaveFile2& CSaveFile2::operator=(const CSaveFile2& other) {
    CPersistFile2::operator=(other);
    mFileReplace = other.mFileReplace;
    return *this;
}

CSaveFile2::~CSaveFile2() {}

bool CSaveFile2::IsInstanceOf(LONG type) const {
    return type == kSaveFileType || CPersistFile2::IsInstanceOf(type);
}

CPersistObject* CSaveFile2::Clone() const { return ClonePersistObject(*this); }

bool CSaveFile2::GetEnumText(const char* property, CEnumMap& map) {
    // The null test has to come first because strcmp cannot take a null pointer. A null or unknown
    // property is passed on to the base class.
    if (property && std::strcmp(property, kSaveFileFileReplaceTag) == 0) {
        map.Add(kFileReplaceAsk, "Ask");
        map.Add(kFileReplaceOverwrite, "Overwrite");
        map.Add(kFileReplaceRename, "Rename");
        return true;
    }
    return CPersistFile2::GetEnumText(property, map);
}

const char* CSaveFile2::ValidateSelf() {
    return GetFilePath().IsEmpty() ? UStringBuffer::Text(kSaveFileNoNameText) : nullptr;
}

bool CSaveFile2::SetFileReplace(EFileReplace replace) {
    return UDataCommon::Change(*this, mFileReplace, ValidateFileReplace(replace), kSaveFileFileReplaceChanged,
                               &CSaveFile2::SideEffectFileReplaceChanged);
}

void CSaveFile2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistFile2::SaveSelf(key, storage);
    storage.Save(kSaveFileFileReplaceTag, static_cast<LONG>(mFileReplace));
}

void CSaveFile2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistFile2::LoadSelf(key, storage);
    // Load fills a LONG, not the enum. Starting from the current choice keeps it if Load writes
    // nothing.
    LONG replace = mFileReplace;
    storage.Load(kSaveFileFileReplaceTag, replace);
    mFileReplace = static_cast<EFileReplace>(replace);
}
