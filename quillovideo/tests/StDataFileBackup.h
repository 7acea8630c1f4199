#pragma once

#include <string>
#include <vector>

// The program keeps its list and settings in the user's real application-data
// folder (it runs outside the test program's own state): the files a test
// finds there are put back at the end, and each test starts without them.
class StDataFileBackup {
public:
    StDataFileBackup();
    ~StDataFileBackup();
    StDataFileBackup(const StDataFileBackup&) = delete;
    StDataFileBackup& operator=(const StDataFileBackup&) = delete;

    static std::string DataFolder();
    static std::string DataFilePath() { return DataFolder() + "Data.xml"; }
    static std::string Read();

private:
    struct SSaved {
        std::string path;
        bool existed;
        std::string contents;
    };
    std::vector<SSaved> mSaved;
};
