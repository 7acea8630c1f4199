// The decoder preference dialogs: ordering, removing and adding entries,
// and decoder names in a file's properties.
#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/CPropertyList.h"
#include "encodingui/conversion/dialogs/CDecoderInfoDialog.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/conversion/lists/UDecoderGuids.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

// The first three identifiers fill the list in SetUp. kAdded is typed into the add dialog and must
// later turn up in the saved file.
const char kFirst[] = "301056D0-6DFF-11D2-9EEB-006008039E37";
const char kSecond[] = "82CCD3E0-F71A-11D0-9FE5-00609778EA66";
const char kThird[] = "82D353DF-90BD-4382-8BC2-3F6192B76E34";
const char kAdded[] = "0A68C3B5-9164-4A54-AFAF-995B2FF0E0D4";

typedef CTestDialogScript S;

std::string FileText(const std::string& path) {
    std::string text;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty text, so the searches for the new entry fail
    // instead of the helper.
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with zero bytes, which is why the count is tested
    // too.
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    ::CloseHandle(file);
    return text;
}

// Gives each test three decoders and an ini file in a temporary folder. Names reads the decoder
// list itself and Rows reads the dialog's control, so recording both shows whether the two stay in
// step.
class DecoderManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        mIni = mFolder.Path("Video Decoder.ini");
        mDecoders.GetIniProfile().SetIniFile(mIni.c_str());
        Add("First", kFirst, false);
        Add("Second", kSecond, false);
        Add("Third", kThird, true);
    }
    void Add(const char* name, const char* id, bool dmo) {
        CDecoderItem* item = new CDecoderItem;
        // The item goes to the list as a raw pointer, and the fixture neither keeps nor deletes
        // it.
        item->SetName(name);
        item->SetId(UGuidUtils::GuidFromString(id));
        item->SetIsDmo(dmo);
        mDecoders.AddCodec(item);
    }
    std::string Names() {
        std::string names;
        for (int i = 0; i < mDecoders.GetCodecCount(); ++i)
            names += std::string(i ? "," : "") + static_cast<const char*>(mDecoders.GetCodec(i)->GetName());
        return names;
    }
    static std::string Rows(HWND dialog) {
        HWND list = ::GetDlgItem(dialog, CDecoderInfoDialog::kListId);
        std::string rows;
        for (int row = 0; row < S::RowCount(list); ++row)
            rows += std::string(row ? "," : "") + S::Cell(list, row, 0);
        return rows;
    }
    // SendMessage returns only after the handler has run, so the caller can look at the result at
    // once. It would also wait for a modal box opened by that handler, so steps that open or close
    // a box use S::Press as their last action.
    static void Click(HWND dialog, int id) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    static void Select(HWND dialog, int row) {
        S::SelectRow(::GetDlgItem(dialog, CDecoderInfoDialog::kListId), row);
    }

    TestTempFolder mFolder;
    std::string mIni;
    CDecoderInfo mDecoders;
};

TEST_F(DecoderManagerTest, MovesRemovesAfterAskingAndAddsToTheEndOfTheFile) {
    CDecoderInfoDialog dialog(nullptr);
    dialog.SetDecoders(&mDecoders, false);
    std::vector<std::string> seen;
    std::vector<int> widths;
    std::string iniBeforeClose;
    const std::string box = S::MessageBoxTitle();
    // Each step names the title of the window it works on and runs while DoModal is active. Steps
    // only record what they see; the comparisons follow once the dialog has closed.
    CTestDialogScript script;
    script
        .Then("Video Decoders",
              [&](HWND d) {
                  HWND list = ::GetDlgItem(d, CDecoderInfoDialog::kListId);
                  std::vector<std::string> headers = S::Headers(list, &widths);
                  // A wrong number of columns records "?" and fails the comparison, instead of
                  // indexing past the end.
                  seen.push_back(headers.size() == 3 ? headers[0] + "|" + headers[1] + "|" + headers[2]
                                                     : "?");
                  // Takes the ID of the first entry and the DMO column of the third and first;
                  // only the third was added as a DMO, so the last part must be empty.
                  seen.push_back(S::Cell(list, 0, 1) + "|" + S::Cell(list, 2, 2) + "|" + S::Cell(list, 0, 2));
                  Click(d, CDecoderInfoDialog::kMoveUpId); // nothing selected
                  Select(d, 0);
                  Click(d, CDecoderInfoDialog::kMoveUpId); // the first stays
                  Select(d, 2);
                  Click(d, CDecoderInfoDialog::kMoveDownId); // the last stays
                  seen.push_back(Names());
                  // Third starts in row 2 and goes to row 1, then to row 0. The second click only
                  // works if the selection moved along: had it stayed on row 2, that click would
                  // have lifted Second and restored the original order.
                  Select(d, 2);
                  Click(d, CDecoderInfoDialog::kMoveUpId);
                  Click(d, CDecoderInfoDialog::kMoveUpId); // the row follows its entry
                  seen.push_back(Names() + "/" + Rows(d));
                  Select(d, 0);
                  S::Press(d, CDecoderInfoDialog::kRemoveId);
              })
        .Then(box,
              [&](HWND b) {
                  seen.push_back(S::StaticTexts(b));
                  // Declining must leave the list as it was. The next step presses Remove again
                  // without selecting, so the selection has to survive the question as well.
                  S::Press(b, IDNO);
              })
        .Then("Video Decoders",
              [&](HWND d) {
                  seen.push_back(Names());
                  S::Press(d, CDecoderInfoDialog::kRemoveId);
              })
        .Then(box, [&](HWND b) { S::Press(b, IDYES); })
        .Then("Video Decoders",
              [&](HWND d) {
                  seen.push_back(Names() + "/" + Rows(d));
                  S::Press(d, CDecoderInfoDialog::kAddId);
              })
        .Then("Add video decoder",
              [&](HWND a) {
                  seen.push_back(S::Text(a, CAddDecoderDialog::kIdId));
                  seen.push_back(::IsDlgButtonChecked(a, CAddDecoderDialog::kFilterId) ? "filter" : "dmo?");
                  // The refusal must leave the add dialog open, since a later step fills in that
                  // same window.
                  S::Press(a, IDOK); // no name yet
              })
        .Then(box,
              [&](HWND b) {
                  seen.push_back(S::StaticTexts(b));
                  S::Press(b, IDOK);
              })
        .Then("Add video decoder",
              [&](HWND a) {
                  ::SetDlgItemTextA(a, CAddDecoderDialog::kNameId, "My Decoder");
                  ::SetDlgItemTextA(a, CAddDecoderDialog::kIdId, kAdded);
                  ::CheckDlgButton(a, CAddDecoderDialog::kFilterId, BST_UNCHECKED);
                  ::CheckDlgButton(a, CAddDecoderDialog::kDmoId, BST_CHECKED);
                  // CheckDlgButton only changes the marks and sends no BN_CLICKED, so the button
                  // is pressed as well.
                  S::Press(a, CAddDecoderDialog::kDmoId);
                  S::Press(a, IDOK);
              })
        .Then("Video Decoders", [&](HWND d) {
            seen.push_back(Names() + "/" + Rows(d));
            // Read while the dialog is still open, which proves that an added entry is written at
            // once and not on closing.
            iniBeforeClose = FileText(mIni);
            S::Press(d, IDOK);
        });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // Stops here if a step never ran, because the recorded values below would then be incomplete.
    ASSERT_EQ(script.Count(), script.Done());
    ASSERT_EQ(11u, seen.size());
    EXPECT_EQ("Name|ID|DMO", seen[0]);
    EXPECT_EQ((std::vector<int>{160, 240, 40}), widths);
    EXPECT_EQ(std::string(kFirst) + "|Yes|", seen[1]);
    EXPECT_EQ("First,Second,Third", seen[2]);
    EXPECT_EQ("Third,First,Second/Third,First,Second", seen[3]);
    EXPECT_EQ(CDecoderInfoDialog::kRemoveQuestion, seen[4]);
    EXPECT_EQ("Third,First,Second", seen[5]);
    EXPECT_EQ("First,Second/First,Second", seen[6]);
    // A new entry has no identifier yet.
    EXPECT_EQ("", seen[7]);
    EXPECT_EQ("filter", seen[8]);
    EXPECT_EQ("Please specify a name.", seen[9]);
    EXPECT_EQ("First,Second,My Decoder/First,Second,My Decoder", seen[10]);
    // The name and the identifier are looked for separately, so the test does not depend on the
    // layout of the ini file.
    EXPECT_NE(std::string::npos, iniBeforeClose.find("My Decoder"));
    EXPECT_NE(std::string::npos, iniBeforeClose.find(kAdded));
    ASSERT_EQ(3, mDecoders.GetCodecCount());
    // Index 2 is the added entry; its flag shows that the choice of DMO over the preset filter
    // reached the stored item.
    EXPECT_TRUE(mDecoders.GetCodec(2)->GetIsDmo());
}

TEST_F(DecoderManagerTest, TheAudioListsCaptionsAndAnIdThatIsNoIdentifier) {
    CDecoderInfoDialog dialog(nullptr);
    // The same three entries serve as audio decoders here; the second argument alone switches the
    // captions.
    dialog.SetDecoders(&mDecoders, true);
    std::string idShown;
    CTestDialogScript script;
    script.Then("Audio Decoders", [&](HWND d) { S::Press(d, CDecoderInfoDialog::kAddId); })
        .Then("Add audio decoder",
              [&](HWND a) {
                  ::SetDlgItemTextA(a, CAddDecoderDialog::kIdId, "not a guid");
                  ::SendMessageA(::GetDlgItem(a, CAddDecoderDialog::kIdId), WM_KILLFOCUS, 0, 0);
                  // The WM_KILLFOCUS above makes the edit control report the loss of focus, and by
                  // now the dialog has judged the text. The step then cancels, so the count must
                  // still be three.
                  idShown = S::Text(a, CAddDecoderDialog::kIdId);
                  S::Press(a, IDCANCEL);
              })
        .Then("Audio Decoders", [&](HWND d) { S::Press(d, IDOK); });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(script.Count(), script.Done());
    // Unchanged: the field shows the stored identifier again.
    EXPECT_EQ("", idShown);
    EXPECT_EQ(3, mDecoders.GetCodecCount());
}

TEST(DecoderGuidsTest, DecoderRowsShowThePreferredDecodersNamesVideoFirst) {
    const char kVideoOnly[] = "11111111-2222-3333-4444-555555555555";
    const char kAudioOnly[] = "66666666-7777-8888-9999-AAAAAAAAAAAA";
    const char kBoth[] = "BBBBBBBB-CCCC-DDDD-EEEE-FFFFFFFFFFFF";
    const char kNeither[] = "12345678-9ABC-DEF0-1234-56789ABCDEF0";
    CPropertyList properties;
    properties.AddProperty("  Decoder", kVideoOnly);
    properties.AddProperty("  Decoder", kAudioOnly);
    properties.AddProperty("  Decoder", kBoth);
    properties.AddProperty("  Decoder", kNeither);
    // This name lacks the two leading spaces of the others, and its value must stay an identifier
    // even though a decoder with that identifier is listed.
    properties.AddProperty("Decoder", kVideoOnly);
    properties.AddProperty("  Decoder", "no identifier");
    // Without decoder lists nothing changes.
    UDecoderGuids::ReplaceGuid(properties);
    EXPECT_STREQ(kVideoOnly, properties.GetValue(0)->GetValue());

    // Declared before both lists, so the redirection is in place when they are constructed and
    // still there when they are destroyed.
    RedirectedAppData folders;
    CVideoDecoderInfo video;
    CAudioDecoderInfo audio;
    auto add = [](CDecoderInfo& list, const char* name, const char* id) {
        CDecoderItem* item = new CDecoderItem;
        item->SetName(name);
        item->SetId(UGuidUtils::GuidFromString(id));
        list.AddCodec(item);
    };
    add(video, "Video One", kVideoOnly);
    add(video, "Video Both", kBoth);
    add(audio, "Audio One", kAudioOnly);
    add(audio, "Audio Both", kBoth);
    // The static pointers refer to local objects, so they are cleared right after the call, before
    // those objects go out of scope.
    CVideoDecoderInfo::sDecoderInfo = &video;
    CAudioDecoderInfo::sDecoderInfo = &audio;
    UDecoderGuids::ReplaceGuid(properties);
    CVideoDecoderInfo::sDecoderInfo = nullptr;
    CAudioDecoderInfo::sDecoderInfo = nullptr;
    // kBoth is in both lists and takes the video name. kNeither is in no list and keeps its
    // identifier.
    const char* expected[] = {"Video One", "Audio One", "Video Both", kNeither, kVideoOnly, "no identifier"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(expected[i], properties.GetValue(i)->GetValue()) << i;
}

} // namespace
