/*
 * Helpers through which controllers read and write MFC controls. A control without a window is
 * skipped: reads give empty text, 0 or false, and writes do nothing.
 */
#include "encodingui/settings/output/UControlUtils.h"

#include <cstdlib>

CString UControlUtils::GetSelectedText(CComboBox* combo) {
    CString text;
    if (!HasWindow(combo))
        return text;
    int index = combo->GetCurSel();
    if (index != CB_ERR)
        combo->GetLBText(index, text);
    return text;
}

bool UControlUtils::HasSelection(CComboBox* combo) {
    return HasWindow(combo) && combo->GetCurSel() != CB_ERR;
}

bool UControlUtils::GetSelectedData(CComboBox* combo, DWORD_PTR& data) {
    if (!HasSelection(combo))
        return false;
    data = combo->GetItemData(combo->GetCurSel());
    return true;
}

CString UControlUtils::GetText(CWnd* control) {
    CString text;
    if (HasWindow(control))
        control->GetWindowText(text);
    return text;
}

// Empty or non-numeric text gives 0, which cannot be told from a typed 0.
int UControlUtils::GetNumber(CWnd* control) { return atoi(GetText(control)); }

void UControlUtils::SetText(CWnd* control, const char* text) {
    if (!HasWindow(control))
        return;
    CString current;
    control->GetWindowText(current);
    // Setting equal text again would still raise a change notification and move the caret in an
    // edit control.
    if (current != text)
        control->SetWindowText(text);
}

void UControlUtils::SetNumber(CWnd* control, LONG value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    SetText(control, text);
}

void UControlUtils::ResetContent(CComboBox* combo) {
    if (HasWindow(combo))
        combo->ResetContent();
}

void UControlUtils::AddItem(CComboBox* combo, const char* text, DWORD_PTR data) {
    if (!HasWindow(combo))
        return;
    int index = combo->AddString(text);
    // AddString reports failure as a negative value. Its index is used because a sorted combo may
    // not add at the end.
    if (index >= 0)
        combo->SetItemData(index, data);
}

bool UControlUtils::SelectExact(CComboBox* combo, const char* text) {
    if (!HasWindow(combo))
        return false;
    int index = combo->FindStringExact(-1, text);
    // Without a match the index is CB_ERR, which is -1 and clears the selection.
    combo->SetCurSel(index);
    return index != CB_ERR;
}

void UControlUtils::SelectOrShow(CComboBox* combo, const char* text) {
    if (!HasWindow(combo) || SelectExact(combo, text))
        return;
    combo->SetWindowText(text);
}

bool UControlUtils::SelectExactOrPrefix(CComboBox* combo, const char* text) {
    if (!HasWindow(combo))
        return false;
    int index = combo->FindStringExact(-1, text);
    // The prefix search comes second: with "90" listed before "9", searching for "9" by prefix
    // alone would pick "90".
    if (index == CB_ERR)
        index = combo->FindString(-1, text);
    combo->SetCurSel(index);
    return index != CB_ERR;
}
