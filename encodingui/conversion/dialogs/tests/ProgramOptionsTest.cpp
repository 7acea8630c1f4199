// The Options dialog and its pages: the PSP quality and maximum bit rate
// and the MPEG audio channels edited on copies, written back only on OK.
#include "basicutils/framework/StApplicationId.h"
#include "encodingui/conversion/dialogs/CProgramOptionsDialog.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Opens the Options dialog modally, works its pages with window messages and compares three
// places: the controls, the dialog's copies and the program's settings. The fixture's two settings
// objects stand as the program's settings while a test runs. A queued step acts once the dialog is
// open and must end by pressing a button, since Prompt and DoModal block until then. Prompt
// answers whether OK was pressed and is used where the write-back matters; tests that look into
// the copies own the dialog and call DoModal themselves.
typedef CTestDialogScript S;

const DWORD kQuilloVideo = 63387;

// A visible control of that id anywhere inside the dialog (the pages are
// child dialogs of their own).
struct SControlSearch {
    int id;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match. The visibility test passes over
// controls on pages that are not showing.
BOOL CALLBACK FindVisible(HWND child, LPARAM param) {
    SControlSearch* s = reinterpret_cast<SControlSearch*>(param);
    if (::GetDlgCtrlID(child) == s->id && ::IsWindowVisible(child)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows also walks the children of children, which GetDlgItem does not, so controls
// inside a page are found from the outer dialog. The result is null when no visible control has
// the id, so a page must be showing before its controls are looked up.
HWND FindControl(HWND dialog, int id) {
    SControlSearch search = {id, nullptr};
    ::EnumChildWindows(dialog, FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowText(HWND window) {
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Types into the bit-rate box and leaves it, as the user commits a value.
void TypeBitrate(HWND dialog, const char* text) {
    // Setting the text alone does not tell the page that editing has ended. The CBN_KILLFOCUS goes
    // to the combo's parent, the page, because that is where a real combo box sends it.
    HWND combo = FindControl(dialog, CDeviceSettingPanel::kBitrateId);
    ::SetWindowTextA(combo, text);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(CDeviceSettingPanel::kBitrateId, CBN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(combo));
}

void ReleaseSlider(HWND dialog, int position) {
    // TBM_SETPOS moves the thumb without notifying anyone, so the release that ends a mouse drag
    // is sent by hand afterwards. The position must be set first for the page to read the new one.
    HWND slider = FindControl(dialog, CDeviceSettingPanel::kSliderId);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    NMHDR header = {slider, static_cast<UINT_PTR>(CDeviceSettingPanel::kSliderId),
                    static_cast<UINT>(NM_RELEASEDCAPTURE)};
    ::SendMessageA(::GetParent(slider), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void ChooseBitrate(HWND dialog, int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification follows by hand, after
    // the selection it reports.
    HWND combo = FindControl(dialog, CDeviceSettingPanel::kBitrateId);
    ::SendMessageA(combo, CB_SETCURSEL, index, 0);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(CDeviceSettingPanel::kBitrateId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

class ProgramOptionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A function static is built once and lives until the process ends, so the id stays in
        // place after this suite is done.
        static StApplicationId sId(kQuilloVideo);
        InitDialogTestControls();
    }
    void SetUp() override {
        // Constructing the two members is enough to make them the program's settings; no test here
        // assigns the pointers. The write-back checks below depend on it.
        ASSERT_EQ(&mProduct, CQuilloVideoSetting::sSettings);
        ASSERT_EQ(&mLocal, CLocalSetting::sSettings);
    }
    CQuilloVideoSetting mProduct;
    CLocalSetting mLocal;
};

TEST_F(ProgramOptionsTest, TheProductOffersThePspAndMpegAudioPages) {
    EXPECT_TRUE(CProgramOptionsDialog::NeedsQuilloVideoPsp());
    EXPECT_TRUE(CProgramOptionsDialog::NeedsMpegAudioDecoder());
    EXPECT_FALSE(CProgramOptionsDialog::NeedsQuilloVideoiPod());
    EXPECT_FALSE(CProgramOptionsDialog::NeedsLame());
    EXPECT_FALSE(CProgramOptionsDialog::NeedsTaskBarMinimize());

    std::vector<std::string> pages;
    std::string shown, caption, quality, bitrate;
    CTestDialogScript script;
    script.Then("Options", [&](HWND d) {
        HWND list = ::GetDlgItem(d, CStackExportDialog::kListId);
        // GetDlgItem is enough for the page list, a direct child of the dialog. Its entries are
        // read by index, so the comparison below also fixes the order of the pages.
        for (int i = 0; i < static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0)); ++i) {
            char text[64] = "";
            ::SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            pages.push_back(text);
        }
        shown = WindowText(list);
        quality = WindowText(FindControl(d, CDeviceSettingPanel::kQualityId));
        bitrate = WindowText(FindControl(d, CDeviceSettingPanel::kBitrateId));
        S::Press(d, IDOK);
    });
    EXPECT_TRUE(CProgramOptionsDialog::Prompt());
    ASSERT_EQ(1u, script.Done());
    EXPECT_EQ((std::vector<std::string>{"PSP", "MPEG Audio Decoder"}), pages);
    EXPECT_EQ("PSP", shown);
    EXPECT_EQ("75", quality);
    EXPECT_EQ("768.0 kb/sec", bitrate);
    // OK without changes leaves the values as they were.
    EXPECT_EQ(75, mProduct.GetPsp().GetQuality());
    EXPECT_EQ(768000u, mProduct.GetPsp().GetMaxBitrate());
}

// A typed number is multiplied by 1000 and then held between 160000 and 768000: "5000" gives
// 5000000 and is cut to 768000, while text without digits and "-300" end at the lower bound.
// "4294968" would be 4294968000, past the 32-bit limit; wrapped round it would be 704 and land on
// the lower bound, but it must land on the upper one.
TEST_F(ProgramOptionsTest, TypedBitratesAreKilobitsWithinTheSettingsBounds) {
    struct {
        const char* typed;
        ULONG stored;
        const char* shown;
    } cases[] = {{"500", 500000, "500.0 kb/sec"},        {"5000", 768000, "768.0 kb/sec"},
                 {"no digits", 160000, "160.0 kb/sec"},  {"-300", 160000, "160.0 kb/sec"},
                 {"640", 640000, "640.0 kb/sec"},        {"4294968", 768000, "768.0 kb/sec"},
                 {"99999999999", 768000, "768.0 kb/sec"}};
    std::vector<std::string> shown;
    std::vector<ULONG> stored;
    CProgramOptionsDialog dialog;
    CTestDialogScript script;
    script.Then("Options", [&](HWND d) {
        for (const auto& c : cases) {
            TypeBitrate(d, c.typed);
            // Read after each entry, since the next one overwrites it. The stored value and the
            // text shown are both taken, as the box must be rewritten with the corrected rate.
            stored.push_back(dialog.GetQuilloVideoSettings().GetPsp().GetMaxBitrate());
            shown.push_back(WindowText(FindControl(d, CDeviceSettingPanel::kBitrateId)));
        }
        // Picking from the list takes a different notification from typing; the entry at index 2
        // stands for 240000.
        ChooseBitrate(d, 2);
        stored.push_back(dialog.GetQuilloVideoSettings().GetPsp().GetMaxBitrate());
        S::Press(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    // Seven typed values and one chosen from the list. The assertion comes before the loop and
    // stored[7] index into the vector.
    ASSERT_EQ(8u, stored.size());
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(cases[i].stored, stored[i]) << cases[i].typed;
        EXPECT_EQ(cases[i].shown, shown[i]) << cases[i].typed;
    }
    EXPECT_EQ(240000u, stored[7]);
    // Edited on the copy only.
    EXPECT_EQ(768000u, mProduct.GetPsp().GetMaxBitrate());
}

TEST_F(ProgramOptionsTest, CancelKeepsTheSettingsAndOkWritesThemBack) {
    // Cancel has to come first: both rounds share mProduct, and after an OK round the settings
    // would no longer hold the 75 and 768000 that the Cancel round expects.
    for (bool ok : {false, true}) {
        std::string quality;
        int position = -1;
        CTestDialogScript script;
        script.Then("Options", [&](HWND d) {
            // 52 is stored as the nearest step, 50, and the slider follows.
            ReleaseSlider(d, 52);
            quality = WindowText(FindControl(d, CDeviceSettingPanel::kQualityId));
            position = static_cast<int>(
                ::SendMessageA(FindControl(d, CDeviceSettingPanel::kSliderId), TBM_GETPOS, 0, 0));
            TypeBitrate(d, "400");
            S::Press(d, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(ok, CProgramOptionsDialog::Prompt());
        ASSERT_EQ(1u, script.Done());
        EXPECT_EQ("50", quality);
        EXPECT_EQ(50, position);
        EXPECT_EQ(ok ? 50 : 75, mProduct.GetPsp().GetQuality());
        EXPECT_EQ(ok ? 400000u : 768000u, mProduct.GetPsp().GetMaxBitrate());
    }
}

// The keys of a track bar move it without a released capture; each move is
// stored and shown at once, and OK keeps the last one.
TEST_F(ProgramOptionsTest, KeysMovingTheQualitySliderAreShownAndKept) {
    // The expected values chain from key to key and show steps of 5 for the arrows, steps of 20
    // for the page keys and a range of 5 to 100. From 100, VK_PRIOR gives 80, VK_HOME 5, VK_NEXT
    // 25 and VK_DOWN 30. Reordering the entries changes the values after them.
    struct {
        WPARAM key;
        int expected; // from the default 75, one key after the other
    } keys[] = {{VK_RIGHT, 80}, {VK_LEFT, 75}, {VK_UP, 70},   {VK_END, 100},
                {VK_PRIOR, 80}, {VK_HOME, 5},  {VK_NEXT, 25}, {VK_DOWN, 30}};
    std::vector<std::string> shown;
    std::vector<int> stored;
    CTestDialogScript script;
    script.Then("Options", [&](HWND d) {
        HWND slider = FindControl(d, CDeviceSettingPanel::kSliderId);
        HWND label = FindControl(d, CDeviceSettingPanel::kQualityId);
        for (const auto& key : keys) {
            ::SendMessageA(slider, WM_KEYDOWN, key.key, 1);
            ::SendMessageA(slider, WM_KEYUP, key.key, 0xC0000001);
            // The label and the thumb are read after each key, so a label that lagged behind the
            // slider would show up at that key.
            shown.push_back(WindowText(label));
            stored.push_back(static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0)));
        }
        S::Press(d, IDOK);
    });
    EXPECT_TRUE(CProgramOptionsDialog::Prompt());
    ASSERT_EQ(1u, script.Done());
    ASSERT_EQ(std::size(keys), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(std::to_string(keys[i].expected), shown[i]) << "key " << i;
        EXPECT_EQ(keys[i].expected, stored[i]) << "key " << i;
    }
    EXPECT_EQ(30, mProduct.GetPsp().GetQuality());
}

TEST_F(ProgramOptionsTest, ChoosingOneChannelTurnsTheOtherOff) {
    // Switching the left channel off must leave the right one on, which the next line makes sure
    // of before the dialog copies the settings.
    mLocal.GetDecodeMpeg().SetLeft(false); // right only
    ASSERT_TRUE(mLocal.GetDecodeMpeg().GetRight());
    std::vector<std::string> checks;
    CProgramOptionsDialog dialog;
    // Gives the three buttons as a string in the order left, right, both, so "010" means right
    // only.
    auto read = [&](HWND d) {
        std::string state;
        for (int id : {CMpegAudioDecoderPanel::kLeftId, CMpegAudioDecoderPanel::kRightId,
                       CMpegAudioDecoderPanel::kBothId})
            state += ::SendMessageA(FindControl(d, id), BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
        return state;
    };
    // Only the notification is sent, so the button does not change its own check mark. What read
    // sees afterwards was set by the page.
    auto click = [](HWND d, int id) {
        HWND button = FindControl(d, id);
        ::SendMessageA(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
    };
    CTestDialogScript script;
    script.Then("Options", [&](HWND d) {
        // The decoder page is the second entry, index 1. It has to be showing before read and
        // click run, because FindControl finds visible controls only.
        HWND list = ::GetDlgItem(d, CStackExportDialog::kListId);
        ::SendMessageA(list, CB_SETCURSEL, 1, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(CStackExportDialog::kListId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
        checks.push_back(read(d));
        click(d, CMpegAudioDecoderPanel::kLeftId);
        checks.push_back(read(d));
        click(d, CMpegAudioDecoderPanel::kBothId);
        checks.push_back(read(d));
        click(d, CMpegAudioDecoderPanel::kRightId);
        checks.push_back(read(d));
        S::Press(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(1u, script.Done());
    // Right at first, then left, both and right again: each click leaves exactly one button
    // checked.
    EXPECT_EQ((std::vector<std::string>{"010", "100", "001", "010"}), checks);
    EXPECT_TRUE(dialog.GetLocalSettings().GetDecodeMpeg().GetRight());
    EXPECT_FALSE(dialog.GetLocalSettings().GetDecodeMpeg().GetLeft());
}

// Uses no fixture, because a live settings object would fill the pointers. The dialog holds
// settings objects of its own, and building them must leave the pointers null; WriteBack must then
// cope with having no target, even after a change to the copy.
TEST(ProgramOptionsCopiesTest, WithoutProgramSettingsTheCopiesNeverStandInForThem) {
    ASSERT_EQ(nullptr, CQuilloVideoSetting::sSettings);
    ASSERT_EQ(nullptr, CLocalSetting::sSettings);
    ASSERT_EQ(nullptr, CGlobalSetting::sSettings);
    CProgramOptionsDialog dialog;
    EXPECT_EQ(nullptr, CQuilloVideoSetting::sSettings);
    EXPECT_EQ(nullptr, CLocalSetting::sSettings);
    EXPECT_EQ(nullptr, CGlobalSetting::sSettings);
    dialog.GetQuilloVideoSettings().GetPsp().SetQuality(20);
    dialog.WriteBack();
    EXPECT_EQ(nullptr, CQuilloVideoSetting::sSettings);
}

TEST(DeviceSettingTextTest, BitratesShowAsKilobitsPerSecond) {
    EXPECT_STREQ("-", CDeviceSettingController::GetBitrateText(0));
    EXPECT_STREQ("160.0 kb/sec", CDeviceSettingController::GetBitrateText(160000));
    EXPECT_STREQ("1400.0 kb/sec", CDeviceSettingController::GetBitrateText(1400000));
    // 4294967 x 1000 = 4294967000 still fits into 32 bits. One kilobit more would pass 4294967295,
    // so the result stops at that largest value.
    EXPECT_EQ(4294967000u, CDeviceSettingController::ParseKilobits("4294967"));
    EXPECT_EQ(4294967295u, CDeviceSettingController::ParseKilobits("4294968"));
}

} // namespace
