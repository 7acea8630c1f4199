/*
 * Tests saving and loading of settings at three levels: named files in the per-user and common
 * folders, passwords and whole objects in files of their own, and the data host with its document.
 * Most checks follow one path: save a known object, damage, lock or remove the file, load into a
 * second object or a changed one, then look at the result code, the object and the bytes on disk.
 * The recurring rule is that a file which could not be read must not be lost to a later save.
 * Loads that end the process run in a child process, which shares only the files and an
 * environment variable with the test.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/CPersistDataHost.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"
#include "mfcutils/persist/StLoadGuard.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "mfcutils/persist/UPersistStorage.h"
#include "mfcutils/persist/tests/DialogDriver.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"
#include "mfcutils/persist/tests/SampleObjects.h"

#include <cstdlib>

namespace {

const char kNotXml[] = "this is not a settings file\r\n";

// A settings object whose load ends the process, as a user ending the
// program during the load does.
class CEndedSettings : public CSampleSettings {
public:
    // ExitProcess runs no destructors of the objects on the stack, so whatever the load set up to
    // mark itself as running stays behind. Code 9 tells this end from the 1 of a load that
    // returned.
    void LoadSelf(const char*, CPersistStorage&) override { ExitProcess(9); }
};

// Files of the per-user and the common folder named for this process, and
// their crash markers, removed afterwards.
class PersistStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[64];
        // The process id makes the names unique to this run. A child process has another id and so
        // another mBase, which is why it must be told the file name.
        wsprintfA(name, "persist-test-%lu", GetCurrentProcessId());
        mBase = name;
    }
    void TearDown() override {
        for (const std::string& path : mMade) {
            DeleteFileA(path.c_str());
            // A guard made and destroyed at once clears the marker that a child ended inside a
            // load left for this path.
            StLoadGuard clear(path.c_str());
        }
    }
    std::string Name(const char* suffix) { return mBase + suffix; }
    // Notes the path for TearDown as well as returning it, so a test must call this for each file
    // it creates, even when it has no use for the path. The folder is the one of the application
    // id current at the call.
    std::string UserPath(const char* suffix) {
        mMade.push_back(
            static_cast<LPCSTR>(UDirectoryUtils::GetUserAppDataDirectory() + Name(suffix).c_str()));
        return mMade.back();
    }
    std::string CommonPath(const char* suffix) {
        mMade.push_back(
            static_cast<LPCSTR>(UDirectoryUtils::GetCommonAppDataDirectory() + Name(suffix).c_str()));
        return mMade.back();
    }
    static CSampleSettings Named(const char* name) {
        CSampleSettings settings;
        settings.mName = name;
        return settings;
    }

    std::string mBase;
    std::vector<std::string> mMade;
};

TEST_F(PersistStorageTest, DefaultAndSystemFilesLiveInTheirFoldersAndLoadBack) {
    // Kept alive over both the save and the load, as in the other tests that read list items back.
    SampleItemClass registered;
    const struct { bool system; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system ? "system" : "default");
        std::string path = c.system ? CommonPath(".xml") : UserPath(".xml");
        CSampleSettings saved = Named("clip");
        saved.mFiles.Add(new CSampleItem);
        std::string file = Name(".xml");
        bool written = c.system ? UPersistStorage::SystemSave(saved, "Video Devices", file.c_str())
                                : UPersistStorage::DefaultSave(saved, "Video Devices", file.c_str());
        ASSERT_TRUE(written);
        // A find result of 0 means the file begins with this text. The space of "Video Devices"
        // becomes an underscore, since an XML element name cannot hold a space.
        EXPECT_EQ(0u,
                  ReadBytes(path).find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Video_Devices>\r\n"));

        CSampleSettings loaded;
        // Starts at a value other than the expected one, so a load that forgot to set it would
        // fail the test. The other tests do the same.
        UPersistStorage::ELoadResult result = UPersistStorage::kFailed;
        bool done = c.system ? UPersistStorage::SystemLoad(loaded, "Video Devices", file.c_str(), &result)
                             : UPersistStorage::DefaultLoad(loaded, "Video Devices", file.c_str(), &result);
        EXPECT_TRUE(done);
        EXPECT_EQ(UPersistStorage::kLoaded, result);
        EXPECT_STREQ("clip", loaded.mName);
        EXPECT_EQ(1, loaded.mFiles.GetItemCount());
    }
}

TEST_F(PersistStorageTest, AMissingFileLoadsNothingAndMaySaveLater) {
    // Called only to have the file removed afterwards: the save at the end creates it.
    UserPath(".xml");
    CSampleSettings settings = Named("defaults");
    UPersistStorage::ELoadResult result = UPersistStorage::kLoaded;
    EXPECT_FALSE(UPersistStorage::DefaultLoad(settings, "Settings", Name(".xml").c_str(), &result));
    EXPECT_EQ(UPersistStorage::kNoFile, result);
    EXPECT_STREQ("defaults", settings.mName);
    // A missing file has nothing to protect, so unlike a failed load it does not block the save.
    EXPECT_TRUE(UPersistStorage::DefaultSave(settings, "Settings", Name(".xml").c_str()));
}

TEST_F(PersistStorageTest, AFileThatCannotBeReadIsReportedAndNeverSavedOver) {
    const struct {
        const char* what;
        bool lock; // held open without sharing while it is loaded
        const char* content;
    } cases[] = {{"not xml", false, kNotXml}, {"locked", true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string suffix = std::string("-") + c.what + ".xml";
        std::string path = UserPath(suffix.c_str());
        std::string file = Name(suffix.c_str());
        CSampleSettings original = Named("precious");
        // Both cases start from a good file; only "not xml" then has its content replaced. The
        // locked file stays good, so that it can be read once the lock is gone.
        ASSERT_TRUE(UPersistStorage::DefaultSave(original, "Settings", file.c_str()));
        if (c.content)
            WriteBytes(path, c.content);
        std::string before = ReadBytes(path);

        // Share mode 0 makes other opens for reading fail while this handle is open, though the
        // bytes on disk are fine.
        HANDLE holder = c.lock
                            ? CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                            : INVALID_HANDLE_VALUE;
        CSampleSettings settings = Named("defaults");
        UPersistStorage::ELoadResult result = UPersistStorage::kLoaded;
        EXPECT_FALSE(UPersistStorage::DefaultLoad(settings, "Settings", file.c_str(), &result));
        // Released before the save below, so that a refusal there comes from the hold on the path
        // and not from the lock; ReadBytes needs the file free as well.
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        EXPECT_EQ(UPersistStorage::kFailed, result);
        EXPECT_STREQ("defaults", settings.mName);
        // The hold is asked for by full path, while load and save take the bare file name.
        EXPECT_TRUE(UPersistStorage::IsHeld(path.c_str()));

        // The program ends and saves what it holds: the file stays as it was.
        EXPECT_FALSE(UPersistStorage::DefaultSave(settings, "Settings", file.c_str()));
        EXPECT_EQ(before, ReadBytes(path));

        // Once the file reads again, it is the program's to save.
        EXPECT_TRUE(UPersistStorage::DefaultLoad(settings, "Settings", file.c_str(), &result) || c.content);
        // The "not xml" file is still unreadable, so the load before this may fail for it and
        // nothing more is asked. For the unlocked file the successful load must lift the hold, and
        // the save must then work.
        if (!c.content) {
            EXPECT_STREQ("precious", settings.mName);
            EXPECT_FALSE(UPersistStorage::IsHeld(path.c_str()));
            EXPECT_TRUE(UPersistStorage::DefaultSave(settings, "Settings", file.c_str()));
        }
    }
}

// A file whose list claims more items than it holds loads what is there and
// says so; it is not held, so the next save writes what the program holds.
TEST_F(PersistStorageTest, ADamagedFileLoadsInPartAndIsReported) {
    SampleItemClass registered;
    std::string path = UserPath("-damaged.xml");
    std::string file = Name("-damaged.xml");
    CSampleSettings original = Named("kept");
    original.mFiles.Add(new CSampleItem);
    original.mFiles.Add(new CSampleItem);
    ASSERT_TRUE(UPersistStorage::DefaultSave(original, "Settings", file.c_str()));
    std::string text = ReadBytes(path);
    size_t count = text.find("<count>2</count>");
    ASSERT_NE(std::string::npos, count);
    // "<count>2</count>" is 16 characters long, and so is its replacement. Only the claimed number
    // changes: 9 items announced, 2 present.
    WriteBytes(path, text.replace(count, 16, "<count>9</count>"));

    CSampleSettings settings;
    UPersistStorage::ELoadResult result = UPersistStorage::kLoaded;
    EXPECT_TRUE(UPersistStorage::DefaultLoad(settings, "Settings", file.c_str(), &result));
    EXPECT_EQ(UPersistStorage::kDamaged, result);
    EXPECT_STREQ("kept", settings.mName);
    EXPECT_EQ(2, settings.mFiles.GetItemCount());
    EXPECT_FALSE(UPersistStorage::IsHeld(path.c_str()));
    EXPECT_TRUE(UPersistStorage::DefaultSave(settings, "Settings", file.c_str()));
    // The save wrote the 2 items really held with a matching count, so the same file now loads as
    // whole.
    EXPECT_TRUE(UPersistStorage::DefaultLoad(settings, "Settings", file.c_str(), &result));
    EXPECT_EQ(UPersistStorage::kLoaded, result);
}

// Run in a child process: loads the file named by the environment and ends
// inside the load.
TEST_F(PersistStorageTest, DISABLED_EndInsideLoad) {
    char file[MAX_PATH] = "";
    // The parent's file name has to come from outside, because Name() would build one from the
    // child's own process id.
    GetEnvironmentVariableA("PERSIST_CRASH_FILE", file, sizeof file);
    CEndedSettings settings;
    UPersistStorage::DefaultLoad(settings, "Settings", file);
    ExitProcess(1); // not reached
}

// Runs only the disabled test above in a child and returns its exit code: 9 when the load ended
// the process, 1 when the load came back, 0xFFFFFFFF when the child could not be started.
DWORD RunChild(const std::string& file) {
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    // The program path is quoted because it may hold spaces. The filter alone would not run a test
    // named DISABLED_, hence the first flag.
    std::string command =
        std::string("\"") + program +
        ".so\" --gtest_also_run_disabled_tests --gtest_filter=PersistStorageTest.DISABLED_EndInsideLoad";
    // Must be set before the child starts: CreateProcessA gets no environment block, so the child
    // inherits this process's variables as they are at that moment.
    SetEnvironmentVariableA("PERSIST_CRASH_FILE", file.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 0xFFFFFFFF;
    // Waits a minute at most. A child still running then reports STILL_ACTIVE (259), which fails
    // the callers' comparison with 9 rather than hanging the test run.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

// A run that ends inside a load may have been ended by the user: the file
// is read again at the next start, and given up only when the load ended a
// second time in a row (a load that crashes or never ends does so every
// time). Then that file alone is skipped once and never saved over.
TEST_F(PersistStorageTest, ALoadEndedTwiceInARowIsSkippedOnceAndNeverSavedOver) {
    std::string crashedPath = UserPath("-crashed.xml");
    std::string otherPath = UserPath("-other.xml");
    std::string crashed = Name("-crashed.xml"), other = Name("-other.xml");
    CSampleSettings original = Named("precious");
    ASSERT_TRUE(UPersistStorage::DefaultSave(original, "Settings", crashed.c_str()));
    ASSERT_TRUE(UPersistStorage::DefaultSave(original, "Settings", other.c_str()));
    std::string before = ReadBytes(crashedPath);

    // Code 9 also proves that the file was read, as the exit sits in LoadSelf; a skipped load
    // would return and give 1.
    ASSERT_EQ(9u, RunChild(crashed));
    // The second run reads it again, and ends again.
    ASSERT_EQ(9u, RunChild(crashed));

    // The next run: the other file loads first and is not affected.
    CSampleSettings settings;
    UPersistStorage::ELoadResult result = UPersistStorage::kFailed;
    EXPECT_TRUE(UPersistStorage::DefaultLoad(settings, "Settings", other.c_str(), &result));
    EXPECT_STREQ("precious", settings.mName);

    // The load of the other file left "precious" here, which would hide a load of the crashed
    // file. With "defaults" in place the check below can tell them apart.
    settings.mName = "defaults";
    EXPECT_FALSE(UPersistStorage::DefaultLoad(settings, "Settings", crashed.c_str(), &result));
    EXPECT_EQ(UPersistStorage::kSkipped, result);
    EXPECT_STREQ("defaults", settings.mName);
    // A skipped file is protected like an unreadable one: the defaults in memory must not replace
    // it.
    EXPECT_FALSE(UPersistStorage::DefaultSave(settings, "Settings", crashed.c_str()));
    EXPECT_EQ(before, ReadBytes(crashedPath));

    // The load after the skipped one is tried again.
    EXPECT_TRUE(UPersistStorage::DefaultLoad(settings, "Settings", crashed.c_str(), &result));
    // The skip used up the two ended loads, and the refused save left the content alone, so the
    // old name comes back.
    EXPECT_STREQ("precious", settings.mName);
}

// A run ended once inside a load leaves the file to be read at the next start.
TEST_F(PersistStorageTest, ALoadEndedOnceIsReadAgain) {
    std::string path = UserPath("-ended.xml");
    std::string file = Name("-ended.xml");
    CSampleSettings original = Named("precious");
    ASSERT_TRUE(UPersistStorage::DefaultSave(original, "Settings", file.c_str()));
    ASSERT_EQ(9u, RunChild(file));
    CSampleSettings settings;
    UPersistStorage::ELoadResult result = UPersistStorage::kFailed;
    EXPECT_TRUE(UPersistStorage::DefaultLoad(settings, "Settings", file.c_str(), &result));
    EXPECT_EQ(UPersistStorage::kLoaded, result);
    EXPECT_STREQ("precious", settings.mName);
    // One ended load leads neither to a skip nor to a hold.
    EXPECT_FALSE(UPersistStorage::IsHeld(path.c_str()));
}

TEST(UPersistUtils, PasswordsAreStoredProtectedAndReadBack) {
    CString protectedText = UPersistUtils::Encrypt("s3cret pass");
    EXPECT_FALSE(protectedText.IsEmpty());
    EXPECT_EQ(-1, protectedText.Find("s3cret"));
    // SpanIncluding gives the leading run of the listed characters. It is as long as the whole
    // text only when each character is an upper-case hex digit.
    EXPECT_EQ(protectedText.GetLength(),
              static_cast<int>(protectedText.SpanIncluding("0123456789ABCDEF").GetLength()));
    EXPECT_STREQ("s3cret pass", UPersistUtils::Decrypt(protectedText));
    // Cut to the same length, so that the longer password's extra length cannot be what makes the
    // texts differ.
    EXPECT_STRNE(protectedText, UPersistUtils::Encrypt("s3cret pass2").Left(protectedText.GetLength()));

    CString tampered = protectedText;
    // Two digits make a byte, so the second digit from the end is the high half of the last byte.
    // The text keeps its length and stays valid hex; only the content is wrong.
    tampered.SetAt(tampered.GetLength() - 2, tampered[tampered.GetLength() - 2] == '0' ? '1' : '0');
    // The blob's ids followed by zeros, as a damaged file gave it: its
    // encrypted data is empty, and the system's unprotect read it out of bounds.
    CString zeros = protectedText.Left(2 * 40) + CString('0', 2 * 400);
    // Ranges from text that is no hex at all to hex of the wrong content. "ABC" has half a byte
    // too many, "00112233" is just 4 bytes, and zeros holds 40 real bytes (80 digits) followed by
    // 400 zero bytes (800 digits).
    const struct {
        const char* what;
        CString text;
    } unreadable[] = {{"empty", ""},
                      {"tampered", tampered},
                      {"clear text", "s3cret pass"},
                      {"odd", "ABC"},
                      {"plain hex", "00112233"},
                      {"ids and zeros", zeros},
                      {"cut in half", protectedText.Left(protectedText.GetLength() / 2)}};
    for (const auto& c : unreadable)
        EXPECT_STREQ("", UPersistUtils::Decrypt(c.text)) << c.what;
    EXPECT_STREQ("", UPersistUtils::Encrypt(""));
}

TEST(UPersistUtils, APasswordSavedThroughTheXmlStorageLoadsBackAndAnAbsentOneIsEmpty) {
    TestTempFolder folder;
    std::string path = folder.Path("ftp.xml");
    {
        CXmlPersistStorage storage("", path.c_str());
        storage.EnterObject("Settings");
        storage.Save("password", static_cast<LPCSTR>(UPersistUtils::Encrypt("pw")));
        storage.Save("empty", static_cast<LPCSTR>(UPersistUtils::Encrypt("")));
        storage.LeaveObject();
    }
    // An empty password encrypts to an empty text, for which the storage writes no element. Such a
    // password therefore looks the same in the file as one that was not saved.
    EXPECT_EQ(std::string::npos, ReadBytes(path).find("<empty>"));
    CXmlReaderPersistStorage reader("", path.c_str());
    reader.EnterObject("Settings");
    CString password = "old";
    UPersistUtils::DecryptLoad(reader, "password", password);
    EXPECT_STREQ("pw", password);
    for (const char* key : {"empty", "absent"}) {
        // Set anew for each key, to show that an absent value empties the password instead of
        // leaving the old one.
        password = "old";
        UPersistUtils::DecryptLoad(reader, key, password);
        EXPECT_STREQ("", password) << key;
    }
}

TEST(UPersistUtils, WholeObjectsRoundTripThroughBinaryFiles) {
    SampleItemClass registered;
    TestTempFolder folder;
    std::string path = folder.Path("top.bin");
    CSampleSettings saved;
    saved.mName = "binary";
    // 25.0 has an exact binary form, so the loaded value can be compared without a tolerance.
    saved.mRate = 25.0;
    saved.mFiles.Add(new CSampleItem);
    ASSERT_TRUE(UPersistUtils::Save(path.c_str(), saved));
    CSampleSettings loaded;
    ASSERT_TRUE(UPersistUtils::Load(path.c_str(), loaded));
    EXPECT_STREQ("binary", loaded.mName);
    EXPECT_EQ(25.0, loaded.mRate);
    EXPECT_EQ(1, loaded.mFiles.GetItemCount());

    loaded.mName = "kept";
    EXPECT_FALSE(UPersistUtils::Load(folder.Path("missing.bin").c_str(), loaded));
    EXPECT_STREQ("kept", loaded.mName);
    // Save does not create the missing folder; it fails.
    EXPECT_FALSE(UPersistUtils::Save(folder.Path("no folder\\top.bin").c_str(), saved));
}

TEST(UPersistUtils, ABinarySaveThatRunsOutOfRoomLeavesTheOldFileWhole) {
    TestTempFolder folder;
    std::string path = folder.Path("top.bin");
    CSampleSettings settings;
    settings.mName = "old";
    ASSERT_TRUE(UPersistUtils::Save(path.c_str(), settings));
    std::string old = ReadBytes(path);
    // 300000 characters cannot fit below the limit of 100000 bytes, so this save has to fail for
    // lack of room.
    settings.mName = CString('x', 300000);
    LimitFileSize(100000);
    // The result is kept and checked only after the limit is lifted, so that the limit covers the
    // save alone.
    bool written = UPersistUtils::Save(path.c_str(), settings);
    RestoreFileSize();
    EXPECT_FALSE(written);
    EXPECT_EQ(old, ReadBytes(path));
    // One file means that the failed save left no partial file beside the old one.
    EXPECT_EQ(1, folder.FileCount());
}

// A data host whose failure reports are counted instead of shown.
class CTestDataHost : public CPersistDataHost {
public:
    int mReports = 0;
    CString mReported;

protected:
    void ReportOpenFailure(const char* path) override {
        ++mReports;
        mReported = path;
    }
};

TEST(CPersistDataHost, TheDescriptionNamesTheApplication) {
    EXPECT_STREQ("Data", CPersistDataHost::GetFileDescription());
    StApplicationId id(63387);
    EXPECT_STREQ("Selvane Quillo Video for PSP data", CPersistDataHost::GetFileDescription());
}

TEST(CPersistDataHost, TheDocumentLivesInDataXmlOfTheUserFolder) {
    std::string path = static_cast<LPCSTR>(UDirectoryUtils::GetUserAppDataDirectory() + "Data.xml");
    // "Data.xml" is a fixed name, not one for each process, so a file from an earlier run must go
    // before the test can show that none is created.
    DeleteFileA(path.c_str());
    CTestDataHost host;
    EXPECT_FALSE(host.SaveDefault()); // no document yet
    EXPECT_FALSE(Exists(path));
    CSampleSettings document;
    document.mName = "list";
    host.SetDataObject(&document);
    EXPECT_TRUE(host.SaveDefault());
    EXPECT_EQ(0u, ReadBytes(path).find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Settings>\r\n"));
    // Changed in memory after the save, so "list" can come back only from the file.
    document.mName = "changed";
    EXPECT_TRUE(host.LoadDefault());
    EXPECT_STREQ("list", document.mName);
    DeleteFileA(path.c_str());
}

// The document is never written over a file it could not read whole: that
// file is kept beside it at the load, each time under a new name, and the
// saves that follow replace "Data.xml" only.
TEST(CPersistDataHost, AFileNotReadWholeIsKeptAsideAtTheLoadAndThenSavedOver) {
    SampleItemClass registered;
    const std::string path = static_cast<LPCSTR>(CPersistDataHost::GetDefaultPath());
    const std::string kept[] = {path + ".damaged", path + ".damaged-2", path + ".damaged-3"};
    auto cleanUp = [&] {
        DeleteFileA(path.c_str());
        for (const std::string& name : kept)
            DeleteFileA(name.c_str());
    };
    // These names are fixed too. Copies left by an earlier run would shift the numbering that the
    // test expects.
    cleanUp();
    CSampleSettings original;
    original.mName = "precious";
    original.mFiles.Add(new CSampleItem);
    CTestDataHost writer;
    writer.SetDataObject(&original);
    ASSERT_TRUE(writer.SaveDefault());
    const std::string whole = ReadBytes(path);
    std::string damaged = whole;
    size_t count = damaged.find("<count>1</count>");
    ASSERT_NE(std::string::npos, count);
    // The count becomes -1 while the one item stays in the file.
    damaged.replace(count, 16, "<count>-1</count>");

    const struct {
        const char* what;
        std::string bytes;
        UPersistStorage::ELoadResult result;
    } cases[] = {{"damaged", damaged, UPersistStorage::kDamaged},
                 {"not xml", kNotXml, UPersistStorage::kFailed},
                 {"a single zero byte", std::string(1, '\0'), UPersistStorage::kFailed}};
    // The order matters: each round finds the copies of the rounds before it and must take the
    // next free name, kept[i].
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].what);
        WriteBytes(path, cases[i].bytes);
        CSampleSettings document;
        CTestDataHost host;
        host.SetDataObject(&document);
        host.LoadDefault();
        // The load's own return value is left unchecked; the result code is what tells the cases
        // apart.
        EXPECT_EQ(cases[i].result, host.GetLoadResult());
        EXPECT_FALSE(host.WasReadWhole());
        EXPECT_EQ(kept[i], static_cast<LPCSTR>(host.GetKeptFile())) << "earlier copies stay";
        EXPECT_EQ(cases[i].bytes, ReadBytes(kept[i]));
        document.mName = "new";
        // Unlike DefaultSave on a held file, this save goes through, because the unread bytes
        // already lie in the kept copy.
        EXPECT_TRUE(host.SaveDefault());
        EXPECT_NE(std::string::npos, ReadBytes(path).find("<name>new</name>"));
        EXPECT_EQ(cases[i].bytes, ReadBytes(kept[i]));
    }

    // A file read whole is not copied.
    WriteBytes(path, whole);
    CSampleSettings document;
    CTestDataHost host;
    host.SetDataObject(&document);
    EXPECT_TRUE(host.LoadDefault());
    EXPECT_TRUE(host.WasReadWhole());
    EXPECT_TRUE(host.GetKeptFile().IsEmpty());
    // "-4" is the next name a copy would have taken.
    EXPECT_FALSE(Exists(path + ".damaged-4"));
    cleanUp();
}

TEST(CPersistDataHost, OpeningAFileThatIsNotADocumentReportsItAndKeepsTheDocument) {
    TestTempFolder folder;
    std::string foreign = folder.Path("foreign.xml");
    WriteBytes(foreign, kNotXml);
    CSampleSettings document;
    document.mName = "current";
    document.mFiles.Add(new CSampleItem);
    CTestDataHost host;
    host.SetDataObject(&document);
    {
        DialogDriver driver(CFilePrompter::kOpenTitle, foreign.c_str());
        EXPECT_FALSE(host.LoadData());
        // LoadData returns false for a refused file and for a cancelled prompt alike, so this
        // makes sure that the prompt did appear and was answered.
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_EQ(1, host.mReports);
    EXPECT_STREQ(foreign.c_str(), host.mReported);
    EXPECT_STREQ("current", document.mName);
    EXPECT_EQ(1, document.mFiles.GetItemCount());

    {
        // A null path makes the driver cancel the prompt.
        DialogDriver driver(CFilePrompter::kOpenTitle, nullptr);
        EXPECT_FALSE(host.LoadData());
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_EQ(1, host.mReports); // a cancelled prompt is no failure
    EXPECT_STREQ("current", document.mName);
}

TEST(CPersistDataHost, FileSaveAndFileOpenUseTheChosenFile) {
    SampleItemClass registered;
    TestTempFolder folder;
    std::string chosen = folder.Path("mine.xml");
    CSampleSettings document;
    document.mName = "saved";
    CTestDataHost host;
    host.SetDataObject(&document);
    {
        DialogDriver driver(CFilePrompter::kSaveTitle, chosen.c_str());
        EXPECT_TRUE(host.SaveData());
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_EQ(0u, ReadBytes(chosen).find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Settings>\r\n"));
    // The change shows that the name comes from the chosen file.
    document.mName = "changed";
    {
        DialogDriver driver(CFilePrompter::kOpenTitle, chosen.c_str());
        EXPECT_TRUE(host.LoadData());
        ASSERT_TRUE(driver.Answered());
    }
    EXPECT_STREQ("saved", document.mName);
    EXPECT_EQ(0, host.mReports);
}

} // namespace
