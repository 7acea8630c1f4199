/*
 * Tests the entry controls as real child windows. A test creates its control on the visible parent
 * that the fixture makes, drives it with key messages, focus changes or direct calls, and then
 * reads back its state or the messages that a listener collected. A second edit on the same parent
 * is there to take the focus away. The parent and that edit are made anew for each test, while the
 * control classes are set up once before the first. The last test needs no window: it works on
 * settings kept in the registry.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CHandle.h"
#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CFontCombo.h"
#include "mfcutils/dialogs/CFontSizeCombo.h"
#include "mfcutils/dialogs/CStyledEdit.h"
#include "mfcutils/dialogs/CTextSetting.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Counts commits and passes every message on to the base class, so the handling there still takes
// place.
class CCommitListener : public CListener {
public:
    // The first message argument is kept untyped, because a test checks the exact address that the
    // control sent.
    std::vector<void*> senders;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CEntryField::kEntryCommitted)
            senders.push_back(p);
        return CListener::ListenToMessage(message, p, q);
    }
};

class EntryControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitDialogTestControls();
        // Static, so that the object lasts until the process exits; a plain local would be
        // destroyed before the first test ran.
        static StRichEdit richEdit;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test works
        // on a missing parent.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Entries", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(300, 0, 380, 20), &parent, 99));
        ::SetForegroundWindow(parent.m_hWnd);
    }
    // Destroying the parent destroys the child edit with it.
    void TearDown() override { parent.DestroyWindow(); }

    // The messages are sent, not posted, so the control has handled both on return. No message
    // loop translates them, so the key 'A' produces no WM_CHAR. In the key-up value the low word
    // is a repeat count of 1, and the two top bits say that the key was down and is now released.
    static void Key(HWND window, UINT key) {
        ::SendMessageA(window, WM_KEYDOWN, key, 1);
        ::SendMessageA(window, WM_KEYUP, key, 0xC0000001);
    }

    CWnd parent;
    CEdit other;
};

} // namespace

TEST_F(EntryControlsTest, EntryFieldCommitsOnEnterAndOnLeaving) {
    CEntryField field;
    ASSERT_TRUE(
        field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &parent, 1));
    // The border asked for at creation is gone, and a client edge has taken its place.
    EXPECT_EQ(0u, field.GetStyle() & WS_BORDER);
    EXPECT_NE(0u, field.GetExStyle() & WS_EX_CLIENTEDGE);
    CCommitListener listener;
    field.AddListener(&listener);
    field.SetFocus();

    ::SendMessageA(field.m_hWnd, WM_CHAR, 'x', 1);
    Key(field.m_hWnd, 'A');
    EXPECT_TRUE(listener.senders.empty()) << "typing commits nothing";

    // Ten characters, so the full selection expected after Enter runs from 0 to 10.
    field.SetWindowText("clip title");
    Key(field.m_hWnd, VK_RETURN);
    ASSERT_EQ(1u, listener.senders.size());
    // With several base classes, pointers to the parts of one object can differ, so the comparison
    // must convert to the same base as the sender did. The field sends its CEdit part.
    EXPECT_EQ(static_cast<void*>(static_cast<CEdit*>(&field)), listener.senders[0]);
    EXPECT_EQ(field.m_hWnd, ::GetFocus());
    int start = -1, end = -1;
    field.GetSel(start, end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(10, end);

    // The focus change is handled before SetFocus returns. Leaving commits again even though the
    // text is the same as at Enter, which makes two commits.
    other.SetFocus();
    EXPECT_EQ(2u, listener.senders.size());
    // The listener is declared after the field and so destroyed before it; it is detached while
    // both still exist.
    field.RemoveListener(&listener);
}

TEST_F(EntryControlsTest, EntryComboCommitsWithItsBroadcaster) {
    CEntryCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 200, 120), &parent, 2));
    combo.AddString("MPEG-4");
    CCommitListener listener;
    combo.AddListener(&listener);
    combo.SetFocus();
    Key(combo.m_hWnd, VK_RETURN);
    ASSERT_EQ(1u, listener.senders.size());
    // The combo sends its CBroadcaster part, not the window part that the field sends, so a
    // receiver must cast each sender back to the matching type.
    EXPECT_EQ(static_cast<void*>(static_cast<CBroadcaster*>(&combo)), listener.senders[0]);
    EXPECT_EQ(combo.m_hWnd, ::GetFocus());
    other.SetFocus();
    ASSERT_EQ(2u, listener.senders.size());
    EXPECT_EQ(static_cast<void*>(static_cast<CBroadcaster*>(&combo)), listener.senders[1]);
    combo.RemoveListener(&listener);
}

TEST_F(EntryControlsTest, SizeComboSelectsByPrefixOrShowsTheText) {
    CFontSizeCombo sizes;
    ASSERT_TRUE(sizes.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 80, 200), &parent, 3));
    EXPECT_EQ(CFontSizeCombo::kSizeCount, sizes.GetCount());
    // A new combo reports 12 before the test has selected anything.
    EXPECT_EQ(12, sizes.GetSize());
    struct Case {
        int size;
        int selected;
        const char* text;
    };
    // Size 13 is item 5. Size 15 matches no item, so nothing is selected and only the text is set.
    // Size 1 takes the first item that begins with "1", which is "10" at index 2, and the text
    // becomes "10" too.
    const Case cases[] = {{13, 5, "13"}, {15, -1, "15"}, {1, 2, "10"}, {72, 16, "72"}};
    for (const Case& c : cases) {
        sizes.Select(c.size);
        EXPECT_EQ(c.selected, sizes.GetCurSel()) << c.size;
        CString text;
        sizes.GetWindowText(text);
        EXPECT_STREQ(c.text, text) << c.size;
    }
    sizes.SetWindowText("big");
    EXPECT_EQ(0, sizes.GetSize());
}

namespace {

// Imitates a record of the font enumeration. Its height of -13 and bold weight differ from the 90
// and FW_NORMAL that the test reads back, so values copied straight from the record would be
// noticed.
ENUMLOGFONTEXA Record(const char* face, const char* script, BYTE charSet) {
    ENUMLOGFONTEXA record = {};
    lstrcpynA(record.elfLogFont.lfFaceName, face, LF_FACESIZE);
    lstrcpynA(reinterpret_cast<char*>(record.elfScript), script, LF_FACESIZE);
    record.elfLogFont.lfCharSet = charSet;
    record.elfLogFont.lfHeight = -13;
    record.elfLogFont.lfWeight = FW_BOLD;
    return record;
}

} // namespace

// Checks the order on the installed fonts first, whose names depend on the machine, and then exact
// names and indexes on four known records.
TEST_F(EntryControlsTest, FontComboListsEachScriptInOrder) {
    CFontCombo fonts;
    ASSERT_TRUE(fonts.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), &parent, 4));
    // Neither style was passed to Create; the control adds both.
    EXPECT_NE(0u, fonts.GetStyle() & CBS_SORT);
    EXPECT_NE(0u, fonts.GetStyle() & CBS_OWNERDRAWFIXED);
    ASSERT_GT(fonts.GetCount(), 0) << "the installed fonts are listed on creation";
    std::map<std::string, int> scriptsPerFace;
    for (int i = 0; i < fonts.GetCount(); ++i) {
        ++scriptsPerFace[fonts.GetEntry(i)->GetLogFont()->lfFaceName];
        if (i > 0) {
            EXPECT_LE(strcmp(fonts.GetEntry(i - 1)->GetFontName(), fonts.GetEntry(i)->GetFontName()), 0);
        }
    }
    int most = 0;
    for (const auto& face : scriptsPerFace)
        most = face.second > most ? face.second : most;
    // Needs at least one installed face that covers two scripts.
    EXPECT_GT(most, 1) << "a face in several scripts has one item per script";

    fonts.ResetFonts();
    EXPECT_EQ(0, fonts.GetCount());
    // Added out of order on purpose of the check: Zeta comes first and Greek before Cyrillic, so
    // the sorted list cannot be mistaken for the order of insertion.
    ENUMLOGFONTEXA records[] = {
        Record("Zeta", "Western", ANSI_CHARSET), Record("Alpha", "Greek", GREEK_CHARSET),
        Record("Alpha", "Cyrillic", RUSSIAN_CHARSET), Record("Alpha", "Western", ANSI_CHARSET)};
    for (const ENUMLOGFONTEXA& record : records)
        fonts.AddFont(&record, TRUETYPE_FONTTYPE);
    std::vector<std::string> names;
    for (int i = 0; i < fonts.GetCount(); ++i)
        names.push_back(static_cast<LPCSTR>(fonts.GetEntry(i)->GetFontName()));
    EXPECT_EQ(
        (std::vector<std::string>{"Alpha (Cyrillic)", "Alpha (Greek)", "Alpha (Western)", "Zeta (Western)"}),
        names);

    // Indexes refer to the sorted list: Cyrillic 0, Greek 1, Western 2, Zeta 3. Face and character
    // set must both match.
    EXPECT_EQ(1, fonts.GetFontIndex("Alpha", GREEK_CHARSET));
    EXPECT_EQ(-1, fonts.GetFontIndex("alpha", GREEK_CHARSET)) << "case counts";
    EXPECT_EQ(-1, fonts.GetFontIndex("Zeta", GREEK_CHARSET));
    EXPECT_EQ(nullptr, fonts.GetFontInfo(-1));
    LOGFONTA* font = fonts.GetFontInfo("Zeta", ANSI_CHARSET);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(90, font->lfHeight);
    EXPECT_EQ(0, font->lfWidth);
    EXPECT_EQ(FW_NORMAL, font->lfWeight);

    EXPECT_EQ(2, fonts.SelectFont("Alpha", ANSI_CHARSET));
    EXPECT_EQ(fonts.GetFontInfo(2), fonts.GetSelectedFontInfo());
    // A failed selection also clears the earlier one: item 2 was selected, and now nothing is.
    EXPECT_EQ(-1, fonts.SelectFont("Missing", ANSI_CHARSET));
    EXPECT_EQ(-1, fonts.GetCurSel());
    EXPECT_EQ(nullptr, fonts.GetSelectedFontInfo());
}

TEST_F(EntryControlsTest, StyledEditStreamsPlainAndRichText) {
    CStyledEdit edit;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_BORDER, CRect(0, 0, 300, 200), &parent, 5));
    EXPECT_EQ(0u, edit.GetStyle() & WS_BORDER);
    EXPECT_EQ(static_cast<LONG>(CStyledEdit::kTextLimit),
              static_cast<LONG>(edit.SendMessage(EM_GETLIMITTEXT)));

    struct Case {
        const char* name;
        const char* block;
        DWORD size;
        const char* text;
    };
    // The size leaves out the terminating zero. The second block is the bare five-byte signature
    // with nothing after it, and it comes back literally instead of being parsed.
    const Case cases[] = {
        {"rich text", "{\\rtf1\\ansi Hello}", 18, "Hello"},
        {"five bytes are plain text", "{\\rtf", 5, "{\\rtf"},
        {"plain text", "Plain words", 11, "Plain words"},
    };
    for (const Case& c : cases) {
        CHandle block;
        block.Append(c.block, c.size);
        edit.SetData(block);
        CString text;
        edit.GetText(text);
        EXPECT_STREQ(c.text, text) << c.name;
    }

    edit.SetText("Hello");
    CHandle more;
    more.Append(" world", 6);
    edit.AppendData(more, false);
    CString text;
    edit.GetText(text);
    EXPECT_STREQ("Hello world", text);
    CHandle out;
    edit.GetData(out, true);
    // Guards the five-byte comparison below against a shorter block.
    ASSERT_GE(out.GetSize(), 6u);
    EXPECT_EQ(0, memcmp(out.GetBuffer(), "{\\rtf", 5));
    // The block is reused, and the plain text must replace the rich text in it, not follow it.
    edit.GetData(out, false);
    EXPECT_EQ(std::string("Hello world"),
              std::string(reinterpret_cast<char*>(out.GetBuffer()), out.GetSize()));
}

TEST_F(EntryControlsTest, StyledEditFormatsTheSelection) {
    CStyledEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 5));
    edit.SetText("Styled text");
    // Selects the whole text; the formatting calls below act on the selection.
    edit.SetSel(0, -1);
    LOGFONTA font = {};
    lstrcpyA(font.lfFaceName, "Courier New");
    font.lfCharSet = ANSI_CHARSET;
    edit.SetFont(&font);
    // A null font changes nothing: Courier New is still read back below.
    edit.SetFont(nullptr);
    edit.SetSize(18);
    edit.SetBold(true);
    edit.SetUnderline(true);
    edit.SetCenterAlign();

    CString face;
    // Starts at a value other than ANSI_CHARSET, so the check shows that GetFont has written it.
    unsigned char charSet = 99;
    ASSERT_TRUE(edit.GetFont(face, charSet));
    EXPECT_STREQ("Courier New", face);
    EXPECT_EQ(ANSI_CHARSET, charSet);
    EXPECT_EQ(18, edit.GetSize());
    EXPECT_TRUE(edit.GetBold());
    EXPECT_FALSE(edit.GetItalic());
    EXPECT_TRUE(edit.GetUnderline());
    EXPECT_TRUE(edit.GetCenterAlign());
    EXPECT_EQ(CStyledEdit::kAlignCenter, edit.GetAlignment());

    // Two faces in one selection: no answer, outputs left alone.
    edit.SetSel(0, 3);
    lstrcpyA(font.lfFaceName, "Tahoma");
    edit.SetFont(&font);
    edit.SetSel(0, -1);
    face = "unchanged";
    EXPECT_FALSE(edit.GetFont(face, charSet));
    EXPECT_STREQ("unchanged", face);
}

namespace {

// The seven values as texts, in declaration order.
std::vector<std::string> Values(CTextSetting& s) {
    // One list of strings lets a single comparison cover all the values and print them together on
    // failure. Booleans become "0" or "1".
    return {std::string(s.GetFontName()),    std::to_string(s.GetCharSet()), std::to_string(s.GetFontSize()),
            std::to_string(s.GetBold()),     std::to_string(s.GetItalic()),  std::to_string(s.GetUnderline()),
            std::to_string(s.GetAlignment())};
}

} // namespace

TEST_F(EntryControlsTest, TextSettingDefaultsAndValues) {
    const std::vector<std::string> defaults = {"Arial", "0", "12", "0", "0", "0", "1"};
    CTextSetting setting;
    EXPECT_EQ(defaults, Values(setting));

    setting.SetFontName("Tahoma");
    setting.SetCharSet(RUSSIAN_CHARSET);
    setting.SetFontSize(20);
    setting.SetBold(true);
    setting.SetItalic(true);
    setting.SetUnderline(false);
    setting.SetAlignment(CTextSetting::kAlignCenter);
    CTextSetting copy(setting);
    EXPECT_EQ((std::vector<std::string>{"Tahoma", std::to_string(RUSSIAN_CHARSET), "20", "1", "1", "0", "3"}),
              Values(copy));

    CRegistry probe(CTextSetting::kSection, "Font", nullptr);
    HKEY key = probe.GetSectionKey();
    ASSERT_NE(nullptr, key);
    // Once the stored values are deleted, the same object answers with the defaults again, so its
    // getters follow the registry and not a copy of their own.
    for (const char* name : {"Font", "Character Set", "Size", "Bold", "Italic", "Underline", "Alignment"})
        ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
    EXPECT_EQ(defaults, Values(setting));
}
