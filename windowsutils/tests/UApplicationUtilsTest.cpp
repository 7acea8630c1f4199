/*
 * Checks the product names chosen by an identifier and the version text read from a file's version
 * resource. The two meet in the name with version, which appends the short version of the running
 * program. The expected texts therefore depend on the version built into the test program and into
 * the stub module.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/gtest/TestTempFolder.h"
#include "windowsutils/CVersion.h"
#include "windowsutils/UApplicationUtils.h"

#include <string>

namespace {

// The test program carries version 1.3.0.51215; a stub module beside it 6.9.2.7.
std::string VersionFolder() {
    char path[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // Keeps everything up to and including the last backslash, so C:\t\a.exe gives
    // C:\t\testmodules\.
    return folder.substr(0, folder.rfind('\\') + 1) + "testmodules\\";
}

} // namespace

TEST(UApplicationUtils, NamesFollowTheIdentifier) {
    // One identifier has names of its own; others, such as 0 and the neighbouring 63388, fall back
    // to the general ones.
    struct {
        DWORD id;
        const char* registry;
        const char* shortName;
        const char* name;
    } cases[] = {
        {63387, "zQuilloVideoPsp", "Quillo Video for PSP", "Selvane Quillo Video for PSP"},
        {0, "zSoftware", "Software", "Selvane Software"},
        {63388, "zSoftware", "Software", "Selvane Software"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.registry, UApplicationUtils::GetRegistryName(c.id));
        EXPECT_STREQ(c.shortName, UApplicationUtils::GetShortApplicationName(c.id));
        EXPECT_STREQ(c.name, UApplicationUtils::GetApplicationName(c.id));
    }
}

TEST(UApplicationUtils, NameWithVersionUsesTheRunningProgramsSimpleVersion) {
    EXPECT_STREQ("Selvane Quillo Video for PSP 1.3", UApplicationUtils::GetApplicationNameWithVersion(63387));
    EXPECT_STREQ("Selvane Software 1.3", UApplicationUtils::GetApplicationNameWithVersion(0));
}

TEST(CVersion, ReadsTheFixedFileVersion) {
    char program[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    TestTempFolder folder;
    std::string plain = folder.Path("plain.txt");
    HANDLE file = CreateFileA(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "no version", 10, &written, nullptr);
    // The file was opened without sharing, so it must be closed before CVersion can read it.
    CloseHandle(file);

    struct {
        std::string path;
        const char* full;
        const char* simple;
    } cases[] = {
        {program, "1.3.0.51215", "1.3"},
        {VersionFolder() + "windowsutils_version692.dll", "6.9.2.7", "6.9.2"},
        {plain, "0.0.0.0", "0.0"},
        {folder.Path("missing.dll"), "0.0.0.0", "0.0"},
    };
    for (const auto& c : cases) {
        CVersion version(c.path.c_str());
        EXPECT_STREQ(c.full, version.GetVersionText()) << c.path;
        EXPECT_STREQ(c.simple, version.GetSimpleVersionText()) << c.path;
        CVersion copy(version);
        EXPECT_STREQ(c.full, copy.GetVersionText());
    }
}
