#pragma once

#include <windows.h>

#include <string>

// While it lives, the folder's last-write time moves on every few
// milliseconds, as that of a folder something keeps writing into (a
// temporary or download folder): whoever reads the folder's details twice
// sees two times.
class StBusyFolder {
public:
    explicit StBusyFolder(const std::string& folder);
    ~StBusyFolder();
    StBusyFolder(const StBusyFolder&) = delete;
    StBusyFolder& operator=(const StBusyFolder&) = delete;

private:
    static DWORD WINAPI Run(void* param);

    std::string mFolder;
    HANDLE mStop;
    HANDLE mThread;
};
