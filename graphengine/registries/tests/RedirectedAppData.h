#pragma once

#include "platform/gtest/TestTempFolder.h"

#include <windows.h>

#include <string>

// Gives this process application-data folders of its own while it lives: the
// shell's common and per-user folders point into a fresh temporary folder,
// through private copies of the machine and user registry roots. The
// application's registry values (crash guard markers included) land in the
// private user root as well, so no test program sees another one's files.
class RedirectedAppData {
public:
    RedirectedAppData();
    ~RedirectedAppData();
    RedirectedAppData(const RedirectedAppData&) = delete;
    RedirectedAppData& operator=(const RedirectedAppData&) = delete;

    // The shell folders, without a trailing backslash.
    std::string CommonFolder() const { return mFolder.Path("common"); }
    std::string UserFolder() const { return mFolder.Path("user"); }
    // A file of the system's common folder ("\Selvane Z5\" under it).
    std::string CommonFile(const char* name) const;
    std::string UserFile(const char* name) const;

private:
    TestTempFolder mFolder;
    std::string mKey;
    HKEY mMachine;
    HKEY mUser;
};

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
