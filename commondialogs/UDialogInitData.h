#pragma once

#include <afxwin.h>

// The initial contents a dialog template carries for its list and combo
// boxes (the template's DLGINIT resource of the same number).
class UDialogInitData {
public:
    // Adds the template's strings to the dialog's controls; false when the
    // template has no such data or a control refused a string.
    static bool Execute(CWnd* dialog, UINT templateId);
};
