#pragma once

#include <afx.h>

class CPersistObject;

// Gives a window the program's data file: the document it serves is loaded
// from "Data.xml" in the per-user folder when the window starts and saved
// there when it ends; File Open and File Save let the user pick another file.
class CPersistDataHost {
public:
    static constexpr const char *kDefaultFileName = "Data.xml";
    static constexpr const char *kDataKey = "Settings";
    static constexpr const char *kDataExtension = "xml";

    CPersistDataHost();
    CPersistDataHost(const CPersistDataHost &other);
    CPersistDataHost &operator=(const CPersistDataHost &other);
    virtual ~CPersistDataHost();

    void SetDataObject(CPersistObject *object) { mObject = object; }
    CPersistObject *GetDataObject() const { return mObject; }
    // Kept for the owner; the file is always the default one.
    void SetFileName(const char *name) { mFileName = name ? name : ""; }
    const CString &GetFileName() const { return mFileName; }

    static const char *GetDefaultFileName() { return kDefaultFileName; }
    // "<application name> data", or "Data" without an application id.
    static CString GetFileDescription();

    // Each gives true when the file was loaded / written; without an object
    // nothing happens and the result is false.
    bool LoadDefault();
    bool SaveDefault();
    // A chosen file that cannot be loaded is reported and leaves the
    // document as it was.
    bool LoadData();
    bool SaveData();

protected:
    // Tells the user that the chosen file could not be opened.
    virtual void ReportOpenFailure(const char *path);

private:
    CPersistObject *mObject;
    CString mFileName;
};
