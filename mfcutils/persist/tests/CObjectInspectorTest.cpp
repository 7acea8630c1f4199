/*
 * Checks the two object inspector dialogs by reading back what their controls show for sample
 * objects. The recording dialogs let the base class fill the list or tree in OnInitDialog, copy it
 * into strings and end the dialog at once, so DoModal returns without a user. SetObject therefore
 * has to come before DoModal. The last test runs the ShowObject calls instead, with a DialogDriver
 * closing the windows.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CObjectInspectorDialogs.h"
#include "mfcutils/persist/tests/DialogDriver.h"
#include "mfcutils/persist/tests/SampleObjects.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// An object with a value of each kind the controls format.
class CShownValues : public CPersistObject {
public:
    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        CHandle block;
        // The length is given, so the block holds these two bytes without the literal's ending
        // zero and shows as 01AB.
        block.Append("\x01\xAB", 2);
        const GUID guid = {0x65E8773D, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
        // The cast picks the type to be saved; a plain -2 would be an int.
        storage.Save("short", short(-2));
        // All 32 bits set reads as -1, because integers are shown as signed values whatever type
        // they were saved with.
        storage.Save("all bits", ULONG(0xFFFFFFFF));
        storage.Save("float", 0.5f);
        storage.Save("block", block);
        storage.Save("guid", guid);
        storage.Save("empty", "");
    }
};

// Dialogs that note what their control shows once it is filled, and close.
class CRecordingPropertyDialog : public CObjectPropertyDialog {
public:
    std::vector<std::string> rows;

protected:
    BOOL OnInitDialog() override {
        // The base class fills mList here, so the rows can be read only after this call.
        BOOL result = CObjectPropertyDialog::OnInitDialog();
        char title[64] = "";
        ::GetWindowTextA(m_hWnd, title, sizeof title);
        rows.push_back(title);
        for (int i = 0; i < mList.GetItemCount(); ++i)
            rows.push_back(std::string(mList.GetItemText(i, 0)) + " | " +
                           std::string(mList.GetItemText(i, 1)));
        // Ending the dialog while it is still being initialised closes it before it waits for any
        // input.
        EndDialog(IDOK);
        return result;
    }
};

class CRecordingInspectorDialog : public CObjectInspectorDialog {
public:
    std::vector<std::string> lines;

protected:
    BOOL OnInitDialog() override {
        BOOL result = CObjectInspectorDialog::OnInitDialog();
        Collect(mTree.GetRootItem(), "");
        EndDialog(IDOK);
        return result;
    }

private:
    // Walks the tree depth first: the loop goes through the siblings, and each item's children
    // follow it with two more spaces. An item three levels below the root, such as "size: 0", gets
    // six.
    void Collect(HTREEITEM item, const std::string& indent) {
        for (; item; item = mTree.GetNextSiblingItem(item)) {
            lines.push_back(indent + std::string(mTree.GetItemText(item)));
            Collect(mTree.GetChildItem(item), indent + "  ");
        }
    }
};

class ObjectInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the list and tree window classes, without which a dialog containing such a
        // control cannot be created.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&controls);
    }
    static void Fill(CSampleSettings& settings) {
        settings.mName = "clip";
        settings.mRate = 29.97;
        settings.mFiles.Add(new CSampleItem);
    }
};

// The list is flat: a nested object such as "files" becomes a row with an empty value, and its own
// values follow as ordinary rows.
TEST_F(ObjectInspectorTest, TheListShowsEveryValueButTheObjectIdsAndVersions) {
    CSampleSettings settings;
    Fill(settings);
    CRecordingPropertyDialog dialog;
    dialog.SetObject(&settings);
    EXPECT_EQ(IDOK, dialog.DoModal());
    std::vector<std::string> expected = {
        "Object Inspector", "Object | ", "name | clip",         "rate | 29.970000", "muted | 0",
        "files | ",         "count | 1", "type 0 | 1835230324", "item 0 | ",        "size | 0"};
    EXPECT_EQ(expected, dialog.rows);
}

TEST_F(ObjectInspectorTest, TheTreeNestsObjectsWithTheirIdsAndVersions) {
    // Sets the shared id counter to a known value, so the ids shown can be predicted: 20 for the
    // settings, 21 for the file list and 22 for its item.
    CPersistObject::sObjectId = 20;
    CSampleSettings settings;
    Fill(settings);
    CRecordingInspectorDialog dialog;
    dialog.SetObject(&settings);
    EXPECT_EQ(IDOK, dialog.DoModal());
    std::vector<std::string> expected = {"Object",           "  obj id: 20",           "  obj ver: 2500",
                                         "  name: clip",     "  rate: 29.970000",      "  muted: 0",
                                         "  files",          "    obj id: 21",         "    obj ver: 2500",
                                         "    count: 1",     "    type 0: 1835230324", "    item 0",
                                         "      obj id: 22", "      obj ver: 2500",    "      size: 0"};
    EXPECT_EQ(expected, dialog.lines);
}

// Covers the formats one by one: six decimals for a float, hexadecimal pairs for a block, a GUID
// without braces, and an empty text that still gets its row.
TEST_F(ObjectInspectorTest, ValuesAreShownAsTheirTexts) {
    CShownValues values;
    CRecordingPropertyDialog dialog;
    dialog.SetObject(&values);
    dialog.DoModal();
    std::vector<std::string> expected = {"Object Inspector",
                                         "Object | ",
                                         "short | -2",
                                         "all bits | -1",
                                         "float | 0.500000",
                                         "block | 01AB",
                                         "guid | 65E8773D-8F56-11D0-A3B9-00A0C9223196",
                                         "empty | "};
    EXPECT_EQ(expected, dialog.rows);
}

TEST_F(ObjectInspectorTest, ShowObjectRunsTheDialogUntilItIsClosed) {
    CSampleSettings settings;
    for (int kind = 0; kind < 2; ++kind) {
        // A new driver for each round, as each answers one dialog; round 0 shows the list and
        // round 1 the tree.
        DialogDriver driver("Object Inspector", "");
        if (kind == 0)
            CObjectPropertyDialog::ShowObject(&settings);
        else
            CObjectInspectorDialog::ShowObject(&settings);
        EXPECT_TRUE(driver.Answered()) << kind;
    }
    // No driver is waiting at this point, so a dialog that did open would block the test.
    CObjectPropertyDialog::ShowObject(nullptr); // returns at once
    CObjectInspectorDialog::ShowObject(nullptr);
}

} // namespace
