#pragma once

// The program's own files in the user's application-data folder, as the
// program tests find, change and restore them.

#include "commonfilters/writers/tests/ShellProbe.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UApplicationUtils.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

const DWORD kApplicationId = 63387;

// The program keeps its list and settings in the user's real application-data
// folder (it runs outside this test program's own state): the files the test
// finds there are put back at the end, and each test starts without them.
class StDataFileBackup {
public:
    StDataFileBackup() {
        for (const char* name : kFiles) {
            SSaved saved{DataFolder() + name, false, ""};
            std::ifstream in(ShellProbe::UnixPath(saved.path), std::ios::binary);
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
    ~StDataFileBackup() {
        for (const SSaved& saved : mSaved) {
            SetFileAttributesA(saved.path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(saved.path.c_str());
            if (saved.existed) {
                std::ofstream out(ShellProbe::UnixPath(saved.path), std::ios::binary);
                out << saved.contents;
            }
        }
    }
    static std::string DataFolder() {
        // This test program's own shell folders are elsewhere; the program's are the user's.
        const char* profile = getenv("USERPROFILE");
        return std::string(profile ? profile : "C:\\users\\root") + "\\AppData\\Roaming" +
               UDirectoryUtils::kMakerFolder + UApplicationUtils::GetShortApplicationName(kApplicationId) +
               "\\";
    }
    static std::string DataFilePath() { return DataFolder() + "Data.xml"; }
    static std::string Read() { return Read("Data.xml"); }
    static std::string Read(const char* name) {
        std::ifstream in(ShellProbe::UnixPath(DataFolder() + name), std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }

private:
    static constexpr const char* kFiles[] = {"Data.xml", "Quillo.xml", "Preference.xml", "window.ini"};
    struct SSaved {
        std::string path;
        bool existed;
        std::string contents;
    };
    std::vector<SSaved> mSaved;
};
