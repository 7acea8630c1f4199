#pragma once

#include <afxwin.h>

enum EAlignWindow { kAlignLeft = 1, kAlignRight = 2, kAlignTop = 3, kAlignBottom = 4 };

// Null-safe window operations shared by frames, dialogs and panels, and the
// window placement kept in the user's "window.ini".
class UWindowsUtils {
public:
    // The window rectangle in the parent's client coordinates (screen
    // coordinates without a parent); false for a null window.
    static bool GetInParentRect(CWnd* window, CRect* rect);
    // Moves `window`, keeping its size, so that the chosen edge matches the
    // reference's; any other alignment value moves it onto its own place.
    static bool AlignWindow(CWnd* reference, CWnd* window, EAlignWindow alignment);
    static void Refresh(CWnd* window);
    static void ShowWindow(CWnd* window, bool show);
    static void EnableWindow(CWnd* window, bool enable);
    // Check boxes: any window that answers BM_SETCHECK and BM_GETCHECK.
    static void SetCheck(CWnd* button, bool check);
    static bool GetCheck(CWnd* button);
    static void ReplaceWindow(CWnd* window, CWnd* placeholder);
    // Sets the text only when it differs from the current one.
    static void SetWindowText(CWnd* window, const char* text);
    static void MoveVertical(CWnd* window, int dy);

    // Placement in section "Window" of "window.ini", only for a window in the
    // normal show state; a stored position of (0, 0) counts as never stored.
    static void StoreLocation(CWnd* window);
    static void PlaceWindow(CWnd* window, bool withSize);
    static CString GetPlacementFile();

    static const char* const kPlacementFile;
    static const char* const kPlacementSection;
};
