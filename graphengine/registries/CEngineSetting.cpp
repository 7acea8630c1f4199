/*
 * Picks the common or the user's folder by the flag given at construction, and reads, writes and
 * names the settings file there.
 */
#include "graphengine/registries/CEngineSetting.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "mfcutils/persist/UPersistStorage.h"

// Only the pointer is kept, so the file name must outlive this object and its copies.
CEngineSetting::CEngineSetting(const char* fileName, bool system) : mFileName(fileName), mSystem(system) {}

CEngineSetting::CEngineSetting(const CEngineSetting& other)
    : CPersistObject(other), mFileName(other.mFileName), mSystem(other.mSystem) {}

// The file name and folder choice stay as they were: a user setting assigned from a system one
// still saves to its own file.
CEngineSetting& CEngineSetting::operator=(const CEngineSetting& other) {
    CPersistObject::operator=(other);
    return *this;
}

CEngineSetting::~CEngineSetting() {}

bool CEngineSetting::IsInstanceOf(LONG type) const {
    return type == kEngineSettingType || CPersistObject::IsInstanceOf(type);
}

bool CEngineSetting::LoadXml() {
    return mSystem ? UPersistStorage::SystemLoad(*this, kEngineSettingKey, mFileName)
                   : UPersistStorage::DefaultLoad(*this, kEngineSettingKey, mFileName);
}

bool CEngineSetting::SaveXml() {
    return mSystem ? UPersistStorage::SystemSave(*this, kEngineSettingKey, mFileName)
                   : UPersistStorage::DefaultSave(*this, kEngineSettingKey, mFileName);
}

// Nothing is put between the two parts, so the directory must end in its separator.
CString CEngineSetting::GetXmlPath() const {
    return (mSystem ? UDirectoryUtils::GetCommonAppDataDirectory()
                    : UDirectoryUtils::GetUserAppDataDirectory()) +
           mFileName;
}
