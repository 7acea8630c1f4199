/*
 * Sets the program's data files aside for as long as the object lives, so that a test starts
 * without them. The constructor reads each file into memory and deletes it; the destructor deletes
 * what the run left and writes back those that existed before. Read returns the data file as it
 * stands at the time of the call.
 */
#include "quillovideo/tests/StDataFileBackup.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UApplicationUtils.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const DWORD kApplicationId = 63387;
const char* const kFiles[] = {"Data.xml", "Quillo.xml", "Preference.xml", "window.ini"};

} // namespace

StDataFileBackup::StDataFileBackup() {
    for (const char* name : kFiles) {
        SSaved saved{DataFolder() + name, false, ""};
        std::ifstream in(ShellProbe::UnixPath(saved.path), std::ios::binary);
        // A file that was not there is remembered too, so that the destructor removes one made by
        // the run without writing anything back.
        saved.existed = in.good();
        if (saved.existed) {
            std::ostringstream data;
            data << in.rdbuf();
            saved.contents = data.str();
        }
        mSaved.push_back(saved);
        DeleteFileA(saved.path.c_str());
    }
}

StDataFileBackup::~StDataFileBackup() {
    for (const SSaved& saved : mSaved) {
        // DeleteFileA refuses a read-only file, so the attributes are cleared first.
        SetFileAttributesA(saved.path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(saved.path.c_str());
        if (saved.existed) {
            std::ofstream out(ShellProbe::UnixPath(saved.path), std::ios::binary);
            out << saved.contents;
        }
    }
}

std::string StDataFileBackup::DataFolder() {
    // The test program's own shell folders are elsewhere; the program's are the user's.
    const char* profile = getenv("USERPROFILE");
    return std::string(profile ? profile : "C:\\users\\root") + "\\AppData\\Roaming" +
           UDirectoryUtils::kMakerFolder + UApplicationUtils::GetShortApplicationName(kApplicationId) + "\\";
}

std::string StDataFileBackup::Read() {
    std::ifstream in(ShellProbe::UnixPath(DataFilePath()), std::ios::binary);
    std::ostringstream data;
    // A missing file adds nothing here, and the result is an empty string.
    data << in.rdbuf();
    return data.str();
}
