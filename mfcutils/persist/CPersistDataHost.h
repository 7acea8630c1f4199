#pragma once

#include "mfcutils/persist/UPersistStorage.h"

#include <afx.h>

class CPersistObject;

// Gives a window the program's data file: the document it serves is loaded
// from "Data.xml" in the per-user folder when the window starts and saved
// there when it ends; File Open and File Save let the user pick another file.
class CPersistDataHost {
public:
    static constexpr const char* kDefaultFileName = "Data.xml";
    static constexpr const char* kDataKey = "Settings";
    static constexpr const char* kDataExtension = "xml";

    CPersistDataHost();
    CPersistDataHost(const CPersistDataHost& other);
    CPersistDataHost& operator=(const CPersistDataHost& other);
    virtual ~CPersistDataHost();

    void SetDataObject(CPersistObject* object) { mObject = object; }
    CPersistObject* GetDataObject() const { return mObject; }
    // Kept for the owner; the file is always the default one.
    void SetFileName(const char* name) { mFileName = name ? name : ""; }
    const CString& GetFileName() const { return mFileName; }

    static const char* GetDefaultFileName() { return kDefaultFileName; }
    // "<application name> data", or "Data" without an application id.
    static CString GetFileDescription();

    // Each gives true when the file was loaded / written; without an object
    // nothing happens and the result is false. A file that could not be read
    // whole (damaged, unreadable, or skipped after a crash inside its load)
    // is kept aside at once, so the saves that follow never replace the only
    // copy of what it held; when it cannot be kept they leave it alone.
    bool LoadDefault();
    bool SaveDefault();
    // How the last LoadDefault went, and the copy it kept (empty when none).
    UPersistStorage::ELoadResult GetLoadResult() const { return mLoadResult; }
    const CString& GetKeptFile() const { return mKeptFile; }
    // Whether the last LoadDefault read all the file held (or found none).
    bool WasReadWhole() const {
        return mLoadResult == UPersistStorage::kLoaded || mLoadResult == UPersistStorage::kNoFile;
    }
    static CString GetDefaultPath();
    // A chosen file that cannot be loaded is reported and leaves the
    // document as it was.
    bool LoadData();
    bool SaveData();

protected:
    // Tells the user that the chosen file could not be opened.
    virtual void ReportOpenFailure(const char* path);

private:
    CPersistObject* mObject;
    CString mFileName;
    UPersistStorage::ELoadResult mLoadResult;
    CString mKeptFile;
};
