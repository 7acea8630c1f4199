/*
 * Tests CObjectReportControl in a real window, from the bound list to the rows and from the rows
 * back to the objects. The fixture creates the control, attaches a listener and binds three items,
 * so each test starts with filled rows. The tests then change the model, the selection or the
 * check boxes and compare the cells, displays and broadcasts that follow.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "objectcontrols/CObjectReportControl.h"

#include <string>
#include <vector>

namespace {

// A named object with a check flag. Changing either member sends no notification, which lets a
// test decide which display is reported as changed.
class CTestItem : public CPersistObject {
public:
    CTestItem(const char* name, bool checked = false) : name(name), checked(checked) {}
    std::string name;
    bool checked;
};

class CSelectionRecorder : public CListener {
public:
    // Pairs each display with its new state; the state is copied because the sender's flag is only
    // pointed to.
    std::vector<std::pair<CObjectDisplay*, bool>> events;
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CObjectDisplay::kObjectDisplaySelected)
            events.push_back({static_cast<CObjectDisplay*>(p), *static_cast<bool*>(q)});
        return CListener::ListenToMessage(message, p, q);
    }
};

class CTestReport : public CObjectReportControl {
public:
    // Decides whether CheckObject takes a change or refuses it; refusal is the default.
    bool accept = false;
    void CreateListHeaders() override {
        InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        InsertColumn(1, "Upper", LVCFMT_LEFT, 120);
    }
    CString GetObjectText(CPersistObject* object, int column, bool) override {
        std::string text = static_cast<CTestItem*>(object)->name;
        // The returned CString copies the characters before the temporary string with the "!" is
        // destroyed at the end of the statement.
        return column == 0 ? text.c_str() : (text + "!").c_str();
    }
    bool GetObjectChecked(CPersistObject* object) override {
        return static_cast<CTestItem*>(object)->checked;
    }
    bool CheckObject(CPersistObject* object, bool checked) override {
        if (accept)
            static_cast<CTestItem*>(object)->checked = checked;
        return accept;
    }
};

class ObjectReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Report",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(report.Create(&parent, 100, CRect(0, 0, 380, 280)));
        for (const char* name : {"alpha", "beta", "gamma"})
            items.Add(new CTestItem(name));
        // Attached before binding, so broadcasts caused by SetObject would be recorded too and
        // break the exact counts in the selection test.
        report.AddListener(&recorder);
        report.SetObject(&items);
        PumpPending();
    }
    void TearDown() override {
        report.DestroyWindow();
        parent.DestroyWindow();
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int i = 0; i < report.GetItemCount(); ++i)
            out.push_back(static_cast<LPCSTR>(report.GetItemText(i, column)));
        return out;
    }
    CTestItem* Item(int i) { return static_cast<CTestItem*>(items.GetAt(i)); }

    CWnd parent;
    CTestReport report;
    CPersistList items;
    CSelectionRecorder recorder;
};

TEST_F(ObjectReportTest, RowsFollowTheListAndOnlyChildChangesRewriteCells) {
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "gamma"}), Column(0));
    EXPECT_EQ((std::vector<std::string>{"alpha!", "beta!", "gamma!"}), Column(1));
    // Each row must carry the child display of the same index, since the row is how a notification
    // finds its object.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(report.GetChildDisplay(row), report.GetListDisplay(row));

    items.AddAt(new CTestItem("delta"), 0);
    EXPECT_EQ((std::vector<std::string>{"delta", "alpha", "beta", "gamma"}), Column(0));
    CPersistObject* beta = items.GetAt(2);
    items.Remove(beta);
    // The object survives Remove, so the test has to delete it.
    delete beta;
    EXPECT_EQ((std::vector<std::string>{"delta", "alpha", "gamma"}), Column(0));

    Item(1)->name = "omega";
    // Reporting the control itself as changed leaves the cells alone: row 1 still says "alpha"
    // until its own child display is reported.
    report.DisplayChanged(&report);
    EXPECT_EQ("alpha", Column(0)[1]);
    report.DisplayChanged(report.GetChildDisplay(1));
    EXPECT_EQ("omega", Column(0)[1]);
    EXPECT_EQ("omega!", Column(1)[1]);

    report.SetObject(nullptr);
    EXPECT_EQ(0, report.GetItemCount());
    // The columns outlive the unbinding; only the rows go.
    EXPECT_EQ(2, report.GetHeaderCtrl()->GetItemCount());
}

TEST_F(ObjectReportTest, SelectionOfARowBroadcastsItsChange) {
    // Nothing is pumped here: the broadcast must arrive before SetItemState returns.
    report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_EQ(report.GetChildDisplay(1), recorder.events[0].first);
    EXPECT_TRUE(recorder.events[0].second);
    EXPECT_TRUE(report.GetChildDisplay(1)->IsSelected());

    recorder.events.clear();
    // Deselecting must send one broadcast of its own, carrying false.
    report.SetItemState(1, 0, LVIS_SELECTED);
    ASSERT_EQ(1u, recorder.events.size());
    EXPECT_FALSE(recorder.events[0].second);
    EXPECT_FALSE(report.GetChildDisplay(1)->IsSelected());
}

TEST_F(ObjectReportTest, CheckBoxesFollowTheObjectsVerdict) {
    report.CheckItem(0, true);
    PumpPending();
    // The refused box returns to the object's unchanged flag; once accept is set, the same call
    // checks both the box and the object.
    EXPECT_FALSE(report.IsItemChecked(0));
    report.accept = true;
    report.CheckItem(0, true);
    PumpPending();
    EXPECT_TRUE(report.IsItemChecked(0));
    EXPECT_TRUE(Item(0)->checked);
}

} // namespace
