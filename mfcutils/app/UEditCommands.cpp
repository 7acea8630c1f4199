/*
 * Routes edit commands to the control that holds the keyboard focus. GetFocusControl looks up that
 * control and its kind anew on each call, and the other methods branch on the kind, so nothing is
 * remembered between a query and the command that follows it. The queries tell what the focused
 * control allows; SendToFocus, Clear and SelectAll act on it through window messages.
 */
#include "mfcutils/app/UEditCommands.h"

#include <afxcmn.h>
#include <richedit.h>

namespace {

UEditCommands::EKind KindOf(HWND window) {
    // The permanent map holds only windows bound to a lasting object. FromHandle would instead
    // make a temporary plain CWnd, whose runtime class says nothing about the control.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (!object)
        return UEditCommands::kNone;
    if (object->IsKindOf(RUNTIME_CLASS(CEdit)))
        return UEditCommands::kEdit;
    if (object->IsKindOf(RUNTIME_CLASS(CComboBox)))
        return UEditCommands::kComboBox;
    if (object->IsKindOf(RUNTIME_CLASS(CRichEditCtrl)))
        return UEditCommands::kRichEdit;
    if (object->IsKindOf(RUNTIME_CLASS(CListCtrl)))
        return UEditCommands::kList;
    return UEditCommands::kNone;
}

// CB_GETEDITSEL, or -1 (CB_ERR) for a combo box without an edit part.
LRESULT ComboSelection(CWnd* combo) { return combo->SendMessage(CB_GETEDITSEL, 0, 0); }

} // namespace

CWnd* UEditCommands::GetFocusControl(EKind& kind) {
    HWND focus = ::GetFocus();
    kind = focus ? KindOf(focus) : kNone;
    if (kind != kNone)
        return CWnd::FromHandlePermanent(focus);
    // The edit part of a combo box is a child window, normally without an object of its own, so
    // its parent is tried next.
    HWND parent = focus ? ::GetParent(focus) : nullptr;
    if (parent && KindOf(parent) == kComboBox) {
        kind = kComboBox;
        return CWnd::FromHandlePermanent(parent);
    }
    kind = kNone;
    return nullptr;
}

bool UEditCommands::HasSelection() {
    EKind kind;
    CWnd* control = GetFocusControl(kind);
    switch (kind) {
    case kEdit: {
        DWORD start = 0, end = 0;
        control->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return start != end;
    }
    case kComboBox: {
        LRESULT selection = ComboSelection(control);
        // The start is in the low word and the end in the high word: characters 3 to 7 arrive as
        // 0x00070003, and equal words mean a bare caret.
        return selection != CB_ERR && LOWORD(selection) != HIWORD(selection);
    }
    case kRichEdit: {
        CHARRANGE range = {0, 0};
        control->SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range.cpMin != range.cpMax;
    }
    default:
        return false;
    }
}

bool UEditCommands::AcceptsText() {
    EKind kind;
    CWnd* control = GetFocusControl(kind);
    if (kind == kComboBox)
        return ComboSelection(control) != CB_ERR;
    return kind == kEdit || kind == kRichEdit;
}

bool UEditCommands::CanClear() {
    EKind kind;
    GetFocusControl(kind);
    return (kind == kEdit || kind == kRichEdit) && HasSelection();
}

bool UEditCommands::CanSelectAll() {
    EKind kind;
    CWnd* control = GetFocusControl(kind);
    if (kind != kList)
        return AcceptsText();
    return !(control->GetStyle() & LVS_SINGLESEL) && control->SendMessage(LVM_GETITEMCOUNT, 0, 0) > 0;
}

void UEditCommands::SendToFocus(UINT message) {
    EKind kind;
    CWnd* control = GetFocusControl(kind);
    if (control && kind != kList)
        control->SendMessage(message, 0, 0);
}

void UEditCommands::Clear() {
    EKind kind;
    CWnd* control = GetFocusControl(kind);
    // TRUE lets the user undo the deletion.
    if (kind == kEdit || kind == kRichEdit)
        control->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
}

void UEditCommands::SelectAll() {
    EKind kind;
    CWnd* control = GetFocusControl(kind);
    switch (kind) {
    case kEdit:
        control->SendMessage(EM_SETSEL, 0, -1);
        // EM_SETSEL does not scroll by itself.
        control->SendMessage(EM_SCROLLCARET, 0, 0);
        break;
    case kComboBox:
        // 0xFFFF is -1 as a 16-bit end position, which selects through to the end of the text.
        control->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
        break;
    case kRichEdit: {
        CHARRANGE range = {0, -1};
        control->SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        break;
    }
    case kList:
        // Item -1 addresses all rows at once, which a single-selection list must not get.
        if (CanSelectAll())
            static_cast<CListCtrl*>(control)->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        break;
    default:
        break;
    }
}
