/*
 * Checks the rich text editing shared by a panel and a pane: loading, importing and exporting
 * text, toggling styles, reading text from the cursor and laying out controls. Text goes in as a
 * memory block or a file and is read back from the edit control. The remembered style is shared
 * state: the fixture writes it before creating the panel, and an export changes it.
 */
#include "mfcutils/panels/CEditPanel.h"
#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/panels/CEditPane.h"
#include "mfcutils/panels/tests/PanelTestSupport.h"
#include "mfcutils/panels/tests/SampleDocument.h"
#include "platform/gtest/WineGTest.h"

#include <string>

namespace {

CHandle Block(const std::string& text) {
    CHandle block;
    block.Append(text.data(), static_cast<DWORD>(text.size()));
    return block;
}

std::string Text(CStyledEdit& edit) {
    CString text;
    edit.GetText(text);
    // The return type makes a copy of the characters before the local CString releases them.
    return static_cast<LPCSTR>(text);
}

// An edit panel in a host; the remembered style lives in the test program's
// own registry, which no other test program sees.
class CEditPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Make(700, 500));
        // Writing the style first gives each test the same start, whatever an earlier export has
        // stored.
        CTextSetting setting;
        setting.SetFontSize(20);
        setting.SetBold(true);
        setting.SetItalic(false);
        setting.SetUnderline(false);
        ASSERT_TRUE(panel.CreateInWindow(&host));
        panel.ShowWindow(SW_SHOW);
    }
    void TearDown() override { host.DestroyWindow(); }
    CStyledEdit& Edit() { return panel.GetRichEditCtrl(); }

    // Members are built in this order and destroyed in reverse, so the application id and the rich
    // edit support are there for as long as the panel is.
    StApplicationId mId{4243};
    StRichEdit mRichEdit;
    CTestFolder folder;
    CTestHost host;
    CEditPanel panel{nullptr};
};

TEST_F(CEditPanelTest, AnEmptyBlockStartsInTheRememberedStyleButAnEmptyFileDoesNot) {
    CHandle empty;
    panel.SetData(empty);
    EXPECT_EQ("", Text(Edit()));
    EXPECT_EQ(20, Edit().GetSize());
    EXPECT_TRUE(Edit().GetBold());

    // The style is moved away from the remembered 20 point bold, so a wrong reset by the import
    // would be noticed.
    Edit().SetSel(0, -1);
    Edit().SetSize(10, true);
    Edit().SetBold(false, true);
    std::string file = folder.Path("empty.txt");
    WriteBytes(file, "");
    panel.Import(file.c_str());
    EXPECT_EQ("", Text(Edit()));
    Edit().SetSel(0, -1);
    EXPECT_EQ(10, Edit().GetSize());
    EXPECT_FALSE(Edit().GetBold());
}

TEST_F(CEditPanelTest, ExportWritesTheTextAndRemembersTheStyleInUse) {
    CHandle block = Block("Subtitle line");
    panel.SetData(block);
    panel.SelectAll();
    panel.Toggle(CRichTextEditor::kItalic);
    Edit().SetSize(14, false);
    std::string plain = folder.Path("plain.txt");
    panel.Export(plain.c_str(), false);
    // Only the 13 characters of the text are compared, leaving out any line end written after
    // them.
    EXPECT_EQ("Subtitle line", ReadBytes(plain).substr(0, 13));
    // A new object is made after the export, so it shows what was stored.
    CTextSetting setting;
    EXPECT_TRUE(setting.GetItalic());
    EXPECT_EQ(14, setting.GetFontSize());

    std::string rich = folder.Path("rich.rtf");
    panel.Export(rich.c_str(), true);
    EXPECT_EQ(0u, ReadBytes(rich).find("{\\rtf"));
    // The control is emptied first so that the text found later can only come from the file.
    panel.Empty();
    EXPECT_EQ("", Text(Edit()));
    panel.Import(rich.c_str());
    EXPECT_EQ("Subtitle line", Text(Edit()).substr(0, 13));
    panel.SelectAll();
    EXPECT_TRUE(Edit().GetItalic());

    // Files that cannot be opened change nothing.
    panel.Import(folder.Path("missing.txt").c_str());
    EXPECT_EQ("Subtitle line", Text(Edit()).substr(0, 13));
    panel.Export((folder.Path("no such folder") + "\\out.txt").c_str(), false);
    EXPECT_EQ("<missing>", ReadBytes(folder.Path("no such folder") + "\\out.txt"));
}

TEST_F(CEditPanelTest, TheStyleButtonsToggleTheSelectionAndFollowIt) {
    CHandle block = Block("plain bold");
    panel.SetData(block);
    // The arguments are a start and a length: 4 characters from index 6 are the word "bold".
    panel.Select(6, 4);
    EXPECT_TRUE(panel.HasSelection());
    bool bold = Edit().GetBold();
    panel.Toggle(CRichTextEditor::kBold);
    EXPECT_EQ(!bold, Edit().GetBold());
    EXPECT_EQ(!bold ? 1 : 0, panel.GetButton(CRichTextEditor::kBold)->GetCheck());
    panel.Toggle(CRichTextEditor::kCenter);
    EXPECT_TRUE(Edit().GetCenterAlign());
    EXPECT_EQ(1, panel.GetButton(CRichTextEditor::kCenter)->GetCheck());
    EXPECT_EQ(0, panel.GetButton(CRichTextEditor::kLeft)->GetCheck());

    panel.Select(0, 5);
    // The first word was never toggled, so its button has to return to the earlier state.
    panel.UpdateControls();
    EXPECT_EQ(bold ? 1 : 0, panel.GetButton(CRichTextEditor::kBold)->GetCheck());
}

TEST_F(CEditPanelTest, TextFromTheCursorIsTheSelectionOrTheRestOfTheText) {
    CHandle block = Block("first second");
    panel.SetData(block);
    // Starting at -1 shows that the call really sets the position.
    LONG position = -1;
    panel.Select(6, 0);
    EXPECT_STREQ("second", panel.GetTextFromCursor(position));
    EXPECT_EQ(6, position);
    panel.Select(0, 5);
    EXPECT_STREQ("first", panel.GetTextFromCursor(position));
    EXPECT_EQ(0, position);
    EXPECT_STREQ("first second", panel.GetText());
}

TEST(CEditPane, ItMakesItsOwnControlsAndKeepsTheTextUnderTheBar) {
    StApplicationId id(4243);
    StRichEdit richEdit;
    CTestHost host;
    ASSERT_TRUE(host.Make(500, 300));
    CEditPane pane;
    ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 450, 250), &host, 1));
    EXPECT_TRUE(pane.GetStyle() & WS_CLIPCHILDREN);
    ASSERT_NE(nullptr, pane.GetDlgItem(CEditPane::kFontListId));
    ASSERT_NE(nullptr, pane.GetDlgItem(CEditPane::kSizeListId));
    // The edit keeps 4 pixels from the left, right and bottom and starts at y 32: in a pane of 450
    // x 250 it ends at 446 and 246.
    EXPECT_EQ(CRect(4, 32, 446, 246), InParent(&pane.GetRichEditCtrl()));
    EXPECT_EQ(CRect(310, 0, 333, 22), InParent(pane.GetDlgItem(CEditPane::kLeftId)));
    pane.MoveWindow(0, 0, 300, 200);
    EXPECT_EQ(CRect(4, 32, 296, 196), InParent(&pane.GetRichEditCtrl()));

    CHandle block = Block("pane text");
    pane.SetData(block);
    EXPECT_EQ("pane text", Text(pane.GetRichEditCtrl()));
    pane.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
