#pragma once

#include <afxwin.h>

// The standard Edit commands on the control that has the keyboard focus. The
// focus window counts only when it is bound to a framework edit, combo box
// or rich edit object (of that class or one derived from it); the edit part
// of a bound combo box counts as the combo box. Select All also selects
// every row of a framework list control that allows several.
class UEditCommands {
public:
    enum EKind { kNone, kEdit, kComboBox, kRichEdit, kList };

    static CWnd* GetFocusControl(EKind& kind);
    static bool HasSelection();
    static bool AcceptsText();
    static bool CanClear();
    static bool CanSelectAll();

    static void SendToFocus(UINT message);
    static void Clear();
    static void SelectAll();
};
