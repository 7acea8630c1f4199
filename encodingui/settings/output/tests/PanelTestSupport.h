// Drives the settings panels as a user would: through messages to their
// controls, in a real top-level host window.
#pragma once

#include <afxwin.h>

#include <string>

class CPanelHost : public CWnd {
public:
    bool Make() {
        return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "Settings panel host",
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(20, 20, 820, 420), nullptr,
                        0) != FALSE;
    }
};

inline HWND Control(CWnd* panel, int id) { return ::GetDlgItem(panel->GetSafeHwnd(), id); }

inline std::string TextOf(CWnd* panel, int id) {
    char text[256] = {0};
    ::GetWindowTextA(Control(panel, id), text, sizeof text);
    return text;
}

inline std::string SelectedText(CWnd* panel, int id) {
    HWND combo = Control(panel, id);
    LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return "<none>";
    char text[256] = {0};
    ::SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

inline int ItemCount(CWnd* panel, int id) {
    return static_cast<int>(::SendMessageA(Control(panel, id), CB_GETCOUNT, 0, 0));
}

inline std::string ItemText(CWnd* panel, int id, int index) {
    char text[256] = {0};
    ::SendMessageA(Control(panel, id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// The control's own visibility, whatever its hidden panel's.
inline bool IsShown(CWnd* panel, int id) {
    return (::GetWindowLongA(Control(panel, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

inline bool IsEnabledControl(CWnd* panel, int id) { return ::IsWindowEnabled(Control(panel, id)) != FALSE; }

inline bool IsChecked(CWnd* panel, int id) {
    return ::SendMessageA(Control(panel, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Chooses the entry of a combo and tells the panel, as a user's choice does.
inline bool Choose(CWnd* panel, int id, const char* text) {
    HWND combo = Control(panel, id);
    LRESULT index =
        ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (index == CB_ERR)
        return false;
    ::SendMessageA(combo, CB_SETCURSEL, index, 0);
    ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    return true;
}

// Sets a check box or radio button and tells the panel of the click.
inline void Click(CWnd* panel, int id, bool check) {
    HWND button = Control(panel, id);
    ::SendMessageA(button, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

// Types the text into an edit or editable combo and presses Enter in it.
inline void Type(CWnd* panel, int id, const char* text) {
    HWND control = Control(panel, id);
    ::SetWindowTextA(control, text);
    ::SendMessageA(control, WM_KEYUP, VK_RETURN, 0);
}

// Moves a track bar and releases it.
inline void Slide(CWnd* panel, int id, int position) {
    HWND slider = Control(panel, id);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    NMHDR header = {slider, static_cast<UINT_PTR>(id), static_cast<UINT>(NM_RELEASEDCAPTURE)};
    ::SendMessageA(panel->GetSafeHwnd(), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}
