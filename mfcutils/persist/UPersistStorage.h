#pragma once

#include <afx.h>

class CPersistObject;
class CPersistStorage;

// Saves and loads a persisted object in one call: as an XML file in the
// per-user or the common application-data folder, or in a file the user
// picks. A file whose load was skipped after a crash, or which exists but
// could not be read, is held: no default or system save replaces it in this
// run, so what it holds is never lost to an empty document. A damaged file
// that loaded in part is not held: the next save writes what was read.
class UPersistStorage {
public:
    enum ELoadResult {
        kLoaded,
        kNoFile,    // no file (or an empty one): the object keeps what it holds
        kSkipped,   // the last two runs ended inside the load of this file
        kFailed,    // the file exists but cannot be read or is not of the XML form
        kCancelled, // the user cancelled the file prompt
        kDamaged    // loaded in part: the file holds values that could not be loaded
    };
    static constexpr const char* kPromptKey = "Settings";
    static constexpr const char* kDataFolderSection = "Open";
    static constexpr const char* kDataFolderValue = "Data Folder";

    static bool Save(CPersistObject& object, const char* key, CPersistStorage& storage);
    static bool Load(CPersistObject& object, const char* key, CPersistStorage& storage);

    // True when the file was written whole; false when it could not be, or
    // when the file is held.
    static bool DefaultSave(CPersistObject& object, const char* key, const char* fileName);
    static bool SystemSave(CPersistObject& object, const char* key, const char* fileName);
    // True when the object was loaded, whole or in part (kDamaged); result
    // tells why not.
    static bool DefaultLoad(CPersistObject& object, const char* key, const char* fileName,
                            ELoadResult* result = nullptr);
    static bool SystemLoad(CPersistObject& object, const char* key, const char* fileName,
                           ELoadResult* result = nullptr);

    // The user picks the file; true when it was written / loaded. A file that
    // is not of the XML form loads nothing and leaves the object as it was.
    // The dialogs open in the folder of the file last picked (kept in the
    // application's registry key), else in the user's documents.
    static bool PromptSave(CPersistObject& object, const char* extension, const char* description);
    static bool PromptLoad(CPersistObject& object, const char* extension, const char* description,
                           ELoadResult* result = nullptr, CString* path = nullptr);

    // Whether saves other than prompted ones leave the file at path alone.
    static bool IsHeld(const char* path);
    // Keeps a file that was not read whole beside itself, under the first
    // free name of "<name>.damaged", "<name>.damaged-2" and so on, so that a
    // later save may replace it: the file is then no longer held. A file that
    // cannot be copied stays held. True when it was kept (kept names the
    // copy) or there is no file.
    static bool KeepAside(const char* path, CString* kept = nullptr);
    static constexpr const char* kKeptExtension = ".damaged";

private:
    enum { kMaxKeptCopies = 100 };
    static bool SaveFile(CPersistObject& object, const char* key, const CString& path);
    static bool GuardedLoad(CPersistObject& object, const char* key, const CString& path,
                            ELoadResult* result);
    static ELoadResult LoadFile(CPersistObject& object, const char* key, const CString& path);
};
