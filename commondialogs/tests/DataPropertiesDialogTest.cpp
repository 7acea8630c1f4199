/*
 * Opens the properties dialog modally and checks what its list shows and how it closes. DoModal
 * blocks, so a CModalDriver is set up first; its callback gets the open dialog's window, acts on
 * it and makes it close. Read copies the list out through window messages during that callback,
 * because the controls are gone once DoModal returns and the expectations run.
 */
#include "platform/gtest/WineGTest.h"

#include "commondialogs/CDataPropertiesDialog.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A vector of pairs, so that comparing two of them also checks the order of the rows.
typedef std::vector<std::pair<std::string, std::string>> TRows;

struct SShown {
    std::vector<std::string> headers;
    std::vector<int> widths;
    TRows rows;
    DWORD style = 0;
};

// Must run while the dialog is open. The column count comes from the header control, since a list
// view has no message that reports it.
SShown Read(HWND dialog) {
    SShown shown;
    HWND list = ::GetDlgItem(dialog, CDataPropertiesDialog::kListId);
    shown.style = static_cast<DWORD>(::GetWindowLongA(list, GWL_STYLE));
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < columns; ++i) {
        char text[64] = "";
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        shown.headers.push_back(text);
        shown.widths.push_back(column.cx);
    }
    int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        std::string cells[2];
        for (int column = 0; column < 2; ++column) {
            // The buffer limits a cell to 255 characters and the terminator, so a value of 300
            // characters comes back as its first 255.
            char text[256] = "";
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            cells[column] = text;
        }
        shown.rows.push_back({cells[0], cells[1]});
    }
    return shown;
}

class DataPropertiesDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
};

TEST_F(DataPropertiesDialogTest, ShowsOneRowPerPropertyUnderTwoColumns) {
    const std::string longValue(300, 'x');
    const TRows cases[] = {
        {},
        {{"Format", "AVI Video"}, {"Duration", "00:01:00.00"}, {"Comment", ""}},
        {{"Decoder", longValue}},
    };
    for (const TRows& properties : cases) {
        CDataPropertiesDialog dialog(nullptr);
        for (const auto& p : properties)
            dialog.GetProperties().AddProperty(p.first.c_str(), p.second.c_str());
        SShown shown;
        CModalDriver driver("Properties", [&](HWND d) {
            shown = Read(d);
            CModalDriver::PressButton(d, IDOK);
        });
        EXPECT_EQ(IDOK, dialog.DoModal());
        // Stops here if the callback did not run: shown would still be empty and the comparisons
        // below would say nothing about the list.
        ASSERT_TRUE(driver.Ran());
        EXPECT_EQ((std::vector<std::string>{"Property", "Value"}), shown.headers);
        EXPECT_EQ((std::vector<int>{80, 160}), shown.widths);
        // The whole type mask is compared, because LVS_LIST contains the LVS_REPORT bit and a test
        // of that bit alone would accept it.
        EXPECT_EQ(static_cast<DWORD>(LVS_REPORT | LVS_OWNERDATA),
                  shown.style & (LVS_TYPEMASK | LVS_OWNERDATA));
        TRows expected = properties;
        // A cell holds what its buffer takes; the text is cut, never lost from the list.
        for (auto& row : expected)
            if (row.second.size() > 255)
                row.second.resize(255);
        EXPECT_EQ(expected, shown.rows);
    }
}

TEST_F(DataPropertiesDialogTest, TextsOfTheListAndEscapeCloses) {
    CDataPropertiesDialog dialog(nullptr);
    const std::string longValue(400, 'v');
    dialog.GetProperties().AddProperty("Codec", longValue.c_str());
    CPropertyValue* value = dialog.GetProperties().GetValue(0);
    CDataPropertiesListControl& list = dialog.GetListControl();
    EXPECT_EQ("Codec", std::string(list.GetObjectText(value, 0, true)));
    // All 400 characters come back here, so the cut in the other test comes from the reading
    // buffer, not from the list.
    EXPECT_EQ(longValue, std::string(list.GetObjectText(value, 1, true)));
    EXPECT_EQ("Error", std::string(list.GetObjectText(value, 2, false)));
    EXPECT_EQ("Error", std::string(list.GetObjectText(&dialog.GetProperties(), 0, false)));
    EXPECT_EQ(nullptr, list.GetList(nullptr));
    EXPECT_EQ(&dialog.GetProperties().GetValues(), list.GetList(&dialog.GetProperties()));

    CModalDriver driver("Properties", [](HWND d) {
        // Posted, not sent: the key has to pass through the modal message loop, where Escape is
        // turned into IDCANCEL.
        HWND focus = ::GetFocus();
        ::PostMessageA(focus ? focus : d, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(driver.Ran());
    // The list let go of the values when the dialog closed.
    EXPECT_EQ(0, list.GetChildDisplayCount());
    // Closing detaches the list only; the property itself stays with the dialog object.
    EXPECT_EQ(1, dialog.GetProperties().GetValueCount());
}

} // namespace
