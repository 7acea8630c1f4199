/*
 * Moves values between dialog controls and variables: m_bSaveAndValidate true reads the controls,
 * false fills them. UpdateData creates the exchange object and runs DoDataExchange, in which DDX
 * functions find and remember a control and DDV functions check the value just read. Since the
 * object remembers just the last control, a DDV call belongs directly after the DDX call for its
 * control. A rejected entry is reported, Fail moves the focus there and throws, and UpdateData
 * turns the exception into FALSE.
 */
#include "platform/mfc/CDataExchange.h"

#include "platform/mfc/CWinApp.h"

#include <commctrl.h>
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWnd = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!hWnd)
        AfxThrowNotSupportedException(); // a template without the control is a programming error
    // Fail and DDV_MaxChars act on this control later, so it is replaced at each lookup.
    m_hWndLastControl = hWnd;
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWnd = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWnd;
}

// Does not return: the exception leaves DoDataExchange, so the remaining controls are not
// processed.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        // Selecting the whole text lets the user type over the rejected entry.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// Variables are assigned one by one, so after FALSE those handled before the failure already hold
// new values, and a value refused by a DDV check has been stored too.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CException* e) {
        // A failed validation, or a template without a control the exchange names:
        // nothing may unwind through the window procedure that called us.
        e->Delete();
        return FALSE;
    }
}

namespace {

CString GetText(HWND hWnd) {
    CString text;
    // The reported length can exceed the real one, so ReleaseBuffer is called without a length and
    // measures the text again. The extra character in n + 1 is the terminator.
    int n = ::GetWindowTextLengthA(hWnd);
    ::GetWindowTextA(hWnd, text.GetBuffer(n), n + 1);
    text.ReleaseBuffer();
    return text;
}

// Shows the message first, because Fail throws and callers rely on this function not returning.
void ReportAndFail(CDataExchange* pDX, LPCSTR prompt) {
    CWinApp* app = AfxGetApp();
    if (app)
        app->DoMessageBox(prompt, MB_ICONEXCLAMATION | MB_OK, 0);
    else
        AfxMessageBox(prompt, MB_ICONEXCLAMATION | MB_OK);
    pDX->Fail();
}

bool OnlyBlanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == 0;
}

// Reads a whole decimal integer within [minVal, maxVal]; blanks may surround it.
bool ParseInteger(const CString& text, long long minVal, long long maxVal, long long& out) {
    const char* start = text;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long long v = strtoll(start, &end, 10);
    // Rejects text without digits, overflow, trailing characters and values out of range. " 42 "
    // gives 42, while "12abc" and "3.5" fail; out is written on success alone.
    if (end == start || errno == ERANGE || !OnlyBlanks(end) || v < minVal || v > maxVal)
        return false;
    out = v;
    return true;
}

// The limits are long long so that one parser serves signed and unsigned types, up to 4294967295
// for UINT. They must lie within the range of T, or the final cast would change the value.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, LPCSTR prompt) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v;
        // A failed parse leaves v unset, but ReportAndFail throws, so the assignment below is
        // reached with a parsed value only.
        if (!ParseInteger(GetText(hWnd), minVal, maxVal, v))
            ReportAndFail(pDX, prompt);
        value = static_cast<T>(v);
    } else {
        char text[32];
        // A negative lower limit marks a signed type and selects the signed format. The longest
        // result has 20 characters, well within the buffer.
        if (minVal < 0)
            snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
        else
            snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
        ::SetWindowTextA(hWnd, text);
    }
}

template <class T> void TextFloat(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text = GetText(hWnd);
        const char* start = text;
        char* end = nullptr;
        double v = strtod(start, &end);
        // The whole text must be a number apart from blanks around it, so "1.5 " passes while
        // "1.5x" and an empty field are refused.
        if (end == start || !OnlyBlanks(end))
            ReportAndFail(pDX, "Please enter a number.");
        value = static_cast<T>(v);
    } else {
        char text[64];
        snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        ::SetWindowTextA(hWnd, text);
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(hWnd);
    else
        ::SetWindowTextA(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    TextInteger(pDX, nIDC, value, INT_MIN, INT_MAX, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    TextInteger(pDX, nIDC, value, 0, UINT_MAX, "Please enter a positive integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    TextInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, "Please enter an integer between -32768 and 32767.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    TextInteger(pDX, nIDC, value, 0, 255, "Please enter an integer between 0 and 255.");
}

// DBL_DIG and FLT_DIG limit the output to digits the type can hold, so 0.1 appears as 0.1 and not
// with a tail of rounding digits.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextFloat(pDX, nIDC, value, DBL_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextFloat(pDX, nIDC, value, FLT_DIG); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hWnd, BM_GETCHECK, 0, 0));
    } else {
        // Only the button states 0 unchecked, 1 checked and 2 indeterminate are sent. Because
        // value is a reference, the caller's variable is reset too.
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// nIDC names the first button of the group, and value is a position among its radio buttons: with
// the second of three checked it becomes 1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // Stays -1 if no button is checked; writing -1 back unchecks them all.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    do {
        // Other controls inside the group are passed over and do not use up an index.
        if (::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = index;
            } else {
                ::SendMessageA(hWnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        // Walks the siblings in tab order until one starts a new group. The style is tested after
        // the step because the first button normally carries WS_GROUP itself.
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd && !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_GROUP));
}

// An index of -1 stands for no selection in both directions: CB_GETCURSEL returns it, and setting
// it clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

// The combo box kind is a value in the low two bits: 1 simple, 2 drop-down, 3 drop-down list. Both
// bits must be compared, since 3 shares a bit with each of the others.
bool IsDropList(HWND hWnd) { return (::GetWindowLongA(hWnd, GWL_STYLE) & 3) == CBS_DROPDOWNLIST; }

CString SelectedComboText(HWND hWnd) {
    CString text;
    LRESULT sel = ::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
    // Without a selection the text stays empty.
    if (sel != CB_ERR) {
        int n = static_cast<int>(::SendMessageA(hWnd, CB_GETLBTEXTLEN, sel, 0));
        ::SendMessageA(hWnd, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text.GetBuffer(n)));
        text.ReleaseBuffer(n);
    }
    return text;
}

} // namespace

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // A drop-down list has no edit part, so its text is taken from the selected item; the
        // other kinds return what was typed.
        value = IsDropList(hWnd) ? SelectedComboText(hWnd) : GetText(hWnd);
    } else if (::SendMessageA(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>((LPCSTR)value)) == CB_ERR) {
        // No item starts with the text: an edit part shows it as typed.
        if (!IsDropList(hWnd))
            ::SetWindowTextA(hWnd, value);
    }
}

// Unlike DDX_CBString, which accepts an item that merely starts with the text, this one needs the
// whole item to match: "Ann" does not select "Anna". Without a match a drop-down list keeps its
// selection.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = IsDropList(hWnd) ? SelectedComboText(hWnd) : GetText(hWnd);
        return;
    }
    LRESULT index = ::SendMessageA(hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>((LPCSTR)value));
    if (index != CB_ERR)
        ::SendMessageA(hWnd, CB_SETCURSEL, index, 0);
    else if (!IsDropList(hWnd))
        ::SetWindowTextA(hWnd, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Emptied first, so a list without a selection gives an empty string and not the old
        // value.
        value.Empty();
        LRESULT sel = ::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
        if (sel != LB_ERR) {
            int n = static_cast<int>(::SendMessageA(hWnd, LB_GETTEXTLEN, sel, 0));
            ::SendMessageA(hWnd, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(value.GetBuffer(n)));
            value.ReleaseBuffer(n);
        }
    } else {
        ::SendMessageA(hWnd, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>((LPCSTR)value));
    }
}

// SB_CTL means the handle is itself a scroll bar control and not a window with scroll bars.
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWnd, SB_CTL);
    else
        ::SetScrollPos(hWnd, SB_CTL, value, TRUE);
}

// Set the slider's range before filling it, because the control limits the position to that range.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWnd, TBM_GETPOS, 0, 0));
    else
        ::SendMessageA(hWnd, TBM_SETPOS, TRUE, value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // The exchange runs again with each UpdateData, but a control can be attached just once, so
    // later passes leave it alone. Attaching happens in either direction.
    if (rControl.m_hWnd)
        return;
    rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    // Saving checks the length; filling instead limits what can be typed, provided the last
    // control was prepared as an edit control.
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString prompt;
        prompt.Format("Please enter no more than %d characters.", nChars);
        ReportAndFail(pDX, prompt);
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

// Both limits are allowed values: with 1 and 10, entering 10 passes and 11 is refused. Nothing is
// checked while filling the controls.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString prompt;
        prompt.Format("Please enter an integer between %d and %d.", minVal, maxVal);
        ReportAndFail(pDX, prompt);
    }
}

// Separate from the int version so that values above INT_MAX compare and print as unsigned.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString prompt;
        prompt.Format("Please enter an integer between %u and %u.", minVal, maxVal);
        ReportAndFail(pDX, prompt);
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString prompt;
        // %g shortens the limits to six significant digits in the message; the comparison uses
        // their full precision.
        prompt.Format("Please enter a number between %g and %g.", minVal, maxVal);
        ReportAndFail(pDX, prompt);
    }
}
