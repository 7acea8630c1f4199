/*
 * Implements the property pages that show and change a video filter's colour, frame rate, scaling,
 * size and rectangle settings. The pages share one cycle: OnConnect obtains the filter's interface
 * and reads its values, OnActivate fills the controls, OnReceiveMessage picks up edits and
 * OnApplyChanges writes them to the filter. Controls are filled inside Showing, and handlers that
 * react to a change directly first check that mShowing is 0. The scaling, size and specify pages
 * read the filter again after applying, so the dialog ends up showing what the filter kept.
 */
#include "commonfilters/pages/CVideoPropertyPages.h"

#include "commonfilters/pages/PropertyPageResources.h"
#include "contracts/FilterIdentifiers.h"

#include <initializer_list>
#include <new>
#include <stdio.h>
#include <stdlib.h>

namespace {

// Shared body of the CreateInstance functions. The non-throwing new turns a failed allocation into
// a null page and E_OUTOFMEMORY; result may be null.
template <typename T> CUnknown* Create(LPUNKNOWN outer, HRESULT* result) {
    CUnknown* page = new (std::nothrow) T(outer);
    if (result)
        *result = page ? S_OK : E_OUTOFMEMORY;
    return page;
}

// Refuses a second object while one is held, because overwriting the pointer would lose a
// reference. A successful query adds a reference that Disconnect gives back.
template <typename I> HRESULT Connect(IUnknown* object, REFIID iid, I** target) {
    if (*target)
        return E_UNEXPECTED;
    return object->QueryInterface(iid, reinterpret_cast<void**>(target));
}

// Does nothing to a pointer that is already null. Clearing it allows a later Connect and makes
// OnApplyChanges answer E_UNEXPECTED in the meantime.
template <typename I> void Disconnect(I** target) {
    if (*target)
        (*target)->Release();
    *target = nullptr;
}

// Pairs the text shown in the colour list with the code passed to the filter.
struct ColorEntry {
    const char* name;
    int code;
};
// The list box is filled in this order and its selection is used as an index into this table. The
// codes are not sorted (RGB32 is 107 and comes before RGBA32, 106), so finding an entry by code
// takes a search.
const ColorEntry kColors[] = {
    {"Automatic", 0}, {"RGB555", 101}, {"RGB565", 102}, {"RGB24", 103}, {"RGB32", 107}, {"RGBA32", 106},
    {"AYUV", 200},    {"UYVY", 201},   {"Y411", 202},   {"Y211", 203},  {"YUY2", 204},  {"YVYU", 205},
    {"IF09", 206},    {"IYUV", 207},   {"I420", 210},   {"YV12", 208},  {"YVU9", 209},  {"RGB8", 100}};
const int kColorCount = sizeof(kColors) / sizeof(kColors[0]);

// Entries match kAspectValues by index; the last one, "Other...", has no fixed value and takes the
// number typed beside it.
const char* const kAspects[] = {"Same As Input", "4 : 3", "16 : 9", "2.11", "2.35", "Other..."};
// The 0 belongs to "Same As Input". kOtherAspect bounds the lookups in this table, so it must not
// exceed the number of values.
const double kAspectValues[] = {0, 4.0 / 3.0, 16.0 / 9.0, 2.11, 2.35};
// The index of an entry is the fit mode number given to the filter.
const char* const kFitModes[] = {"Scale to fit", "Pan&Scan / Tilt&Scan", "Letterbox / Pillarbox"};

// Gives -1 (CB_ERR) when nothing is selected, which callers have to allow for.
int Selection(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0); }
// An entry of -1 clears the selection.
void Select(HWND dialog, int id, int entry) { SendDlgItemMessageA(dialog, id, CB_SETCURSEL, entry, 0); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Recognises an edit, a new list selection or a click from the notification code in the high word.
// These codes are small numbers reused between control classes, so callers also check the control
// id in the low word.
bool IsChange(UINT msg, WPARAM wParam) {
    if (msg != WM_COMMAND)
        return false;
    const WORD code = HIWORD(wParam);
    return code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED;
}

} // namespace

// ---------------------------------------------------------------------------

CVideoPageBase::CVideoPageBase(LPCTSTR name, LPUNKNOWN outer, int dialog)
    : CBasePropertyPage(name, outer, dialog, dialog) {}

// Rounds to two decimals for display: 23.976 appears as 23.98. Reading the field back therefore
// does not always give the original value.
void CVideoPageBase::ShowDouble(int id, double value) {
    char text[64];
    snprintf(text, sizeof(text), "%.2f", value);
    SetDlgItemTextA(m_Dlg, id, text);
}

// strtod stops at the first character that does not fit, so "29.97 fps" gives 29.97, and an empty
// or non-numeric field gives 0.
double CVideoPageBase::ReadDouble(int id) {
    char text[64] = {0};
    GetDlgItemTextA(m_Dlg, id, text, sizeof(text));
    return strtod(text, nullptr);
}

unsigned short CVideoPageBase::ReadNumber(int id) {
    // Values past the 16-bit range are kept at its top rather than wrapped.
    BOOL ok = FALSE;
    // Read as unsigned: 70000 comes back whole and is then limited to 65535.
    UINT value = GetDlgItemInt(m_Dlg, id, &ok, FALSE);
    // An empty field, a minus sign or other text fails the conversion and counts as 0.
    if (!ok)
        return 0;
    return value > 0xFFFF ? 0xFFFF : (unsigned short)value;
}

// Clears the list first, so activating the page again does not double its entries.
void CVideoPageBase::AddEntries(int id, const char* const* entries, int count) {
    SendDlgItemMessageA(m_Dlg, id, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        SendDlgItemMessageA(m_Dlg, id, CB_ADDSTRING, 0, (LPARAM)entries[i]);
}

// ---------------------------------------------------------------------------

CVideoColorPage::CVideoColorPage(LPUNKNOWN outer)
    : CVideoPageBase(TEXT("Video Scaler Property Page"), outer, IDD_VIDEO_COLOR) {}

CUnknown* CALLBACK CVideoColorPage::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CVideoColorPage>(outer, result);
}

// A code missing from the table gives -1, which leaves the list without a selection.
int CVideoColorPage::EntryOfColor(int color) {
    for (int i = 0; i < kColorCount; ++i)
        if (kColors[i].code == color)
            return i;
    return -1;
}

// The reverse of EntryOfColor; no selection or an index out of range gives -1, which is not a code
// in the table.
int CVideoColorPage::ColorOfEntry(int entry) {
    return entry >= 0 && entry < kColorCount ? kColors[entry].code : -1;
}

HRESULT CVideoColorPage::OnConnect(IUnknown* object) {
    HRESULT hr = Connect(object, IID_IVideoOutputColor, &mColor);
    if (SUCCEEDED(hr))
        mColor->GetOutputColor(&mValue);
    return hr;
}

HRESULT CVideoColorPage::OnDisconnect() {
    Disconnect(&mColor);
    return S_OK;
}

HRESULT CVideoColorPage::OnActivate() {
    Showing([&] {
        SendDlgItemMessageA(m_Dlg, IDC_COLOR, CB_RESETCONTENT, 0, 0);
        for (const ColorEntry& entry : kColors)
            SendDlgItemMessageA(m_Dlg, IDC_COLOR, CB_ADDSTRING, 0, (LPARAM)entry.name);
        Select(m_Dlg, IDC_COLOR, EntryOfColor(mValue));
    });
    return S_OK;
}

HRESULT CVideoColorPage::OnApplyChanges() {
    if (!mColor)
        return E_UNEXPECTED;
    const int code = ColorOfEntry(Selection(m_Dlg, IDC_COLOR));
    // With nothing selected the filter is left as it is. The test is for negative values because 0
    // is a real code, "Automatic".
    if (code < 0)
        return S_OK;
    HRESULT hr = mColor->SetOutputColor(code);
    // Read again even if the filter refused the code, so mValue holds the filter's setting and not
    // the attempted one.
    mColor->GetOutputColor(&mValue);
    return hr;
}

INT_PTR CVideoColorPage::OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsChange(msg, wParam) && LOWORD(wParam) == IDC_COLOR) {
        Changed();
        return TRUE;
    }
    return CVideoPageBase::OnReceiveMessage(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------

CFrameRatePage::CFrameRatePage(LPUNKNOWN outer)
    : CVideoPageBase(TEXT("Video Scaler Property Page"), outer, IDD_FRAME_RATE) {}

CUnknown* CALLBACK CFrameRatePage::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CFrameRatePage>(outer, result);
}

HRESULT CFrameRatePage::OnConnect(IUnknown* object) {
    HRESULT hr = Connect(object, IID_IPulseRegulator2, &mRegulator);
    if (SUCCEEDED(hr))
        mRegulator->GetFrameRate(&mFrameRate);
    return hr;
}

HRESULT CFrameRatePage::OnDisconnect() {
    Disconnect(&mRegulator);
    return S_OK;
}

HRESULT CFrameRatePage::OnActivate() {
    Showing([&] { ShowDouble(IDC_FRAME_RATE, mFrameRate); });
    return S_OK;
}

HRESULT CFrameRatePage::OnApplyChanges() {
    if (!mRegulator)
        return E_UNEXPECTED;
    // The message handler has already copied the typed rate into mFrameRate, so the control is not
    // read here, and the filter's own result goes back to the caller.
    return mRegulator->SetFrameRate(mFrameRate);
}

INT_PTR CFrameRatePage::OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsChange(msg, wParam) && LOWORD(wParam) == IDC_FRAME_RATE) {
        // Setting the text from code raises EN_CHANGE just as typing does. Without this check,
        // showing 23.976 as "23.98" would replace the stored rate with the rounded one.
        if (mShowing == 0) {
            const double value = ReadDouble(IDC_FRAME_RATE);
            // Retyping the same number in another form, such as 25.0 for 25.00, does not mark the
            // page as changed.
            if (value != mFrameRate) {
                mFrameRate = value;
                SetDirty();
            }
        }
        return TRUE;
    }
    return CVideoPageBase::OnReceiveMessage(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------

CVideoScalingPage::CVideoScalingPage(LPUNKNOWN outer)
    : CVideoPageBase(TEXT("Video Scaler Property Page"), outer, IDD_VIDEO_SCALING) {}

CUnknown* CALLBACK CVideoScalingPage::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CVideoScalingPage>(outer, result);
}

// The comparison is exact. A typed 2.35 parses to the same double as the table's and is shown as
// that entry next time, while 1.78 differs from 16/9 and stays under "Other...".
int CVideoScalingPage::EntryOfAspect(double aspect) {
    for (int i = 0; i < kOtherAspect; ++i)
        if (aspect == kAspectValues[i])
            return i;
    return kOtherAspect;
}

// Falls back to the typed value for "Other..." and also for a missing selection (-1), where
// ReadAspect passes 0.
double CVideoScalingPage::AspectOfEntry(int entry, double typed) {
    return entry >= 0 && entry < kOtherAspect ? kAspectValues[entry] : typed;
}

HRESULT CVideoScalingPage::OnConnect(IUnknown* object) {
    HRESULT hr = Connect(object, IID_IVideoScaling, &mScaling);
    if (SUCCEEDED(hr))
        ReadBack();
    return hr;
}

HRESULT CVideoScalingPage::OnDisconnect() {
    Disconnect(&mScaling);
    return S_OK;
}

void CVideoScalingPage::ReadBack() {
    mScaling->GetAutomaticInputAspect(&mAutoInput);
    mScaling->GetAutomaticOutputAspect(&mAutoOutput);
    mScaling->GetInputAspect(&mInputAspect);
    mScaling->GetOutputAspect(&mOutputAspect);
    mScaling->GetFitMode(&mFitMode);
}

HRESULT CVideoScalingPage::OnActivate() {
    // The lists must be filled before ShowValues selects in them, because resetting a list also
    // drops its selection.
    Showing([&] {
        AddEntries(IDC_INPUT_ASPECT, kAspects, 6);
        AddEntries(IDC_OUTPUT_ASPECT, kAspects, 6);
        AddEntries(IDC_FIT_MODE, kFitModes, 3);
    });
    ShowValues();
    return S_OK;
}

// The check box is derived from the combo's id, so combo and edit must belong to the same side,
// input or output. The edit field is emptied for a fixed ratio, leaving no old number behind.
void CVideoScalingPage::ShowAspect(bool automatic, int combo, int edit, double aspect) {
    const int entry = EntryOfAspect(aspect);
    Check(m_Dlg, combo == IDC_INPUT_ASPECT ? IDC_AUTO_INPUT_ASPECT : IDC_AUTO_OUTPUT_ASPECT, automatic);
    Select(m_Dlg, combo, entry);
    if (entry == kOtherAspect)
        ShowDouble(edit, aspect);
    else
        SetDlgItemTextA(m_Dlg, edit, "");
}

void CVideoScalingPage::ShowValues() {
    Showing([&] {
        ShowAspect(mAutoInput, IDC_INPUT_ASPECT, IDC_INPUT_ASPECT_VALUE, mInputAspect);
        ShowAspect(mAutoOutput, IDC_OUTPUT_ASPECT, IDC_OUTPUT_ASPECT_VALUE, mOutputAspect);
        // A fit mode outside 0 to 2 is shown as the first entry.
        Select(m_Dlg, IDC_FIT_MODE, mFitMode >= 0 && mFitMode <= 2 ? mFitMode : 0);
    });
    // Has to follow the filling above, since it reads the state of the controls.
    UpdateVisibility();
}

// Works from the controls and not from the members, so it also fits edits not yet applied. A value
// field appears when its automatic box is off and "Other..." is selected.
void CVideoScalingPage::UpdateVisibility() {
    const bool autoInput = Checked(m_Dlg, IDC_AUTO_INPUT_ASPECT);
    Visible(IDC_INPUT_ASPECT_LABEL, !autoInput);
    Visible(IDC_INPUT_ASPECT, !autoInput);
    Visible(IDC_INPUT_ASPECT_VALUE, !autoInput && Selection(m_Dlg, IDC_INPUT_ASPECT) == kOtherAspect);
    const bool autoOutput = Checked(m_Dlg, IDC_AUTO_OUTPUT_ASPECT);
    Visible(IDC_OUTPUT_ASPECT_LABEL, !autoOutput);
    Visible(IDC_OUTPUT_ASPECT, !autoOutput);
    Visible(IDC_OUTPUT_ASPECT_VALUE, !autoOutput && Selection(m_Dlg, IDC_OUTPUT_ASPECT) == kOtherAspect);
}

// The edit field is read for "Other..." alone; a fixed entry takes its ratio from the table at
// full precision, 16/9 rather than 1.78.
double CVideoScalingPage::ReadAspect(int combo, int edit) {
    const int entry = Selection(m_Dlg, combo);
    return AspectOfEntry(entry, entry == kOtherAspect ? ReadDouble(edit) : 0);
}

HRESULT CVideoScalingPage::OnApplyChanges() {
    if (!mScaling)
        return E_UNEXPECTED;
    const bool autoInput = Checked(m_Dlg, IDC_AUTO_INPUT_ASPECT);
    const bool autoOutput = Checked(m_Dlg, IDC_AUTO_OUTPUT_ASPECT);
    mScaling->SetAutomaticInputAspect(autoInput);
    // With automatic on, the ratio in the hidden controls is not sent, and the one set in the
    // filter is not overwritten from here.
    if (!autoInput)
        mScaling->SetInputAspect(ReadAspect(IDC_INPUT_ASPECT, IDC_INPUT_ASPECT_VALUE));
    mScaling->SetAutomaticOutputAspect(autoOutput);
    if (!autoOutput)
        mScaling->SetOutputAspect(ReadAspect(IDC_OUTPUT_ASPECT, IDC_OUTPUT_ASPECT_VALUE));
    const int fit = Selection(m_Dlg, IDC_FIT_MODE);
    mScaling->SetFitMode(fit >= 0 ? fit : 0);
    // The order matters: the members are refreshed from the filter first, then shown, so a value
    // the filter adjusted replaces the typed one.
    ReadBack();
    ShowValues();
    return S_OK;
}

INT_PTR CVideoScalingPage::OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsChange(msg, wParam)) {
        switch (LOWORD(wParam)) {
        // These four controls decide which others are visible, so they update the layout before
        // sharing the change handling below.
        case IDC_AUTO_INPUT_ASPECT:
        case IDC_AUTO_OUTPUT_ASPECT:
        case IDC_INPUT_ASPECT:
        case IDC_OUTPUT_ASPECT:
            if (mShowing == 0)
                UpdateVisibility();
            // fall through
        case IDC_INPUT_ASPECT_VALUE:
        case IDC_OUTPUT_ASPECT_VALUE:
        case IDC_FIT_MODE:
            Changed();
            return TRUE;
        }
    }
    return CVideoPageBase::OnReceiveMessage(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------

CVideoSizePage::CVideoSizePage(LPUNKNOWN outer)
    : CVideoPageBase(TEXT("Video Scaler Property Page"), outer, IDD_VIDEO_SIZE) {}

CUnknown* CALLBACK CVideoSizePage::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CVideoSizePage>(outer, result);
}

HRESULT CVideoSizePage::OnConnect(IUnknown* object) {
    HRESULT hr = Connect(object, IID_IVideoScaling, &mScaling);
    if (SUCCEEDED(hr))
        ReadBack();
    return hr;
}

HRESULT CVideoSizePage::OnDisconnect() {
    Disconnect(&mScaling);
    return S_OK;
}

void CVideoSizePage::ReadBack() {
    mScaling->GetAutomaticSize(&mAutomatic);
    mScaling->GetOutputWidth(&mWidth);
    mScaling->GetOutputHeight(&mHeight);
}

HRESULT CVideoSizePage::OnActivate() {
    ShowValues();
    return S_OK;
}

void CVideoSizePage::ShowValues() {
    Showing([&] {
        Check(m_Dlg, IDC_SIZE_AUTOMATIC, mAutomatic);
        Check(m_Dlg, IDC_SIZE_MANUAL, !mAutomatic);
        SetDlgItemInt(m_Dlg, IDC_SIZE_WIDTH, mWidth, FALSE);
        SetDlgItemInt(m_Dlg, IDC_SIZE_HEIGHT, mHeight, FALSE);
    });
    // Reads the button just set above; the size fields and their labels are shown for a manual
    // size only.
    const bool manual = Checked(m_Dlg, IDC_SIZE_MANUAL);
    for (int id : {IDC_SIZE_WIDTH, IDC_SIZE_WIDTH_LABEL, IDC_SIZE_HEIGHT, IDC_SIZE_HEIGHT_LABEL})
        Visible(id, manual);
}

HRESULT CVideoSizePage::OnApplyChanges() {
    if (!mScaling)
        return E_UNEXPECTED;
    const bool manual = Checked(m_Dlg, IDC_SIZE_MANUAL);
    mScaling->SetAutomaticSize(!manual);
    // For an automatic size the width and height fields are not sent. For a manual one ReadNumber
    // keeps them within 0 to 65535, and an empty field is sent as 0.
    if (manual) {
        mScaling->SetOutputWidth(ReadNumber(IDC_SIZE_WIDTH));
        mScaling->SetOutputHeight(ReadNumber(IDC_SIZE_HEIGHT));
    }
    ReadBack();
    ShowValues();
    return S_OK;
}

INT_PTR CVideoSizePage::OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsChange(msg, wParam)) {
        switch (LOWORD(wParam)) {
        case IDC_SIZE_AUTOMATIC:
        case IDC_SIZE_MANUAL:
            // Follows the buttons as soon as they are clicked, before anything is applied to the
            // filter.
            if (mShowing == 0) {
                const bool manual = Checked(m_Dlg, IDC_SIZE_MANUAL);
                for (int id : {IDC_SIZE_WIDTH, IDC_SIZE_WIDTH_LABEL, IDC_SIZE_HEIGHT, IDC_SIZE_HEIGHT_LABEL})
                    Visible(id, manual);
            }
            // fall through
        case IDC_SIZE_WIDTH:
        case IDC_SIZE_HEIGHT:
            Changed();
            return TRUE;
        }
    }
    return CVideoPageBase::OnReceiveMessage(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------

CVideoSpecifyPage::CVideoSpecifyPage(LPUNKNOWN outer)
    : CVideoPageBase(TEXT("Video Specify Property Page"), outer, IDD_VIDEO_SPECIFY) {}

CUnknown* CALLBACK CVideoSpecifyPage::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CVideoSpecifyPage>(outer, result);
}

HRESULT CVideoSpecifyPage::OnConnect(IUnknown* object) {
    HRESULT hr = Connect(object, IID_IVideoSpecify, &mSpecify);
    if (SUCCEEDED(hr))
        ReadBack();
    return hr;
}

HRESULT CVideoSpecifyPage::OnDisconnect() {
    Disconnect(&mSpecify);
    return S_OK;
}

// The index ties three places together: this order, the order of the setters in OnApplyChanges and
// the control ids counted up from IDC_SPECIFY_FIRST. Index 2, for example, is the input width in
// all of them, so a change to one needs the same change in the others.
void CVideoSpecifyPage::ReadBack() {
    unsigned short* v = mValues;
    mSpecify->GetInputX(&v[0]);
    mSpecify->GetInputY(&v[1]);
    mSpecify->GetInputWidth(&v[2]);
    mSpecify->GetInputHeight(&v[3]);
    mSpecify->GetOutputX(&v[4]);
    mSpecify->GetOutputY(&v[5]);
    mSpecify->GetOutputWidth(&v[6]);
    mSpecify->GetOutputHeight(&v[7]);
    mSpecify->GetTargetWidth(&v[8]);
    mSpecify->GetTargetHeight(&v[9]);
}

HRESULT CVideoSpecifyPage::OnActivate() {
    ShowValues();
    return S_OK;
}

void CVideoSpecifyPage::ShowValues() {
    Showing([&] {
        // Goes through the fields by consecutive ids, so the ids in the resources must stay
        // without gaps and in the order of mValues.
        for (int i = 0; i < IDC_SPECIFY_COUNT; ++i)
            SetDlgItemInt(m_Dlg, IDC_SPECIFY_FIRST + i, mValues[i], FALSE);
    });
}

HRESULT CVideoSpecifyPage::OnApplyChanges() {
    if (!mSpecify)
        return E_UNEXPECTED;
    // The fields are collected before the first setter is called. Indices 0 to 9 are used below,
    // so IDC_SPECIFY_COUNT must be at least 10.
    unsigned short v[IDC_SPECIFY_COUNT];
    for (int i = 0; i < IDC_SPECIFY_COUNT; ++i)
        v[i] = ReadNumber(IDC_SPECIFY_FIRST + i);
    mSpecify->SetInputX(v[0]);
    mSpecify->SetInputY(v[1]);
    mSpecify->SetInputWidth(v[2]);
    mSpecify->SetInputHeight(v[3]);
    mSpecify->SetOutputX(v[4]);
    mSpecify->SetOutputY(v[5]);
    mSpecify->SetOutputWidth(v[6]);
    mSpecify->SetOutputHeight(v[7]);
    mSpecify->SetTargetWidth(v[8]);
    mSpecify->SetTargetHeight(v[9]);
    // Replaces the typed numbers with those the filter now reports, including any that ReadNumber
    // had limited.
    ReadBack();
    ShowValues();
    return S_OK;
}

INT_PTR CVideoSpecifyPage::OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // One range test covers all the fields: the first id is included, and the id just past the
    // last is not.
    if (IsChange(msg, wParam) && LOWORD(wParam) >= IDC_SPECIFY_FIRST &&
        LOWORD(wParam) < IDC_SPECIFY_FIRST + IDC_SPECIFY_COUNT) {
        Changed();
        return TRUE;
    }
    return CVideoPageBase::OnReceiveMessage(hwnd, msg, wParam, lParam);
}
