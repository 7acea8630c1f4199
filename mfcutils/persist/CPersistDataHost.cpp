/*
 * Connects a document object to its default data file and to files the user picks. UPersistStorage
 * does the reading and writing; this class passes it the object, key and names and remembers how
 * the default load went. The object is not owned: copies share the pointer and the destructor
 * leaves it alone.
 */
#include "mfcutils/persist/CPersistDataHost.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "mfcutils/persist/UPersistStorage.h"
#include "windowsutils/UApplicationUtils.h"

CPersistDataHost::CPersistDataHost() : mObject(nullptr), mLoadResult(UPersistStorage::kNoFile) {}

CPersistDataHost::CPersistDataHost(const CPersistDataHost& other)
    : mObject(other.mObject), mFileName(other.mFileName), mLoadResult(other.mLoadResult),
      mKeptFile(other.mKeptFile) {}

CPersistDataHost& CPersistDataHost::operator=(const CPersistDataHost& other) {
    mObject = other.mObject;
    mFileName = other.mFileName;
    mLoadResult = other.mLoadResult;
    mKeptFile = other.mKeptFile;
    return *this;
}

CPersistDataHost::~CPersistDataHost() {}

CString CPersistDataHost::GetFileDescription() {
    DWORD id = StApplicationId::Id();
    // Id 0 means no application id, so there is no name to look up.
    if (id == 0)
        return "Data";
    return CString(UApplicationUtils::GetApplicationName(id)) + " data";
}

CString CPersistDataHost::GetDefaultPath() {
    return UDirectoryUtils::GetUserAppDataDirectory() + GetDefaultFileName();
}

bool CPersistDataHost::LoadDefault() {
    // The copy's name belongs to one load; without this, a name from an earlier load would remain
    // after a good one.
    mKeptFile.Empty();
    if (!mObject)
        return false;
    bool loaded = UPersistStorage::DefaultLoad(*mObject, kDataKey, GetDefaultFileName(), &mLoadResult);
    // This has to come before any SaveDefault, which writes to the same default file name.
    if (!WasReadWhole())
        UPersistStorage::KeepAside(GetDefaultPath(), &mKeptFile);
    return loaded;
}

bool CPersistDataHost::SaveDefault() {
    return mObject && UPersistStorage::DefaultSave(*mObject, kDataKey, GetDefaultFileName());
}

bool CPersistDataHost::LoadData() {
    if (!mObject)
        return false;
    // Starting as cancelled keeps the failure message away unless PromptLoad reports another
    // result.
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

void CPersistDataHost::ReportOpenFailure(const char* path) {
    CString text;
    // Format takes variable arguments, so the CString is cast to the plain pointer that %s
    // expects.
    text.Format("The file %s could not be opened: it cannot be read or is not a %s file.", path,
                static_cast<LPCSTR>(GetFileDescription()));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
