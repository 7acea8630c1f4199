#include "platform/gtest/WineGTest.h"

#include "graphengine/codecs/CLameDll.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/TestTempFolder.h"

#include <string>

// This program runs from a folder without the library. A copy lies in the
// current folder, where the system's search for libraries finds it: the
// binding still loads nothing, and every operation fails cleanly.
TEST(CLameDll, WithoutTheLibraryBesideTheProgramNothingLoads) {
    TestTempFolder folder;
    CString built = UDirectoryUtils::GetAppDirectory() + "..\\" + CLameDll::kLibraryName;
    ASSERT_TRUE(CopyFileA(built, folder.Path("lame_enc.dll").c_str(), FALSE));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    HMODULE searched = LoadLibraryA("lame_enc.dll");
    EXPECT_NE(nullptr, searched) << "the search order would find the copy";
    if (searched)
        FreeLibrary(searched);

    const std::string paths[] = {"lame_enc.dll", ".\\lame_enc.dll", folder.Path("missing\\lame_enc.dll"), ""};
    for (const std::string& path : paths) {
        CLameDll lame;
        lame.Load(path.c_str());
        EXPECT_FALSE(lame.LoadLibraryA()) << path;
        EXPECT_FALSE(lame.Open()) << path;
        BYTE pcm[4096] = {0}, out[16384];
        DWORD written = 7;
        EXPECT_FALSE(lame.Encode(pcm, sizeof pcm, out, sizeof out, written)) << path;
        EXPECT_EQ(0u, written);
        CHandle tail;
        EXPECT_FALSE(lame.Close(tail)) << path;
    }
    SetCurrentDirectoryA(previous);
}
