/*
 * Tests what happens at start-up: the DirectX version is told from the libraries found, an old one
 * brings a warning and a download address, and filter modules are registered. The
 * CVersionCheckTest cases swap the library probe, the warning and the opener for fakes that read
 * gMissing and fill gWarnings and gOpened, so a case sets the first and then reads the other two.
 * The registration cases use real files and real COM registration instead, first with a folder
 * that must add nothing, then with the program's own folder.
 */
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterIdentifiers.h"
#include "graphengine/core/StFilterRegistration.h"
#include "graphengine/core/UDirectShowInterface.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/persist/CPath.h"

#include <strmif.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Libraries the fake probe reports as absent. The lookup is exact, case included, so a name must
// be spelled here just as the probing code spells it.
std::set<std::string> gMissing;
bool FakeProbe(const char* name) { return gMissing.count(name) == 0; }

std::vector<std::string> gWarnings;
void RecordWarning(const char* text) { gWarnings.push_back(text); }

// Made on first use, and only once even if two threads arrive together. RecordOpen may run on the
// warning's thread while the test thread polls OpenedCount, so both take this lock around gOpened.
CRITICAL_SECTION* OpenedLock() {
    static CRITICAL_SECTION lock;
    static bool made = (InitializeCriticalSection(&lock), true);
    (void)made;
    return &lock;
}
std::vector<std::string> gOpened;
void RecordOpen(const char* text) {
    EnterCriticalSection(OpenedLock());
    gOpened.push_back(text);
    LeaveCriticalSection(OpenedLock());
}
size_t OpenedCount() {
    EnterCriticalSection(OpenedLock());
    size_t n = gOpened.size();
    LeaveCriticalSection(OpenedLock());
    return n;
}

// The DirectX download entry of links.ini, set for a test and put back.
class StDxLink {
public:
    // The default "\x01" tells a missing entry from an empty one: if it comes back, there was no
    // entry and mHad is false. The old value has to be read before the new one is written.
    explicit StDxLink(const char* value) : mFile(UWebAddresses::GetLinksFile()) {
        char old[1024];
        GetPrivateProfileStringA("Link", "Download DX", "\x01", old, sizeof old, mFile);
        mHad = old[0] != '\x01';
        mOld = old;
        WritePrivateProfileStringA("Link", "Download DX", value, mFile);
    }
    // Writing a null value deletes the entry, so a file that had none is left without one instead
    // of with an empty one.
    ~StDxLink() { WritePrivateProfileStringA("Link", "Download DX", mHad ? mOld.c_str() : nullptr, mFile); }

private:
    CString mFile;
    bool mHad;
    std::string mOld;
};

class CVersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        gMissing.clear();
        gWarnings.clear();
        gOpened.clear();
        // Each setter hands back the hook it replaces. TearDown puts those back, so tests outside
        // this fixture run with the real probe, warning and opener.
        mProbe = UDirectShowUtils::SetLibraryProbe(FakeProbe);
        mWarning = UDirectShowInterface::SetWarning(RecordWarning);
        mOpener = UShellUtils::SetOpener(RecordOpen);
    }
    void TearDown() override {
        UDirectShowUtils::SetLibraryProbe(mProbe);
        UDirectShowInterface::SetWarning(mWarning);
        UShellUtils::SetOpener(mOpener);
    }
    UDirectShowUtils::TLibraryProbe mProbe = nullptr;
    UDirectShowInterface::TWarning mWarning = nullptr;
    UShellUtils::TOpener mOpener = nullptr;
};

} // namespace

TEST_F(CVersionCheckTest, VersionIsToldByTheLibrariesAndOnlyAnOldOneWarns) {
    struct Case {
        std::set<std::string> missing;
        ULONG version;
        bool warns;
    } cases[] = {
        {{}, 0x801, false},
        {{"dpnhpast.dll"}, 0x800, false},
        {{"D3D8.DLL"}, 0, true},
        {{"DDRAW.DLL"}, 0, true},
        {{"DDRAW.DLL", "D3D8.DLL", "dpnhpast.dll"}, 0, true},
    };
    // Each row makes two checks, one per windowsMedia value, so a row that warns gives two
    // warnings and two opened addresses, and the others give none. Losing only dpnhpast.dll lowers
    // 0x801 to 0x800 without a warning; losing D3D8.DLL or DDRAW.DLL gives 0, whatever else is
    // there.
    for (const Case& c : cases) {
        gMissing = c.missing;
        gWarnings.clear();
        gOpened.clear();
        EXPECT_EQ(c.version, UDirectShowUtils::GetDXVersion());
        for (bool windowsMedia : {false, true})
            EXPECT_TRUE(UDirectShowInterface::CheckValidVersion(windowsMedia));
        ASSERT_EQ(c.warns ? 2u : 0u, gWarnings.size()) << "never a Windows Media warning";
        ASSERT_EQ(c.warns ? 2u : 0u, gOpened.size());
        if (c.warns) {
            EXPECT_EQ(UDirectShowInterface::kDxWarning, gWarnings[0]);
            EXPECT_TRUE(UWebAddresses::IsWebAddress(gOpened[0].c_str())) << gOpened[0];
        }
    }
    // The last row's three libraries still count as missing here, so this version does not depend
    // on them.
    EXPECT_EQ(0x900u, UDirectShowUtils::GetWMFVersion());
}

TEST_F(CVersionCheckTest, OnlyAWebAddressIsOpened) {
    gMissing = {"D3D8.DLL"};
    // A program path, a file address and a quoted address with a space must each still bring the
    // warning but open nothing. The link object lives for one round, so its entry is put back
    // before the next value is set.
    for (const char* value : {"C:\\windows\\system32\\notepad.exe", "file:///etc/passwd", "\"http://a b\""}) {
        StDxLink link(value);
        gOpened.clear();
        gWarnings.clear();
        EXPECT_TRUE(UDirectShowInterface::CheckValidVersion(false));
        EXPECT_EQ(1u, gWarnings.size()) << value;
        EXPECT_EQ(0u, gOpened.size()) << value;
    }
    StDxLink link("https://example.org/dx");
    gOpened.clear();
    UDirectShowInterface::CheckValidVersion(false);
    ASSERT_EQ(1u, gOpened.size());
    EXPECT_EQ("https://example.org/dx", gOpened[0]);
}

TEST_F(CVersionCheckTest, WarningWaitsOnItsOwnThreadWhileStartUpGoesOn) {
    // A null hook selects the real message box. The opener stays the fake one, so pressing OK
    // records the address and starts no browser; TearDown restores the warning hook.
    UDirectShowInterface::SetWarning(nullptr); // the real box
    gMissing = {"D3D8.DLL"};
    const DWORD start = GetTickCount();
    EXPECT_TRUE(UDirectShowInterface::CheckValidVersion(false));
    EXPECT_LT(GetTickCount() - start, 1000u) << "the check returned without waiting for the user";
    HWND box = nullptr;
    // The box comes up on another thread, so it is polled for: 300 tries with 10 ms between them
    // give it about three seconds.
    for (int i = 0; i < 300 && !box; ++i) {
        box = FindWindowA("#32770", "Error");
        if (!box)
            Sleep(10);
    }
    ASSERT_NE(nullptr, box) << "the warning is shown";
    char text[512] = "";
    // The text is copied while the box is still open, because OK closes it; it is compared only at
    // the end.
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_EQ(0u, OpenedCount()) << "the address opens after the user read the warning";
    // Posted, not sent, so the test does not wait for the box's thread to handle it. The loop
    // below then waits for the opener to be called.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 300 && OpenedCount() == 0; ++i)
        Sleep(10);
    EXPECT_EQ(1u, OpenedCount());
    EXPECT_NE(nullptr, strstr(text, "DirectX 8.0")) << text;
}

// Runs outside the fixture and therefore asks the real libraries.
TEST(GetDXVersion, WineBringsDirectDrawAndDirect3D8) { EXPECT_GE(UDirectShowUtils::GetDXVersion(), 0x800u); }

TEST(StFilterRegistration, OnlyOwnModulesByFullPathAreRegistered) {
    // The file name alone decides, in any case and with or without a folder. The whole name must
    // match: another extension or a longer name ending in ours is refused.
    for (const char* name : {"Z:\\bin\\commonfilters.dll", "devicefilters.dll", "C:\\X\\COMMONFILTERS.DLL"})
        EXPECT_TRUE(StFilterRegistration::IsOwnModule(name)) << name;
    for (const char* name :
         {"Z:\\bin\\other.ax", "Z:\\bin\\commonfilters.ax", "Z:\\bin\\mycommonfilters.dll", ""})
        EXPECT_FALSE(StFilterRegistration::IsOwnModule(name)) << name;
    EXPECT_FALSE(StFilterRegistration::IsOwnModule(nullptr));
    EXPECT_FALSE(StFilterRegistration::Register("commonfilters.dll")) << "a bare name is refused";
    EXPECT_FALSE(StFilterRegistration::Register(nullptr));

    // A listing with a foreign filter and a file that only bears our name.
    TestTempFolder folder;
    // The first file fails by its name. The second passes the name check but holds only twelve
    // bytes of text, so it cannot be loaded as a module.
    for (const char* name : {"evil.ax", "commonfilters.dll"}) {
        HANDLE f =
            CreateFileA(folder.Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written;
        WriteFile(f, "not a module", 12, &written, nullptr);
        CloseHandle(f);
    }
    CDirectoryPath listing((folder.Path() + "\\").c_str());
    listing.Populate();
    ASSERT_EQ(2, listing.GetPathCount());
    EXPECT_FALSE(StFilterRegistration::Register(folder.Path("commonfilters.dll").c_str()));
    EXPECT_FALSE(StFilterRegistration::Register(folder.Path("evil.ax").c_str()));
    CoInitialize(nullptr);
    StFilterRegistration walker;
    // Constructing the walker already registers the program folder's modules, so the count is
    // compared with this starting value and not with zero.
    const int before = walker.GetRegisteredCount();
    walker.Execute(&listing);
    EXPECT_EQ(before, walker.GetRegisteredCount()) << "nothing of that folder is registered";
    CoUninitialize();
}

TEST(StFilterRegistration, RegistersTheCommonFiltersOfTheProgramFolder) {
    CoInitialize(nullptr);
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path);
    // Keeps the folder with its last backslash, so C:\app\test.exe becomes
    // C:\app\commonfilters.dll.
    module = module.substr(0, module.find_last_of('\\') + 1) + "commonfilters.dll";
    // Take the module's registration away, then let the program folder's walk put it back.
    HMODULE library = LoadLibraryA(module.c_str());
    ASSERT_NE(nullptr, library);
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry unregister =
        reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(library, "DllUnregisterServer")));
    ASSERT_NE(nullptr, unregister);
    unregister();
    IBaseFilter* filter = nullptr;
    // The filter must be unavailable first; otherwise the success further down would not show that
    // the walk registered it.
    EXPECT_FALSE(SUCCEEDED(CoCreateInstance(CLSID_SelvaneUntimedRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IBaseFilter, reinterpret_cast<void**>(&filter))));
    {
        // The constructor does the walk. The object is gone before the filter is created again, so
        // the registration has to outlast it.
        StFilterRegistration registration;
        EXPECT_GE(registration.GetRegisteredCount(), 1);
    }
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_SelvaneUntimedRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IBaseFilter, reinterpret_cast<void**>(&filter))));
    // The filter's code lives in the module, so it is released before the library is let go.
    filter->Release();
    FreeLibrary(library);
    CoUninitialize();
}
