/*
 * Wraps common window operations so that a null pointer or an object without a window is ignored,
 * and keeps a window's position and size in an ini file. HasWindow guards the simple operations,
 * while GetInParentRect both guards and supplies coordinates for those that move a window.
 * StoreLocation and PlaceWindow share the same four keys and the same IsPlaceable test, so a
 * minimised or maximised window is neither recorded nor moved.
 */
#include "mfcutils/app/UWindowsUtils.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

const char* const UWindowsUtils::kPlacementFile = "window.ini";
const char* const UWindowsUtils::kPlacementSection = "Window";

namespace {

bool HasWindow(CWnd* window) { return window && window->GetSafeHwnd(); }

// The placement is kept only for a window in the normal show state.
bool IsPlaceable(CWnd* window) {
    if (!HasWindow(window))
        return false;
    // GetWindowPlacement needs the structure's length filled in beforehand.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!window->GetWindowPlacement(&placement))
        return false;
    return placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_RESTORE;
}

int ReadValue(CIniProfile& profile, const char* key) {
    CRegistry value(UWindowsUtils::kPlacementSection, key, &profile);
    return static_cast<int>(value.GetValue(0));
}

void WriteValue(CIniProfile& profile, const char* key, int number) {
    // A negative coordinate survives the unsigned storage: -30 becomes 0xFFFFFFE2 here, and the
    // cast in ReadValue turns it back into -30.
    CRegistry value(UWindowsUtils::kPlacementSection, key, &profile);
    value.SetValue(static_cast<DWORD>(number));
}

} // namespace

bool UWindowsUtils::GetInParentRect(CWnd* window, CRect* rect) {
    if (!HasWindow(window) || !rect)
        return false;
    window->GetWindowRect(rect);
    HWND parent = ::GetParent(window->GetSafeHwnd());
    // MoveWindow expects a child's position in its parent's client area, whereas GetWindowRect
    // gives screen coordinates. The count of 2 converts both corners of the rectangle.
    if (parent)
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(static_cast<RECT*>(rect)), 2);
    return true;
}

bool UWindowsUtils::AlignWindow(CWnd* reference, CWnd* window, EAlignWindow alignment) {
    CRect target, own;
    // Each rectangle is relative to its own window's parent, so the edges are comparable when both
    // windows have the same parent.
    if (!GetInParentRect(reference, &target) || !GetInParentRect(window, &own))
        return false;
    // Only one of the two offsets is set: a target right edge of 200 against an own one of 150
    // gives dx = 50, and the window moves without changing size.
    int dx = 0, dy = 0;
    switch (alignment) {
    case kAlignLeft:
        dx = target.left - own.left;
        break;
    case kAlignRight:
        dx = target.right - own.right;
        break;
    case kAlignTop:
        dy = target.top - own.top;
        break;
    case kAlignBottom:
        dy = target.bottom - own.bottom;
        break;
    }
    own.OffsetRect(dx, dy);
    window->MoveWindow(&own, TRUE);
    return true;
}

void UWindowsUtils::Refresh(CWnd* window) {
    if (HasWindow(window))
        window->Invalidate(TRUE);
}

void UWindowsUtils::ShowWindow(CWnd* window, bool show) {
    if (HasWindow(window))
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void UWindowsUtils::EnableWindow(CWnd* window, bool enable) {
    if (HasWindow(window))
        window->EnableWindow(enable ? TRUE : FALSE);
}

void UWindowsUtils::SetCheck(CWnd* button, bool check) {
    if (HasWindow(button))
        button->SendMessage(BM_SETCHECK, check ? 1 : 0, 0);
}

bool UWindowsUtils::GetCheck(CWnd* button) {
    // Any nonzero state counts as checked, including the indeterminate state of a three-state box.
    return HasWindow(button) && button->SendMessage(BM_GETCHECK, 0, 0) != 0;
}

// Puts `window` exactly where the placeholder is and swaps their visibility. The rectangle is in
// the placeholder's parent coordinates, so both windows should have the same parent.
void UWindowsUtils::ReplaceWindow(CWnd* window, CWnd* placeholder) {
    CRect place;
    if (!HasWindow(window) || !GetInParentRect(placeholder, &place))
        return;
    window->MoveWindow(&place, TRUE);
    placeholder->ShowWindow(SW_HIDE);
    window->ShowWindow(SW_SHOW);
}

void UWindowsUtils::SetWindowText(CWnd* window, const char* text) {
    if (!HasWindow(window))
        return;
    CString current;
    window->GetWindowText(current);
    // Skipping an equal text avoids a needless repaint and change notification; null is treated as
    // empty text.
    if (current != (text ? text : ""))
        window->SetWindowText(text ? text : "");
}

void UWindowsUtils::MoveVertical(CWnd* window, int dy) {
    CRect rect;
    if (!GetInParentRect(window, &rect))
        return;
    rect.OffsetRect(0, dy);
    window->MoveWindow(&rect, TRUE);
}

CString UWindowsUtils::GetPlacementFile() {
    return UDirectoryUtils::GetUserAppDataDirectory() + kPlacementFile;
}

void UWindowsUtils::StoreLocation(CWnd* window) {
    if (!IsPlaceable(window))
        return;
    CString file = GetPlacementFile();
    // The application's folder may not exist yet on a first run.
    UDirectoryUtils::EstablishPath(file);
    CIniProfile profile;
    profile.SetIniFile(file);
    CRect rect;
    // For a top-level window these are screen coordinates, the same ones that MoveWindow takes in
    // PlaceWindow.
    window->GetWindowRect(&rect);
    WriteValue(profile, "Left", rect.left);
    WriteValue(profile, "Top", rect.top);
    WriteValue(profile, "Width", rect.Width());
    WriteValue(profile, "Height", rect.Height());
}

void UWindowsUtils::PlaceWindow(CWnd* window, bool withSize) {
    if (!IsPlaceable(window))
        return;
    CIniProfile profile;
    profile.SetIniFile(GetPlacementFile());
    int left = ReadValue(profile, "Left");
    int top = ReadValue(profile, "Top");
    // A missing key reads as the default 0, so this also covers a file that was never written. One
    // zero coordinate alone is still a valid position.
    if (left == 0 && top == 0)
        return;
    if (withSize) {
        int width = ReadValue(profile, "Width");
        int height = ReadValue(profile, "Height");
        // With no stored size the window stays where it is, even though a position was found.
        if (width == 0 && height == 0)
            return;
        window->MoveWindow(left, top, width, height, TRUE);
        return;
    }
    // Without `withSize` the current width and height are kept and only the position is restored.
    CRect rect;
    window->GetWindowRect(&rect);
    window->MoveWindow(left, top, rect.Width(), rect.Height(), TRUE);
}
