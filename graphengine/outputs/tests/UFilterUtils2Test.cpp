/*
 * Exercises the filter factory and the installed-format checks with real COM filters. Two
 * registries shared by the whole process carry the results: the format table, whose entries hold
 * multiplexer ids and the tested and loaded flags, and the filter tracker, which remembers each
 * filter id that was tried and how it went. The probing tests put a format back to untested, ask
 * whether it is installed, and read from the tracker what was tried. Since neither registry is
 * reset between tests, a test must put back entries that others rely on and allow for answers
 * remembered from earlier ones.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CHandle.h"
#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatType.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/outputs/CFilterCheck.h"
#include "graphengine/outputs/CFilterTracker.h"
#include "graphengine/outputs/UFilterUtils2.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the id as text without braces, the way the constants below spell it.
GUID Id(const char* text) { return UGuidUtils::GuidFromString(text); }

// The class ids of DirectShow's own File Writer and AVI multiplexer. Several tests need both to be
// creatable on the machine.
const char kPlatformFileWriter[] = "8596E5F0-0DA5-11D0-BD21-00A0C911CE86";
const char kAviMux[] = "E2510970-F137-11CE-8B67-00AA00A3F1A6";
// Class ids that name no filter.
const char kMissingMux[] = "5B0CBE21-5F6A-4E2B-9A0D-3C8F4E1D2A70";
// Differs from the first missing id only in its last digit, so the tracker keeps separate items
// and a test can tell which of the two was tried.
const char kMissingMux2[] = "5B0CBE21-5F6A-4E2B-9A0D-3C8F4E1D2A71";

// COM is set up once for the suite, while the format table and the tracker run on from test to
// test. Retest is what gives a single format a fresh start.
class FilterUtilsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // COM must be running on this thread before a filter can be created.
        CoInitialize(nullptr);
        sAppData = new RedirectedAppData;
    }
    static void TearDownTestSuite() {
        delete sAppData;
        CoUninitialize();
    }

    // The registry entry of id, untested again, with the given multiplexers.
    static CFormatType& Format(ESplitterType id) {
        // The id must be one the table holds. Callers get the shared entry itself, so what they
        // set stays set for later tests.
        CFormatType* type = CFormatTypes::sFormatTypes().FindFileType(id);
        EXPECT_NE(nullptr, type) << id;
        return *type;
    }
    // Clearing both flags makes the next NoneAliasFormatInstalled call probe the format again
    // instead of repeating its kept answer. GUID_NULL means no multiplexer in that place. The
    // tracker is not touched, so a filter it already knows is not forgotten here.
    static void Retest(ESplitterType id, const GUID& mux, const GUID& mux2) {
        CFormatType& type = Format(id);
        type.SetTested(false);
        type.SetLoaded(false);
        type.SetMuxId(mux);
        type.SetMux2Id(mux2);
    }
    // Names of the plain files directly in the folder, which is passed without a trailing
    // backslash. Subfolders are skipped, and with them the . and .. entries. A folder that cannot
    // be searched gives an empty list.
    static std::vector<std::string> FolderFiles(const std::string& folder) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileA(find, &found));
        FindClose(find);
        return names;
    }

    static RedirectedAppData* sAppData;
};

RedirectedAppData* FilterUtilsTest::sAppData = nullptr;

// Name and class id are checked separately because formats can share one and differ in the other:
// 1300 and 1700 use the same class id, but one reads Flash Writer and the other File Writer.
TEST_F(FilterUtilsTest, WriterPerFormatWithItsDisplayName) {
    struct Row {
        LONG id;
        const char* name;
        const char* clsid;
    };
    const Row rows[] = {
        {100, "File Writer", kPlatformFileWriter},
        {110, "File Writer", kPlatformFileWriter},
        {190, "File Writer", kPlatformFileWriter},
        {1600, "File Writer", kPlatformFileWriter},
        {350, "File Writer", "27E389B6-F54A-46F2-8798-E656BF80F2EA"},
        {900, "File Writer", "27E389B6-F54A-46F2-8798-E656BF80F2EA"},
        {1300, "Flash Writer", "0ED94708-EE06-426B-B730-25698EEF3C82"},
        {1700, "File Writer", "0ED94708-EE06-426B-B730-25698EEF3C82"},
        {2000, "ff MPEG1 Writer", "8F3AB018-FD82-43AC-AB53-4B817B671B43"},
        {2022, "ff MPEG4 PSP Writer", "2364A99C-24BF-41A4-ADAA-755A542717DC"},
    };
    CDirectShowGraph graph;
    for (const Row& row : rows) {
        // The caller owns the new filter. It is destroyed at the end of each pass, while the graph
        // it was made for still exists.
        std::unique_ptr<COutputFilter> writer(UFilterUtils2::CreateOutput(&graph, ESplitterType(row.id)));
        ASSERT_NE(nullptr, writer) << row.id;
        EXPECT_STREQ(row.name, writer->GetName()) << row.id;
        EXPECT_TRUE(writer->GetId() == Id(row.clsid)) << row.id;
    }
    // The concrete class counts too, not just name and id. The temporary unique_ptr lives until
    // the end of the full expression, long enough for the cast to inspect the filter.
    EXPECT_NE(nullptr,
              dynamic_cast<CStandardFileWriter*>(
                  std::unique_ptr<COutputFilter>(UFilterUtils2::CreateOutput(&graph, kSplitterAvi)).get()));
    EXPECT_NE(
        nullptr,
        dynamic_cast<CffPspWriter*>(
            std::unique_ptr<COutputFilter>(UFilterUtils2::CreateOutput(&graph, kSplitterPspMpeg4)).get()));

    // These ids lead to no writer. The answer is null and not some default writer, so callers have
    // to check for it.
    for (LONG id : {0L, 290L, 490L, 495L, 800L, 1400L, 1900L, 3000L, 3010L, 4000L, 4010L, 9000L})
        EXPECT_EQ(nullptr, UFilterUtils2::CreateOutput(&graph, ESplitterType(id))) << id;

    // The writers of the formats this product switches off are chosen all the same.
    struct Named {
        LONG id;
        const char* name;
    } named[] = {{200, "WMV Writer"},           {250, "WMV Writer"},           {251, "WMV Writer"},
                 {300, "Dornel MPEG Writer"},   {420, "Dornel MPEG Writer"},   {600, "QuickTime Writer"},
                 {611, "QuickTime DV Export"},  {620, "QuickTime FLC Export"}, {631, "QuickTime 3GP Export"},
                 {640, "QuickTime MP4 Export"}, {650, "QuickTime AIF Export"}, {1000, "RealMedia Writer"},
                 {1800, "File Writer"}};
    // Only the names are compared here, and several ids share one, such as 200, 250 and 251 for
    // WMV Writer.
    for (const Named& row : named) {
        std::unique_ptr<COutputFilter> writer(UFilterUtils2::CreateOutput(&graph, ESplitterType(row.id)));
        ASSERT_NE(nullptr, writer) << row.id;
        EXPECT_STREQ(row.name, writer->GetName()) << row.id;
    }
}

// Reads the table as it stands, with no Retest first, so a test that changes the AVI entry's
// multiplexers has to put them back.
TEST_F(FilterUtilsTest, MultiplexersComeFromTheRegistry) {
    CDirectShowGraph graph;
    std::unique_ptr<CMuxFilter> mux(UFilterUtils2::CreateMultiplexer(&graph, kSplitterAvi));
    ASSERT_NE(nullptr, mux);
    EXPECT_STREQ("Mux", mux->GetName());
    EXPECT_TRUE(mux->GetId() == Id(kAviMux));
    // AVI has one multiplexer; DV has two, the second the AVI one.
    EXPECT_EQ(nullptr, UFilterUtils2::CreateMultiplexer2(&graph, kSplitterAvi));
    std::unique_ptr<CMuxFilter> dv2(UFilterUtils2::CreateMultiplexer2(&graph, kSplitterAviDv));
    ASSERT_NE(nullptr, dv2);
    EXPECT_TRUE(dv2->GetId() == Id(kAviMux));
    // 4242 is not a registered format, and both calls answer that with null.
    EXPECT_EQ(nullptr, UFilterUtils2::CreateMultiplexer(&graph, ESplitterType(4242)));
    EXPECT_EQ(nullptr, UFilterUtils2::CreateMultiplexer2(&graph, ESplitterType(4242)));
}

// A probe tries the first multiplexer, then the second, then the writer, and stops at the first
// one that fails. The tracker shows how far it got, because it gains an item for each filter that
// was tried.
TEST_F(FilterUtilsTest, AMissingMultiplexerFailsTheFormatBeforeItsWriter) {
    // The image writer is tried by no other test here.
    const GUID image = Id("0ED94708-EE06-426B-B730-25698EEF3C82");
    // If the tracker already knew this writer, the null checks below would fail although the probe
    // had stopped in time.
    ASSERT_EQ(nullptr, CFilterTracker::sFilterTracker().Find(image));
    Retest(kSplitterImageFiles, Id(kMissingMux), GUID_NULL);
    EXPECT_FALSE(UFilterUtils2::NoneAliasFormatInstalled(kSplitterImageFiles));
    // A failure is an answer too: the entry counts as tested but not loaded.
    EXPECT_TRUE(Format(kSplitterImageFiles).GetTested());
    EXPECT_FALSE(Format(kSplitterImageFiles).GetLoaded());
    // IsTested returns whether the id was tried and reports the outcome through its second
    // argument. Starting from true shows that the false was really written.
    bool installed = true;
    EXPECT_TRUE(CFilterTracker::sFilterTracker().IsTested(Id(kMissingMux), installed));
    EXPECT_FALSE(installed);
    EXPECT_EQ(nullptr, CFilterTracker::sFilterTracker().Find(image)) << "the writer was tried";

    // A failing second multiplexer stops the test the same way.
    Retest(kSplitterImageFiles, Id(kAviMux), Id(kMissingMux2));
    // The AVI multiplexer can be created, so the probe now gets as far as the second id.
    EXPECT_FALSE(UFilterUtils2::NoneAliasFormatInstalled(kSplitterImageFiles));
    // There is an item although the filter could not be made: Find tells what was tried, not what
    // works.
    EXPECT_TRUE(CFilterTracker::sFilterTracker().Find(Id(kMissingMux2)) != nullptr);
    EXPECT_EQ(nullptr, CFilterTracker::sFilterTracker().Find(image));
}

// Uses the number of tracker items to see whether a format brought in new filters or reused those
// already known.
TEST_F(FilterUtilsTest, SharedWriterIsCreatedOnceAndAnswersAreKept) {
    CFilterTracker& tracker = CFilterTracker::sFilterTracker();
    Retest(kSplitterAvi, Id(kAviMux), GUID_NULL);
    ASSERT_TRUE(UFilterUtils2::NoneAliasFormatInstalled(kSplitterAvi))
        << "Wine's AVI multiplexer and file writer";
    // Taken after the AVI probe, when writer and multiplexer both have their items. If the count
    // stays the same later, no new filter id was added.
    int items = tracker.GetItemCount();
    ASSERT_NE(nullptr, tracker.Find(Id(kPlatformFileWriter)));
    ASSERT_NE(nullptr, tracker.Find(Id(kAviMux)));

    // WAV shares the writer; with the AVI multiplexer it adds no item.
    Retest(kSplitterWav, Id(kAviMux), GUID_NULL);
    EXPECT_TRUE(UFilterUtils2::NoneAliasFormatInstalled(kSplitterWav));
    EXPECT_EQ(items, tracker.GetItemCount());

    // A tested format keeps its answer whatever changes later.
    Format(kSplitterAvi).SetMuxId(Id(kMissingMux));
    // A fresh probe would fail on the missing id, so true can only be the answer kept in the
    // entry.
    EXPECT_TRUE(UFilterUtils2::NoneAliasFormatInstalled(kSplitterAvi));
    EXPECT_EQ(items, tracker.GetItemCount());
    // Other tests share this entry and expect the real multiplexer in it.
    Format(kSplitterAvi).SetMuxId(Id(kAviMux));

    // A format without multiplexers and writer counts once the graph exists.
    Retest(kSplitterAvi, GUID_NULL, GUID_NULL);
    CFormatType& avi = Format(kSplitterAvi);
    // Only the multiplexer ids were cleared. The writer was already tried above.
    EXPECT_TRUE(UFilterUtils2::NoneAliasFormatInstalled(kSplitterAvi));
    // The first id is put back. The second stays null, which is what the multiplexer test expects
    // of AVI.
    avi.SetMuxId(Id(kAviMux));
    EXPECT_FALSE(UFilterUtils2::NoneAliasFormatInstalled(ESplitterType(4242)));
}

// Plants files under likely probe names, forces a writer probe, and then checks that their text is
// unchanged and that no further file is there.
TEST_F(FilterUtilsTest, ProbeLeavesTheUsersFilesAlone) {
    std::string folder = static_cast<LPCSTR>(UDirectoryUtils::GetUserAppDataDirectory());
    ASSERT_TRUE(UDirectoryUtils::CreateDirectoryIfNotExist(folder.c_str()));
    // Drops the trailing backslash, because the paths below add their own.
    folder.resize(folder.size() - 1);
    // Files a user may keep in the folder under the names a probe could pick.
    const std::vector<std::string> kept = {"test.avi", "test.mkv", "test_0.mkv"};
    for (const std::string& name : kept)
        WriteFileText(folder + "\\" + name, "the user's " + name);

    CFilterTracker& tracker = CFilterTracker::sFilterTracker();
    // Matroska writes through the platform File writer; make it be tried here.
    CFilterCheck* remembered = tracker.Find(Id(kPlatformFileWriter));
    // An item left by an earlier test would answer for the writer, and nothing would be probed.
    // Giving that item another id hides it from the lookup. When this test runs alone there is no
    // such item and nothing to hide.
    if (remembered)
        remembered->SetId(Id(kMissingMux2));
    Retest(kSplitterMatroska, GUID_NULL, GUID_NULL);
    UFilterUtils2::NoneAliasFormatInstalled(kSplitterMatroska);
    // With the old item hidden, only a new attempt can have put one under this id.
    ASSERT_NE(nullptr, tracker.Find(Id(kPlatformFileWriter))) << "the writer was probed";
    // Left as it was, the old item would pass for the missing multiplexer whose id it borrowed.
    if (remembered)
        remembered->SetId(Id(kPlatformFileWriter));

    for (const std::string& name : kept)
        EXPECT_EQ("the user's " + name, ReadFileText(folder + "\\" + name)) << name;
    // The folder must have held no other plain file before the test, or that file would be counted
    // as the probe's.
    std::vector<std::string> files = FolderFiles(folder);
    EXPECT_EQ(kept.size(), files.size()) << "the probe left a file behind";

    // The probe's name is one nobody holds.
    std::string path = static_cast<LPCSTR>(UFilterUtils2::GetUniqueTestPath(folder.c_str(), "mkv"));
    // The extra character takes in the separator: for a folder C:\A of 4 characters, the first 5
    // must read C:\A\.
    EXPECT_EQ(folder + "\\", path.substr(0, folder.size() + 1));
    // The name is only chosen, not reserved, so no file stands there yet.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    WriteFileText(path, "taken");
    // Now that a file holds the first name, the same request has to give a different one.
    EXPECT_NE(path, static_cast<LPCSTR>(UFilterUtils2::GetUniqueTestPath(folder.c_str(), "mkv")));
    // These deletions matter to a repeated run, which again counts the files in the folder.
    DeleteFileA(path.c_str());
    for (const std::string& name : kept)
        DeleteFileA((folder + "\\" + name).c_str());
}

// An alias format needs a matching video codec as well as its filters, but only while a codec list
// exists. The test goes through a missing list, a list without DivX, and a missing list again.
TEST_F(FilterUtilsTest, AliasFormatsNeedAMatchingVideoCodec) {
    Retest(kSplitterAvi, Id(kAviMux), GUID_NULL);
    Retest(kSplitterDivx, Id(kAviMux), GUID_NULL);
    ASSERT_EQ(nullptr, CVideoCodecsInfo::sInfo);
    // Without a codec list the alias counts as its own format.
    EXPECT_EQ(UFilterUtils2::NoneAliasFormatInstalled(kSplitterDivx),
              UFilterUtils2::FormatInstalled(kSplitterDivx));
    EXPECT_TRUE(UFilterUtils2::FormatInstalled(kSplitterDivx));
    // Without a list the two calls disagree: FormatInstalled lets the alias through, while
    // AliasSupported says no.
    EXPECT_FALSE(UFilterUtils2::AliasSupported(kSplitterAvi, "divx"));
    {
        // The object publishes itself through sInfo when it is built and withdraws when it is
        // destroyed, so the braces decide how long a codec list is in force.
        CVideoCodecsInfo codecs(true);
        ASSERT_EQ(&codecs, CVideoCodecsInfo::sInfo);
        EXPECT_FALSE(UFilterUtils2::FormatInstalled(kSplitterDivx)) << "no DivX codec is listed";
        EXPECT_TRUE(UFilterUtils2::FormatInstalled(kSplitterAvi)) << "alias 0 needs no codec";
        EXPECT_FALSE(UFilterUtils2::AliasSupported(kSplitterAvi, "divx"));
    }
    EXPECT_EQ(nullptr, CVideoCodecsInfo::sInfo);
}

// The name matches no codec, so there are no settings to bring back, and the handle must keep its
// size and its bytes.
TEST_F(FilterUtilsTest, CodecThatCannotBeCreatedKeepsTheCallersState) {
    CHandle state;
    const unsigned char bytes[] = {1, 2, 3, 4};
    state.Append(bytes, sizeof bytes);
    UFilterUtils2::PromptVideoSetting("No Such Codec 8C1E", state);
    // The size is asserted first, because the comparison below reads four bytes from the buffer.
    ASSERT_EQ(DWORD(sizeof bytes), DWORD(state.GetSize()));
    EXPECT_EQ(0, memcmp(bytes, state.GetBuffer(), sizeof bytes));
    // Shows nothing and returns.
    UFilterUtils2::PromptVideoAbout("No Such Codec 8C1E");
}

} // namespace
