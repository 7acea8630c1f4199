#pragma once

#include "mfcutils/dialogs/CEntryCombo.h"
#include "mfcutils/dialogs/CEntryField.h"

#include <afxwin.h>

// What the controllers do to their controls; every operation ignores a null
// control and one without a window.
class UControlUtils {
public:
    static bool HasWindow(CWnd* control) { return control && control->GetSafeHwnd(); }
    // The text of the selected entry, empty without a selection.
    static CString GetSelectedText(CComboBox* combo);
    static bool HasSelection(CComboBox* combo);
    // The item data of the selected entry; false without a selection.
    static bool GetSelectedData(CComboBox* combo, DWORD_PTR& data);
    static CString GetText(CWnd* control);
    // Leading decimal digits of the control's text, as atoi reads them.
    static int GetNumber(CWnd* control);
    static void SetText(CWnd* control, const char* text);
    static void SetNumber(CWnd* control, LONG value);
    static void ResetContent(CComboBox* combo);
    // Appends the text, with the data as its item data.
    static void AddItem(CComboBox* combo, const char* text, DWORD_PTR data = 0);
    // Selects the entry of exactly that text; false, and no selection, when
    // the combo has none.
    static bool SelectExact(CComboBox* combo, const char* text);
    // Selects the entry of exactly that text, else shows the text in the
    // combo's edit field.
    static void SelectOrShow(CComboBox* combo, const char* text);
    // Selects the entry of that text, else the first one that begins with it.
    static bool SelectExactOrPrefix(CComboBox* combo, const char* text);

    // Moves the listener from the entry control held in slot to entry.
    template <class TEntry> static void FollowEntry(CListener* listener, TEntry*& slot, TEntry* entry) {
        if (slot == entry)
            return;
        if (slot)
            static_cast<CBroadcaster*>(slot)->RemoveListener(listener);
        slot = entry;
        if (slot)
            static_cast<CBroadcaster*>(slot)->AddListener(listener);
    }
    // Whether the sender of a commit is the entry control: a field sends
    // its edit, a combo its broadcaster.
    static bool IsSender(void* sender, CEntryField* field) {
        return field && sender &&
               (sender == static_cast<CEdit*>(field) || sender == static_cast<CBroadcaster*>(field));
    }
    static bool IsSender(void* sender, CEntryCombo* combo) {
        return combo && sender && sender == static_cast<CBroadcaster*>(combo);
    }
    // A dying entry control is no longer held.
    template <class TEntry> static void ForgetEntry(void* dying, TEntry*& slot) {
        if (slot && dying == static_cast<CBroadcaster*>(slot))
            slot = nullptr;
    }
};
