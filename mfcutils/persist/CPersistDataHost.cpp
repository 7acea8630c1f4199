#include "mfcutils/persist/CPersistDataHost.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/persist/UPersistStorage.h"
#include "windowsutils/UApplicationUtils.h"

CPersistDataHost::CPersistDataHost() : mObject(nullptr) {}

CPersistDataHost::CPersistDataHost(const CPersistDataHost &other)
    : mObject(other.mObject), mFileName(other.mFileName) {}

CPersistDataHost &CPersistDataHost::operator=(const CPersistDataHost &other) {
    mObject = other.mObject;
    mFileName = other.mFileName;
    return *this;
}

CPersistDataHost::~CPersistDataHost() {}

CString CPersistDataHost::GetFileDescription() {
    DWORD id = StApplicationId::Id();
    if (id == 0)
        return "Data";
    return CString(UApplicationUtils::GetApplicationName(id)) + " data";
}

bool CPersistDataHost::LoadDefault() {
    return mObject && UPersistStorage::DefaultLoad(*mObject, kDataKey, GetDefaultFileName());
}

bool CPersistDataHost::SaveDefault() {
    return mObject && UPersistStorage::DefaultSave(*mObject, kDataKey, GetDefaultFileName());
}

bool CPersistDataHost::LoadData() {
    if (!mObject)
        return false;
    UPersistStorage::ELoadResult result = UPersistStorage::kCancelled;
    CString path;
    if (UPersistStorage::PromptLoad(*mObject, kDataExtension, GetFileDescription(), &result, &path))
        return true;
    if (result != UPersistStorage::kCancelled)
        ReportOpenFailure(path);
    return false;
}

bool CPersistDataHost::SaveData() {
    return mObject && UPersistStorage::PromptSave(*mObject, kDataExtension, GetFileDescription());
}

void CPersistDataHost::ReportOpenFailure(const char *path) {
    CString text;
    text.Format("The file %s could not be opened: it cannot be read or is not a %s file.", path,
                static_cast<LPCSTR>(GetFileDescription()));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
