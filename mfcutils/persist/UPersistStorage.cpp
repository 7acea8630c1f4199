/*
 * Moves persisted objects between memory and XML files, and keeps a set of held paths that the
 * default and system saves must not overwrite. Those loads run through GuardedLoad, which puts a
 * crash marker around LoadFile and then holds or releases the path by the outcome; SaveFile asks
 * that set before it writes. Prompted saves and loads bypass the check and the marker, since the
 * user chose the file. KeepAside ends a hold by copying the file away first. The set lasts for the
 * run only, so a load has to come before the first save to protect anything.
 */
#include "mfcutils/persist/UPersistStorage.h"

#include "basicutils/framework/CPersistObject.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"
#include "mfcutils/persist/StLoadGuard.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CRegistry.h"

#include <set>
#include <string>

namespace {

// The held files of this run, by upper-case path.
std::set<std::string>& HeldFiles() {
    static std::set<std::string> held;
    return held;
}

// Every access to the set goes through this name, so paths that differ only in case are one entry.
// The text is not otherwise normalized: a relative and a full path to one file would be two
// entries.
std::string HeldName(const char* path) {
    CString name(path);
    name.MakeUpper();
    return static_cast<LPCSTR>(name);
}

void Hold(const char* path) { HeldFiles().insert(HeldName(path)); }
void Release(const char* path) { HeldFiles().erase(HeldName(path)); }

void SetResult(UPersistStorage::ELoadResult* result, UPersistStorage::ELoadResult value) {
    if (result)
        *result = value;
}

} // namespace

bool UPersistStorage::IsHeld(const char* path) { return HeldFiles().count(HeldName(path)) != 0; }

bool UPersistStorage::KeepAside(const char* path, CString* kept) {
    // Only an error that says the file is not there counts as nothing to keep. After any other
    // error the copy below is tried and decides.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            Release(path);
            return true;
        }
    }
    // Earlier copies stay: each may hold what the user had.
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        CString name = CString(path) + kKeptExtension;
        if (n > 1) {
            CString number;
            number.Format("-%d", n);
            name += number;
        }
        // TRUE makes the copy fail when the name is taken, so finding a free name and claiming it
        // is one step. For "a.xml" the names tried are "a.xml.damaged", "a.xml.damaged-2" and so
        // on up to "-100".
        if (CopyFileA(path, name, TRUE)) {
            if (kept)
                *kept = name;
            Release(path);
            return true;
        }
        // Only a taken name is a reason to try the next number. Any other error ends the search.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    // Reached when all the names are taken or a copy failed for another reason. The path is held
    // even if it was not before, because no copy of its content exists.
    Hold(path);
    return false;
}

bool UPersistStorage::Save(CPersistObject& object, const char* key, CPersistStorage& storage) {
    object.Save(key, storage);
    return true;
}

bool UPersistStorage::Load(CPersistObject& object, const char* key, CPersistStorage& storage) {
    object.Load(key, storage);
    return true;
}

bool UPersistStorage::SaveFile(CPersistObject& object, const char* key, const CString& path) {
    if (IsHeld(path))
        return false;
    CXmlPersistStorage storage(key, path);
    object.Save(key, storage);
    // Asked only after object.Save has filled the storage, so that the answer covers this save.
    return storage.IsWritten();
}

bool UPersistStorage::DefaultSave(CPersistObject& object, const char* key, const char* fileName) {
    return SaveFile(object, key, UDirectoryUtils::GetUserAppDataDirectory() + fileName);
}

bool UPersistStorage::SystemSave(CPersistObject& object, const char* key, const char* fileName) {
    return SaveFile(object, key, UDirectoryUtils::GetCommonAppDataDirectory() + fileName);
}

UPersistStorage::ELoadResult UPersistStorage::LoadFile(CPersistObject& object, const char* key,
                                                       const CString& path) {
    CXmlReaderPersistStorage reader(key, path);
    switch (reader.GetState()) {
    case CXmlReader::kValid:
        object.Load(key, reader);
        // Values may have been loaded before the damage was met, so the object can hold a mixture
        // of loaded and earlier values. Callers treat this as a load that succeeded.
        return reader.HasLoadFailed() || reader.HasDamage() ? kDamaged : kLoaded;
    case CXmlReader::kNoFile:
        return kNoFile;
    default:
        return kFailed;
    }
}

bool UPersistStorage::GuardedLoad(CPersistObject& object, const char* key, const CString& path,
                                  ELoadResult* result) {
    // The guard has to be made before the file is touched and live until the load is over. With a
    // marker of 0x101 it writes 0x102 and the file is read. If that run ends inside the load too,
    // the next one finds 0x102, skips the file, and clears the marker on return.
    StLoadGuard guard(path);
    ELoadResult outcome = guard.Crashed() ? kSkipped : LoadFile(object, key, path);
    // The other outcomes release the path, so a file held earlier in this run can be saved again
    // once a later load gets through or finds no file.
    if (outcome == kSkipped || outcome == kFailed)
        Hold(path);
    else
        Release(path);
    SetResult(result, outcome);
    return outcome == kLoaded || outcome == kDamaged;
}

bool UPersistStorage::DefaultLoad(CPersistObject& object, const char* key, const char* fileName,
                                  ELoadResult* result) {
    return GuardedLoad(object, key, UDirectoryUtils::GetUserAppDataDirectory() + fileName, result);
}

bool UPersistStorage::SystemLoad(CPersistObject& object, const char* key, const char* fileName,
                                 ELoadResult* result) {
    return GuardedLoad(object, key, UDirectoryUtils::GetCommonAppDataDirectory() + fileName, result);
}

namespace {

void AddFilter(CFilePrompter& prompter, const char* extension, const char* description) {
    CString pattern = CString("*.") + extension;
    prompter.AddFilter(pattern, CString(description) + "(" + pattern + ")");
}

// Prompted files are looked for where the user last opened or saved one,
// else in the user's documents, never in the program's working folder.
CRegistry DataFolderValue() {
    return CRegistry(UPersistStorage::kDataFolderSection, UPersistStorage::kDataFolderValue, nullptr);
}

void StartInDataFolder(CFilePrompter& prompter) {
    CString folder = DataFolderValue().GetTextValue("");
    // The remembered folder may have been deleted or be on a drive that is gone, so it is tested
    // each time.
    if (folder.IsEmpty() || !CPath::IsDir(folder))
        folder = UDirectoryUtils::GetMyDocumentsDirectory();
    prompter.SetInitialFolder(folder);
}

void RememberDataFolder(const CString& path) {
    int slash = path.ReverseFind('\\');
    // The backslash is kept: "C:\Data\a.xml" stores "C:\Data\". A path without a folder part
    // leaves the stored value as it was.
    if (slash > 0)
        DataFolderValue().SetTextValue(path.Left(slash + 1));
}

} // namespace

// The user chose the file and confirmed replacing it, so a prompted save
// writes even a held file, which then holds the current object.
bool UPersistStorage::PromptSave(CPersistObject& object, const char* extension, const char* description) {
    CFilePrompter prompter;
    AddFilter(prompter, extension, description);
    StartInDataFolder(prompter);
    if (!prompter.PromptSaveAs())
        return false;
    CString unused;
    CString path = prompter.GetFile(0, unused);
    RememberDataFolder(path);
    CXmlPersistStorage storage(kPromptKey, path);
    object.Save(kPromptKey, storage);
    // A failed write leaves a hold in place, since the file was not replaced by the current
    // object.
    if (storage.IsWritten())
        Release(path);
    return storage.IsWritten();
}

bool UPersistStorage::PromptLoad(CPersistObject& object, const char* extension, const char* description,
                                 ELoadResult* result, CString* path) {
    CFilePrompter prompter;
    AddFilter(prompter, extension, description);
    StartInDataFolder(prompter);
    if (!prompter.PromptOpen(false)) {
        SetResult(result, kCancelled);
        return false;
    }
    CString unused;
    CString chosen = prompter.GetFile(0, unused);
    // Remembered before the load, so the next dialog opens here even if this file turns out to be
    // unreadable.
    RememberDataFolder(chosen);
    if (path)
        *path = chosen;
    ELoadResult outcome = LoadFile(object, kPromptKey, chosen);
    // The user picked this file, so a missing or empty one is reported as a failure and not as the
    // ordinary first-run case.
    SetResult(result, outcome == kNoFile ? kFailed : outcome);
    return outcome == kLoaded || outcome == kDamaged;
}
