/*
 * Tests the pages inside the platform's own property frame over live filters, and the combo
 * mappings by direct calls. The frame is modal and blocks the thread that opens it, so OpenFrame
 * starts a second thread which finds the sheet, runs the test's steps on it and waits for it to
 * close. A Driver on OpenFrame's stack carries the steps in and the first failure out. Steps
 * should apply the page they changed and then press a button, because the sheet has to close for
 * OpenFrame to return. Results travel through captured locals, which the tests read after
 * OpenFrame is back.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/pages/CVideoPropertyPages.h"
#include "commonfilters/pages/PropertyPageResources.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"

#include <commctrl.h>
#include <olectl.h>

#include <functional>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// The property frame, driven from a second thread the way a user would:
// it waits for the frame's sheet, works its controls and presses a button.

struct Search {
    int id;
    HWND found;
};

// EnumChildWindows also visits nested children, so a control is found at any depth below the page.
// Returning FALSE stops the walk at the first match.
BOOL CALLBACK FindControl(HWND child, LPARAM param) {
    Search* s = reinterpret_cast<Search*>(param);
    if (GetDlgCtrlID(child) != s->id)
        return TRUE;
    s->found = child;
    return FALSE;
}

// Works the sheet from the driver thread. A helper that misses its control records the failure and
// returns a harmless value instead of stopping the steps, so failure has to be checked at the end.
struct Frame {
    HWND sheet = nullptr;
    std::string failure;

    // The control of the current page with this id, waiting for it to appear.
    HWND Control(int id) {
        // 200 tries with 25 ms pauses give a control about five seconds to appear.
        for (int tries = 0; tries < 200; ++tries) {
            // The current page is asked for again on each try, since it may still be changing
            // after ShowPage.
            HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
            if (page) {
                Search search = {id, nullptr};
                EnumChildWindows(page, FindControl, (LPARAM)&search);
                if (search.found)
                    return search.found;
            }
            Sleep(25);
        }
        // Keep the first failure; later ones are often just its consequences.
        if (failure.empty())
            failure = "no control " + std::to_string(id);
        return nullptr;
    }
    // The index goes in wParam; lParam could name a page by handle and stays zero.
    void ShowPage(int index) { SendMessageA(sheet, PSM_SETCURSEL, index, 0); }
    void Select(int id, int entry) {
        HWND combo = Control(id);
        if (!combo)
            return;
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's choice would cause is
        // sent by hand to the combo's parent.
        SendMessageA(combo, CB_SETCURSEL, entry, 0);
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    }
    int Selection(int id) {
        HWND combo = Control(id);
        // -2 marks a missing control and stays distinct from CB_ERR, -1, which means that nothing
        // is selected.
        return combo ? (int)SendMessageA(combo, CB_GETCURSEL, 0, 0) : -2;
    }
    void Click(int id, bool checked) {
        HWND button = Control(id);
        if (!button)
            return;
        // BM_SETCHECK changes the mark without a BN_CLICKED, hence the message below. It also
        // leaves other radio buttons as they are, so a test must clear the old choice itself.
        SendMessageA(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
    }
    // No notification is sent by hand here: an edit control reports EN_CHANGE itself when
    // WM_SETTEXT changes it.
    void Type(int id, const char* text) {
        HWND edit = Control(id);
        if (edit)
            SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text);
    }
    std::string Text(int id) {
        // Holds up to 63 characters and the terminator; a missing control leaves it empty, with
        // the failure recorded by Control.
        char text[64] = {0};
        HWND control = Control(id);
        if (control)
            SendMessageA(control, WM_GETTEXT, sizeof(text), (LPARAM)text);
        return text;
    }
    bool Visible(int id) {
        HWND control = Control(id);
        // Reads the control's own style bit, which ShowWindow sets and clears. IsWindowVisible
        // would also depend on every parent window being visible.
        return control && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Wine's property frame closes on OK without applying its pages, so the
    // page holding this control is applied here as the frame's OK would:
    // the base page keeps itself in its dialog's user data.
    void Apply(int id) {
        HWND control = Control(id);
        if (!control)
            return;
        // The stored value has to be cast to the class that was stored first; the static_cast can
        // then adjust the pointer to its IPropertyPage base.
        IPropertyPage* page = static_cast<IPropertyPage*>(
            reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtrA(GetParent(control), DWLP_USER)));
        // A dialog with no page pointer becomes E_POINTER and is reported like a failed Apply.
        // S_FALSE counts as a failure too, since the check asks for S_OK exactly.
        HRESULT hr = page ? page->Apply() : E_POINTER;
        if (hr != S_OK && failure.empty())
            failure = "Apply failed " + std::to_string(hr);
    }
    // The sheet's own button, posted as a click would be.
    void Press(int button) {
        HWND control = GetDlgItem(sheet, button);
        // Posting returns at once, so the driver can go on to watch for the sheet's end without
        // waiting inside the call that closes it.
        PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)control);
    }
};

// Shared by both threads: owner is the thread that opens the frame, and frame.failure is the
// result read after the driver has finished.
struct Driver {
    DWORD owner;
    std::function<void(Frame&)> steps;
    Frame frame;
};

// Picks the first visible window of the system's dialog class that belongs to the owner thread.
// The thread check keeps dialogs of other programs out, and the visibility check holds the steps
// back until the sheet is on screen.
BOOL CALLBACK FindSheet(HWND window, LPARAM p) {
    Driver* d = reinterpret_cast<Driver*>(p);
    char name[16] = {0};
    GetClassNameA(window, name, sizeof(name));
    if (GetWindowThreadProcessId(window, nullptr) != d->owner || lstrcmpA(name, "#32770") != 0 ||
        !IsWindowVisible(window))
        return TRUE;
    d->frame.sheet = window;
    return FALSE;
}

// Thread body: looks for the sheet for about ten seconds (400 tries of 25 ms), runs the steps,
// then gives the sheet about five seconds to close.
DWORD WINAPI DriveFrame(LPVOID param) {
    Driver* driver = static_cast<Driver*>(param);
    for (int tries = 0; tries < 400 && !driver->frame.sheet; ++tries) {
        EnumWindows(FindSheet, (LPARAM)driver);
        if (!driver->frame.sheet)
            Sleep(25);
    }
    if (!driver->frame.sheet) {
        driver->frame.failure = "the property frame never showed";
        return 0;
    }
    driver->steps(driver->frame);
    // A frame the steps could not close is closed here, so a fault ends the test.
    for (int tries = 0; tries < 200 && IsWindow(driver->frame.sheet); ++tries)
        Sleep(25);
    if (IsWindow(driver->frame.sheet)) {
        if (driver->frame.failure.empty())
            driver->frame.failure = "the frame stayed open";
        PostMessageA(driver->frame.sheet, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

// Opens the platform's property frame over the object's own pages and lets
// the steps work it; returns what the driver found wrong, empty when nothing.
std::string OpenFrame(IUnknown* object, std::function<void(Frame&)> steps) {
    // Query hands back a reference of its own, which is released as soon as the page list has been
    // fetched.
    ISpecifyPropertyPages* specify = Query<ISpecifyPropertyPages>(object, IID_ISpecifyPropertyPages);
    if (!specify)
        return "no ISpecifyPropertyPages";
    CAUUID pages = {};
    HRESULT hr = specify->GetPages(&pages);
    specify->Release();
    if (FAILED(hr))
        return "GetPages failed";

    // The sheet's windows belong to the thread that calls OleCreatePropertyFrame, which is this
    // one, so its id is what FindSheet looks for.
    Driver driver{GetCurrentThreadId(), steps, {}};
    HANDLE thread = CreateThread(nullptr, 0, DriveFrame, &driver, 0, nullptr);
    // Returns once the sheet has closed. Until then its message loop answers the messages that the
    // driver sends from the other thread.
    hr = OleCreatePropertyFrame(nullptr, 0, 0, L"Filter", 1, &object, pages.cElems, pages.pElems, 0, 0,
                                nullptr);
    // The sheet can be gone before the driver has noticed, so wait for the thread before reading
    // its failure text.
    WaitForSingleObject(thread, 20000);
    CloseHandle(thread);
    // GetPages allocates the array with the COM task allocator and leaves it to the caller to
    // free.
    CoTaskMemFree(pages.pElems);
    // A frame that could not open is reported ahead of the driver's text, which would merely say
    // that no sheet showed.
    if (FAILED(hr))
        return "OleCreatePropertyFrame failed " + std::to_string(hr);
    return driver.frame.failure;
}

// Tab positions on the colour converter's sheet, which follow the order of the pages in its
// GetPages list.
enum { kColorTab = 0, kScalingTab = 1, kSizeTab = 2 };

} // namespace

// The aspect entries and their ratios: only the exact ratios have entries.
TEST(CVideoScalingPage, RatioMapping) {
    // 1.3333 is close to 4 : 3 but is not the same double, so it belongs to "Other...", as do 1.85
    // and the negative ratio.
    struct Case {
        double aspect;
        int entry;
    } const cases[] = {
        {0, 0},
        {4.0 / 3.0, 1},
        {16.0 / 9.0, 2},
        {2.11, 3},
        {2.35, 4},
        {1.3333, CVideoScalingPage::kOtherAspect},
        {1.85, CVideoScalingPage::kOtherAspect},
        {-1, CVideoScalingPage::kOtherAspect},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry, CVideoScalingPage::EntryOfAspect(c.aspect)) << c.aspect;
        // Reading the entry back gives the ratio again.
        EXPECT_EQ(c.aspect, CVideoScalingPage::AspectOfEntry(c.entry, c.aspect)) << c.aspect;
    }
    EXPECT_EQ(16.0 / 9.0, CVideoScalingPage::AspectOfEntry(2, 7.5)) << "the edit counts only for Other...";
}

// The codes do not rise with the entries: 107 comes before 106, 210 sits between 207 and 208, and
// 100 is last. Both directions are checked for all 18 entries.
TEST(CVideoColorPage, EntriesCarryTheirColourCodes) {
    const int codes[] = {0,   101, 102, 103, 107, 106, 200, 201, 202,
                         203, 204, 205, 206, 207, 210, 208, 209, 100};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(codes[i], CVideoColorPage::ColorOfEntry(i));
        EXPECT_EQ(i, CVideoColorPage::EntryOfColor(codes[i]));
    }
    // Entry 18 is one past the end, and 104 is a code that the list leaves out.
    EXPECT_EQ(-1, CVideoColorPage::ColorOfEntry(18));
    EXPECT_EQ(-1, CVideoColorPage::EntryOfColor(104));
}

// The scaling page in the property frame over the colour converter: the ratio
// shown for what the filter holds, and the ratio chosen applied to it.
TEST(VideoPropertyPages, ScalingPageMapsRatiosBothWays) {
    struct Case {
        double held;
        int shown;             // entry the page shows for the held ratio
        const char* shownText; // the edit beside it
        int chosen;
        // Null where the edit is left alone.
        const char* typed;
        int button;
        // What the filter must hold once the frame has closed. The IDCANCEL row expects the held
        // 16 : 9 although entry 4 was chosen. In the 1.5 row the ratio has no entry, so the page
        // shows "Other..." with "1.50", and choosing entry 0 stores 0.
        double applied;
    } const cases[] = {
        {4.0 / 3.0, 1, "", 2, nullptr, IDOK, 16.0 / 9.0},
        {2.35, 4, "", CVideoScalingPage::kOtherAspect, "1.85", IDOK, 1.85},
        {1.5, CVideoScalingPage::kOtherAspect, "1.50", 0, nullptr, IDOK, 0},
        {0, 0, "", 3, nullptr, IDOK, 2.11},
        {16.0 / 9.0, 2, "", 4, nullptr, IDCANCEL, 16.0 / 9.0},
    };
    for (const Case& c : cases) {
        IBaseFilter* filter = CreateFilter(CLSID_SelvaneColorConverter);
        ASSERT_NE(nullptr, filter);
        IVideoScaling* scaling = Query<IVideoScaling>(filter, IID_IVideoScaling);
        ASSERT_NE(nullptr, scaling);
        scaling->SetAutomaticInputAspect(true);
        // The output must not be automatic, or the page would hide the combo this test works.
        scaling->SetAutomaticOutputAspect(false);
        scaling->SetOutputAspect(c.held);

        // The starting values differ from the expected ones, so most checks also fail if the steps
        // did not run.
        int shown = -1;
        std::string shownText;
        bool editBefore = false, editAfter = false, inputCombo = true;
        std::string failure = OpenFrame(filter, [&](Frame& f) {
            f.ShowPage(kScalingTab);
            shown = f.Selection(IDC_OUTPUT_ASPECT);
            shownText = f.Text(IDC_OUTPUT_ASPECT_VALUE);
            editBefore = f.Visible(IDC_OUTPUT_ASPECT_VALUE);
            inputCombo = f.Visible(IDC_INPUT_ASPECT);
            // Selecting sends the notification and waits for the page to handle it, so the edit's
            // visibility can be read straight afterwards.
            f.Select(IDC_OUTPUT_ASPECT, c.chosen);
            editAfter = f.Visible(IDC_OUTPUT_ASPECT_VALUE);
            if (c.typed)
                f.Type(IDC_OUTPUT_ASPECT_VALUE, c.typed);
            // Skipped for Cancel, so that row shows that a choice which was not applied does not
            // reach the filter.
            if (c.button == IDOK)
                f.Apply(IDC_OUTPUT_ASPECT);
            f.Press(c.button);
        });
        EXPECT_EQ("", failure) << c.held;
        EXPECT_EQ(c.shown, shown) << c.held;
        EXPECT_EQ(c.shownText, shownText) << c.held;
        EXPECT_EQ(c.shown == CVideoScalingPage::kOtherAspect, editBefore) << c.held;
        EXPECT_EQ(c.chosen == CVideoScalingPage::kOtherAspect, editAfter) << c.held;
        EXPECT_FALSE(inputCombo) << "the automatic input aspect hides its combo";

        double applied = -1;
        bool automatic = true;
        scaling->GetOutputAspect(&applied);
        scaling->GetAutomaticOutputAspect(&automatic);
        EXPECT_DOUBLE_EQ(c.applied, applied) << c.held;
        EXPECT_FALSE(automatic);
        scaling->Release();
        filter->Release();
    }
}

// Checking "Use Input Aspect Ratio" in the frame makes the filter follow the
// input again and hides the output ratio; the fitting mode goes along.
TEST(VideoPropertyPages, AutomaticOutputAspectAndFitting) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneColorConverter);
    ASSERT_NE(nullptr, filter);
    IVideoScaling* scaling = Query<IVideoScaling>(filter, IID_IVideoScaling);
    ASSERT_NE(nullptr, scaling);
    scaling->SetAutomaticOutputAspect(false);
    scaling->SetOutputAspect(2.35);
    // Starts at a mode other than the one chosen below, so the final 2 must come from the page.
    scaling->SetFitMode(0);

    bool comboBefore = false, comboAfter = true;
    std::string failure = OpenFrame(filter, [&](Frame& f) {
        f.ShowPage(kScalingTab);
        comboBefore = f.Visible(IDC_OUTPUT_ASPECT);
        f.Click(IDC_AUTO_OUTPUT_ASPECT, true);
        comboAfter = f.Visible(IDC_OUTPUT_ASPECT);
        f.Select(IDC_FIT_MODE, 2);
        // Any control of the page serves to find it; this one call applies both the checkbox and
        // the fitting mode.
        f.Apply(IDC_FIT_MODE);
        f.Press(IDOK);
    });
    EXPECT_EQ("", failure);
    EXPECT_TRUE(comboBefore);
    EXPECT_FALSE(comboAfter);
    bool automatic = false;
    int fit = -1;
    double aspect = 0;
    scaling->GetAutomaticOutputAspect(&automatic);
    scaling->GetFitMode(&fit);
    scaling->GetOutputAspect(&aspect);
    EXPECT_TRUE(automatic);
    EXPECT_EQ(2, fit);
    EXPECT_DOUBLE_EQ(2.35, aspect) << "an automatic aspect leaves the held ratio alone";
    scaling->Release();
    filter->Release();
}

// The colour and size pages of the same filter, and the frame-rate page of
// the Pulse Regulator, each applying what the frame was given.
TEST(VideoPropertyPages, ColourSizeAndFrameRatePagesApply) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneColorConverter);
    ASSERT_NE(nullptr, filter);
    IVideoScaling* scaling = Query<IVideoScaling>(filter, IID_IVideoScaling);
    IVideoOutputColor* color = Query<IVideoOutputColor>(filter, IID_IVideoOutputColor);
    ASSERT_TRUE(scaling && color);
    // Code 103 is entry 3 in the colour combo, the selection expected below.
    color->SetOutputColor(103);
    // An automatic size keeps the width edit hidden until the manual button is clicked.
    scaling->SetAutomaticSize(true);

    int shownColor = -1;
    bool sizeBefore = true, sizeAfter = false;
    std::string failure = OpenFrame(filter, [&](Frame& f) {
        f.ShowPage(kColorTab);
        shownColor = f.Selection(IDC_COLOR);
        f.Select(IDC_COLOR, 14); // I420
        // Apply before changing tabs, because Control searches the current page and could not find
        // this combo afterwards.
        f.Apply(IDC_COLOR);
        f.ShowPage(kSizeTab);
        sizeBefore = f.Visible(IDC_SIZE_WIDTH);
        // Both buttons are set by hand, since checking one through BM_SETCHECK does not clear the
        // other.
        f.Click(IDC_SIZE_AUTOMATIC, false);
        f.Click(IDC_SIZE_MANUAL, true);
        sizeAfter = f.Visible(IDC_SIZE_WIDTH);
        f.Type(IDC_SIZE_WIDTH, "320");
        f.Type(IDC_SIZE_HEIGHT, "240");
        f.Apply(IDC_SIZE_WIDTH);
        f.Press(IDOK);
    });
    EXPECT_EQ("", failure);
    EXPECT_EQ(3, shownColor) << "RGB24";
    EXPECT_FALSE(sizeBefore);
    EXPECT_TRUE(sizeAfter);
    int code = 0;
    bool automatic = true;
    unsigned short width = 0, height = 0;
    color->GetOutputColor(&code);
    scaling->GetAutomaticSize(&automatic);
    scaling->GetOutputWidth(&width);
    scaling->GetOutputHeight(&height);
    // Entry 14 of the combo carries code 210.
    EXPECT_EQ(210, code);
    EXPECT_FALSE(automatic);
    EXPECT_EQ(320, width);
    EXPECT_EQ(240, height);
    color->Release();
    scaling->Release();
    filter->Release();

    IBaseFilter* regulator = CreateFilter(CLSID_SelvanePulseRegulator);
    ASSERT_NE(nullptr, regulator);
    IPulseRegulator* rate = Query<IPulseRegulator>(regulator, IID_IPulseRegulator2);
    ASSERT_NE(nullptr, rate);
    rate->SetFrameRate(25);
    std::string shownRate;
    failure = OpenFrame(regulator, [&](Frame& f) {
        // No ShowPage is needed, as the rate is on the page the sheet opens with. The filter's 25
        // is shown with two decimals, as "25.00".
        shownRate = f.Text(IDC_FRAME_RATE);
        f.Type(IDC_FRAME_RATE, "12.5");
        f.Apply(IDC_FRAME_RATE);
        f.Press(IDOK);
    });
    EXPECT_EQ("", failure);
    EXPECT_EQ("25.00", shownRate);
    double fps = 0;
    rate->GetFrameRate(&fps);
    EXPECT_DOUBLE_EQ(12.5, fps);
    rate->Release();
    regulator->Release();
}

// The specify page of the Video Scaler sets all ten values.
TEST(VideoPropertyPages, SpecifyPageSetsTheTenValues) {
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneVideoScaler);
    ASSERT_NE(nullptr, filter);
    IVideoSpecify* specify = Query<IVideoSpecify>(filter, IID_IVideoSpecify);
    ASSERT_NE(nullptr, specify);
    // In the order of the control ids: input X, Y, width, height, the same four for the output,
    // then the video's width and height.
    const char* const typed[10] = {"1", "2", "300", "200", "4", "5", "320", "240", "352", "288"};
    std::string failure = OpenFrame(filter, [&](Frame& f) {
        // The specify page is the second tab of the scaler's sheet.
        f.ShowPage(1);
        for (int i = 0; i < 10; ++i)
            f.Type(IDC_SPECIFY_FIRST + i, typed[i]);
        f.Apply(IDC_SPECIFY_FIRST);
        f.Press(IDOK);
    });
    EXPECT_EQ("", failure);
    // The same values set in the same order straight on a second filter: the
    // filter's own rules decide what is kept, the page must end the same.
    IBaseFilter* direct = CreateFilter(CLSID_SelvaneVideoScaler);
    ASSERT_NE(nullptr, direct);
    IVideoSpecify* expected = Query<IVideoSpecify>(direct, IID_IVideoSpecify);
    ASSERT_NE(nullptr, expected);
    unsigned short n[10];
    for (int i = 0; i < 10; ++i)
        n[i] = (unsigned short)atoi(typed[i]);
    expected->SetInputX(n[0]);
    expected->SetInputY(n[1]);
    expected->SetInputWidth(n[2]);
    expected->SetInputHeight(n[3]);
    expected->SetOutputX(n[4]);
    expected->SetOutputY(n[5]);
    expected->SetOutputWidth(n[6]);
    expected->SetOutputHeight(n[7]);
    expected->SetTargetWidth(n[8]);
    expected->SetTargetHeight(n[9]);
    unsigned short got[10] = {}, want[10] = {};
    // Both filters are read through the same getters into matching slots, so slot i means the same
    // value in got and want.
    IVideoSpecify* both[2] = {specify, expected};
    unsigned short* into[2] = {got, want};
    for (int k = 0; k < 2; ++k) {
        unsigned short* v = into[k];
        both[k]->GetInputX(&v[0]);
        both[k]->GetInputY(&v[1]);
        both[k]->GetInputWidth(&v[2]);
        both[k]->GetInputHeight(&v[3]);
        both[k]->GetOutputX(&v[4]);
        both[k]->GetOutputY(&v[5]);
        both[k]->GetOutputWidth(&v[6]);
        both[k]->GetOutputHeight(&v[7]);
        both[k]->GetTargetWidth(&v[8]);
        both[k]->GetTargetHeight(&v[9]);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(want[i], got[i]) << i;
    // Fixed numbers for the last two values: the comparison above would also pass if both filters
    // had ignored every setter.
    EXPECT_EQ(352, got[8]);
    EXPECT_EQ(288, got[9]);
    expected->Release();
    direct->Release();
    specify->Release();
    filter->Release();
}

// The pages are created by class id through the module, yet are no filters.
TEST(VideoPropertyPages, PagesAreCreatedByClassId) {
    const GUID* const pages[] = {&CLSID_VideoColorPropertyPage, &CLSID_VideoScalingPropertyPage,
                                 &CLSID_VideoSizePropertyPage, &CLSID_VideoSpecifyPropertyPage,
                                 &CLSID_PulseRegulatorPropertyPage};
    for (const GUID* clsid : pages) {
        IPropertyPage* page = nullptr;
        EXPECT_EQ(S_OK, CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                         reinterpret_cast<void**>(&page)));
        if (page)
            page->Release();
        IBaseFilter* filter = nullptr;
        // E_NOINTERFACE means that the class was found and lacks the interface; an unregistered
        // class would give a different error.
        EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                  reinterpret_cast<void**>(&filter)));
    }
}
