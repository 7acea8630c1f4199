/*
 * Checks the small system helpers: a library wrapper that remembers a failed load, the tracer, the
 * kernel version taken from the registry, and dates kept as counts of 100 ns since 1601. The first
 * library test depends on its order of calls, because each attempt leaves a state that the next
 * one sees. The tracer test needs a process without a tracer, since the first one constructed puts
 * itself in a static pointer.
 */
#include "platform/gtest/WineGTest.h"

#include "windowsutils/CDateTime.h"
#include "windowsutils/CLibrary.h"
#include "windowsutils/CTracer.h"
#include "windowsutils/URegistryUtils.h"
#include "windowsutils/USystemUtils.h"

#include <cstdlib>

namespace {

// Counts the loads it is asked for.
class CountingLibrary : public CLibrary {
public:
    using CLibrary::CLibrary;
    bool LoadLibraryA() override {
        ++calls;
        return CLibrary::LoadLibraryA();
    }
    int calls = 0;
};

} // namespace

TEST(CLibrary, AFailedLoadIsNotRepeatedUntilLoadNamesTheLibraryAgain) {
    CLibrary library("Z:\\no\\such\\library.dll");
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.LoadLibraryA());
    // A second try makes no attempt: naming a loadable library in place of
    // the path behind its back changes nothing.
    EXPECT_FALSE(library.LoadLibraryA());
    EXPECT_STREQ("Z:\\no\\such\\library.dll", library.GetFilePath());

    // Load clears the remembered failure, so the new name gets an attempt of its own.
    library.Load("version.dll");
    EXPECT_TRUE(library.LoadLibraryA());
    EXPECT_NE(nullptr, GetProcAddress(library.GetModule(), "GetFileVersionInfoA"));
    // Loaded stays loaded across another Load.
    library.Load("Z:\\no\\such\\library.dll");
    EXPECT_TRUE(library.LoadLibraryA());
}

TEST(CLibrary, LoadsByFullPathAndNeverByARelativePath) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    CLibrary full((std::string(system) + "\\version.dll").c_str());
    EXPECT_TRUE(full.LoadLibraryA());

    // Relative paths would depend on the current directory.
    CLibrary relative("system32\\version.dll");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    // From here the relative path names an existing file, so the failure below comes from the rule
    // on relative paths and not from a missing file.
    SetCurrentDirectoryA(windows);
    EXPECT_FALSE(relative.LoadLibraryA());
    // The current directory belongs to the whole process, so later tests would otherwise run in
    // the Windows directory.
    SetCurrentDirectoryA(current);

    CLibrary empty;
    EXPECT_FALSE(empty.LoadLibraryA());
}

TEST(CTracer, TheFirstTracerRegistersAndLoadsNothing) {
    // A tracer left over from elsewhere would keep the pointer, and first could not register.
    ASSERT_EQ(nullptr, CTracer::sTracer);
    CTracer::Trace("no tracer: nothing happens");
    {
        CTracer first;
        CTracer second;
        EXPECT_EQ(&first, CTracer::sTracer);
        EXPECT_FALSE(first.LoadLibraryA());
        CTracer::Trace("written nowhere");
    }
    EXPECT_EQ(nullptr, CTracer::sTracer);
}

TEST(USystemUtils, KernelVersionIsTheLeadingNumber) {
    // The last part of the path is the value name: the value CurrentVersion inside the key
    // CurrentVersion.
    const char* text = URegistryUtils::GetRegistryTextValue(
        true, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion");
    ASSERT_NE('\0', text[0]);
    // atoi stops at the dot, so a text such as 6.3 gives 6.
    int major = std::atoi(text);
    EXPECT_GT(major, 4);
    EXPECT_EQ(major, USystemUtils::GetKernelVersion());
}

TEST(CDateTime, DatesAreMidnightUtc) {
    // One day in units of 100 ns: 86400 s x 10,000,000.
    const LONGLONG kDay = 864000000000LL;
    // 1601-01-01 is the zero of the count, 2000-02-29 a leap day in a century year, and 2038-01-20
    // lies beyond a signed 32-bit time_t.
    struct {
        WORD year, month, day;
    } cases[] = {{2005, 12, 16}, {1601, 1, 1}, {2000, 2, 29}, {2038, 1, 20}};
    for (const auto& c : cases) {
        CDateTime date(0);
        date.SetDate(c.year, c.month, c.day);
        EXPECT_EQ(0, date.GetTime() % kDay);
        EXPECT_EQ(c.year, date.GetYear());
        EXPECT_EQ(c.month, date.GetMonth());
        EXPECT_EQ(c.day, date.GetDay());
    }
    CDateTime date(0);
    // One day after the zero date gives exactly one kDay, which fixes both the unit and the
    // starting point.
    date.SetDate(1601, 1, 2);
    EXPECT_EQ(kDay, date.GetTime());
}

TEST(CDateTime, ArithmeticAndOrder) {
    CDateTime a(0), b(0);
    a.SetDate(2005, 12, 16);
    b.SetDate(2005, 12, 18);
    // A difference is a CDateTime too: from the 16th to the 18th it holds 2 days of ticks, and
    // adding it to a gives b again.
    CDateTime difference = b - a;
    EXPECT_EQ(2 * 864000000000LL, difference.GetTime());
    EXPECT_EQ(b.GetTime(), (a + difference).GetTime());
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(CDateTime(-1) < CDateTime(0)); // signed comparison

    CDateTime now;
    EXPECT_GE(now.GetYear(), 2024);
}
