// The file parsers dialog over the file-type registry: extensions, their
// parsing alternatives in order, and new reader and splitter chains.
#include "basicutils/framework/UGuidUtils.h"
#include "encodingui/conversion/dialogs/CFileParserDialog.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

typedef CTestDialogScript S;

GUID Id(const char* text) { return UGuidUtils::GuidFromString(text); }

const char kAsyncSource[] = "E436EBB5-524F-11CE-9F53-0020AF0BA770";
const char kOtherSource[] = "11111111-2222-3333-4444-555555555555";
const char kAviSplitter[] = "1B544C20-FD0B-11CE-8C63-00AA0044B51E";
const char kMpegSplitter[] = "336475D0-942A-11CE-A870-00AA002FEAB5";
const char kMpeg2Splitter[] = "3AE86B20-7BE8-11D1-ABE6-00A0C905F375";
const char kNewSplitter[] = "66666666-7777-8888-9999-AAAAAAAAAAAA";

// Each test gets a new registry with two invented extensions. The dialog is given no registry, so
// it is published through the static pointer.
class FileParserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        mInfo.reset(new CSplitterInfo);
        CSplitterInfo::sSplitterInfo = mInfo.get();
        const GUID none = GUID();
        // The extension zzz gets two different readers and therefore two alternatives, which can
        // be reordered.
        mInfo->AddExtension("zzz", "File Source (Async.)", Id(kAsyncSource), "AVI Splitter", Id(kAviSplitter),
                            "", none);
        mInfo->AddExtension("zzz", "Other Reader", Id(kOtherSource), "", none, "", none);
        // Both zzy entries name the same reader, so they merge into one alternative with a choice
        // of two splitters. This is the case where Remove finds a single row.
        mInfo->AddExtension("zzy", "File Source (Async.)", Id(kAsyncSource), "MPEG-1 Splitter",
                            Id(kMpegSplitter), "", none);
        mInfo->AddExtension("zzy", "File Source (Async.)", Id(kAsyncSource), "MPEG-2 Splitter",
                            Id(kMpeg2Splitter), "", none);
    }
    void TearDown() override {
        // The pointer is cleared before the registry is deleted, so it never refers to a dead
        // object.
        CSplitterInfo::sSplitterInfo = nullptr;
        mInfo.reset();
    }
    static std::string Rows(HWND dialog, int id) {
        HWND list = ::GetDlgItem(dialog, id);
        std::string rows;
        for (int row = 0; row < S::RowCount(list); ++row)
            rows += std::string(row ? "|" : "") + S::Cell(list, row, 0);
        return rows;
    }
    static int FindRow(HWND list, const std::string& text) {
        for (int row = 0; row < S::RowCount(list); ++row)
            if (S::Cell(list, row, 0) == text)
                return row;
        // Minus one stands for a missing row.
        return -1;
    }
    static std::string Count(HWND dialog, const std::string& text) {
        HWND list = ::GetDlgItem(dialog, CFileParserDialog::kExtensionsId);
        int n = 0;
        // Each comparison adds 0 or 1, so an extension listed twice would show as "x2".
        for (int row = 0; row < S::RowCount(list); ++row)
            n += S::Cell(list, row, 0) == text;
        return text + " x" + std::to_string(n);
    }
    static void Click(HWND dialog, int id) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }

    // Exists before SetUp creates the registry and, being declared first, is destroyed after it.
    RedirectedAppData mFolders;
    std::unique_ptr<CSplitterInfo> mInfo;
};

TEST_F(FileParserTest, AlternativesAreOrderedRemovedAndAddedPerExtension) {
    std::vector<std::string> seen;
    std::string savedFile;
    CFileParserDialog dialog(nullptr);
    CTestDialogScript script;
    script
        .Then("File Parsers",
              [&](HWND d) {
                  HWND extensions = ::GetDlgItem(d, CFileParserDialog::kExtensionsId);
                  HWND alternatives = ::GetDlgItem(d, CFileParserDialog::kAlternativesId);
                  // Read through at() below, which throws on a missing column instead of reading
                  // past the end.
                  std::vector<std::string> headers = S::Headers(extensions);
                  std::vector<std::string> headers2 = S::Headers(alternatives);
                  seen.push_back(headers.at(0) + "|" + headers2.at(0));
                  seen.push_back(Count(d, "ZZZ") + " " + Count(d, "ZZY"));
                  // Selecting an extension fills the second list with its alternatives. The
                  // entries were added in lower case and are looked up in upper case.
                  S::SelectRow(extensions, FindRow(extensions, "ZZY"));
                  seen.push_back(Rows(d, CFileParserDialog::kAlternativesId));
                  S::SelectRow(alternatives, 0);
                  Click(d, CFileParserDialog::kRemoveId); // the only alternative stays
                  seen.push_back(Rows(d, CFileParserDialog::kAlternativesId));
                  S::SelectRow(extensions, FindRow(extensions, "ZZZ"));
                  seen.push_back(Rows(d, CFileParserDialog::kAlternativesId));
                  // Other Reader starts in row 1, cannot go down, moves up to row 0 and stays
                  // there on the last click. If the selection did not follow it, that click would
                  // move the other row up and restore the old order.
                  S::SelectRow(alternatives, 1);
                  Click(d, CFileParserDialog::kMoveDownId); // the last stays
                  Click(d, CFileParserDialog::kMoveUpId);
                  Click(d, CFileParserDialog::kMoveUpId); // and the first
                  seen.push_back(Rows(d, CFileParserDialog::kAlternativesId));
                  S::Press(d, CFileParserDialog::kAddId);
              })
        .Then("Establish file parsing components", [&](HWND a) { S::Press(a, IDOK); })
        .Then(S::MessageBoxTitle(),
              [&](HWND b) {
                  // Comes from pressing OK in the untouched add dialog, which has to stay open, as
                  // the next step fills it in.
                  seen.push_back(S::StaticTexts(b));
                  S::Press(b, IDOK);
              })
        .Then("Establish file parsing components",
              [&](HWND a) {
                  ::SetDlgItemTextA(a, CFileExtensionChainDialog::kExtensionId, "ZZZ");
                  ::SetDlgItemTextA(a, CFileExtensionChainDialog::kSourceNameId, "Other Reader");
                  ::SetDlgItemTextA(a, CFileExtensionChainDialog::kSourceId, kOtherSource);
                  ::SetDlgItemTextA(a, CFileExtensionChainDialog::kSplitter1NameId, "New Splitter");
                  ::SetDlgItemTextA(a, CFileExtensionChainDialog::kSplitter1Id, kNewSplitter);
                  // Uses a known extension with a known reader that had no splitter so far; only
                  // the splitter is new.
                  S::Press(a, IDOK);
              })
        .Then("File Parsers", [&](HWND d) {
            seen.push_back(Count(d, "ZZZ") + " " + Count(d, "ZZY"));
            seen.push_back(Rows(d, CFileParserDialog::kAlternativesId));
            // Looked for before the dialog is closed, so the registry must have been saved during
            // the edits.
            savedFile = mFolders.CommonFile(CSplitterInfo::kSplitterInfoFileName);
            seen.push_back(::GetFileAttributesA(savedFile.c_str()) != INVALID_FILE_ATTRIBUTES ? "saved"
                                                                                              : "missing");
            S::Press(d, IDOK);
        });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(script.Count(), script.Done());
    // Checked first, because the comparisons below index all ten records.
    ASSERT_EQ(10u, seen.size());
    EXPECT_EQ("Extension|Parsing Alternative", seen[0]);
    EXPECT_EQ("ZZZ x1 ZZY x1", seen[1]);
    // The spaces are part of the exact text: several followers are set in brackets and joined by
    // "or", with two spaces before the bracket and one after it.
    EXPECT_EQ("File Source (Async.) +  ( MPEG-1 Splitter or MPEG-2 Splitter ) ", seen[2]);
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_EQ("File Source (Async.) + AVI Splitter|Other Reader", seen[4]);
    EXPECT_EQ("Other Reader|File Source (Async.) + AVI Splitter", seen[5]);
    EXPECT_EQ("Please specify either the reader or the splitter.", seen[6]);
    // The known extension gets no second row; the known reader takes the new splitter.
    EXPECT_EQ("ZZZ x1 ZZY x1", seen[7]);
    // The chain is extended in place and keeps the top row it was moved to, instead of adding a
    // third alternative.
    EXPECT_EQ("Other Reader + New Splitter|File Source (Async.) + AVI Splitter", seen[8]);
    EXPECT_EQ("saved", seen[9]);
}

TEST(FiltersNameTest, AFilterWithItsFollowers) {
    CFilterData source;
    source.SetName("Source");
    EXPECT_STREQ("Source", CParserFiltersListControl::GetFiltersName(&source));
    // The returned filter is the new follower itself, which lets the test hang a further one below
    // it.
    CFilterData* splitter = source.AddNextFilter("AVI Splitter", Id(kAviSplitter));
    EXPECT_STREQ("Source + AVI Splitter", CParserFiltersListControl::GetFiltersName(&source));
    // Inner follows only the AVI splitter, while the MPEG-1 splitter becomes a second follower of
    // the source. The text therefore changes from a plain "+" to a bracket, with "+ Inner" inside
    // the first choice.
    splitter->AddNextFilter("Inner", Id(kNewSplitter));
    source.AddNextFilter("MPEG-1 Splitter", Id(kMpegSplitter));
    EXPECT_STREQ("Source +  ( AVI Splitter + Inner or MPEG-1 Splitter ) ",
                 CParserFiltersListControl::GetFiltersName(&source));
    // A null filter is allowed and gives empty text.
    EXPECT_STREQ("", CParserFiltersListControl::GetFiltersName(nullptr));
}

} // namespace
