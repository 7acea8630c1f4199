#pragma once

#include "objectcontrols/UObjectListUtils.h"

#include "basicutils/framework/CObjectDisplay.h"

// Notification handling shared by the list controls: each control passes
// itself, and its own hooks (CheckObject, GetObjectChecked, GetObjectText,
// CheckItem) are called.
namespace TObjectListHandlers {

inline bool CheckChanged(const NMLISTVIEW* change) {
    return change->uOldState != change->uNewState && UObjectListUtils::IsCheckedState(change->uOldState) !=
                                                         UObjectListUtils::IsCheckedState(change->uNewState);
}

// Vetoes a check change the object refuses; the display is muted meanwhile so
// the object's own notifications do not re-enter the list view.
template <class Control> void ItemChanging(Control& control, NMHDR* header, LRESULT* result) {
    *result = 0;
    NMLISTVIEW* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!CheckChanged(change))
        return;
    CObjectDisplay* display = control.FindDisplayFromHandle(change->iItem);
    if (!display)
        return;
    CPersistObject* object = display->GetObjectA();
    display->StopListening();
    bool accepted = control.CheckObject(object, UObjectListUtils::IsCheckedState(change->uNewState));
    display->StartListening();
    if (!accepted)
        *result = 1;
}

// After the change: a refused check (applied anyway, as owner-data lists do)
// is put back to the object's state.
template <class Control> void CheckAfterChange(Control& control, NMLISTVIEW* change) {
    if (!CheckChanged(change))
        return;
    CObjectDisplay* display = control.FindDisplayFromHandle(change->iItem);
    if (display &&
        !control.CheckObject(display->GetObjectA(), UObjectListUtils::IsCheckedState(change->uNewState)))
        control.CheckItem(change->iItem, control.GetObjectChecked(display->GetObjectA()));
}

// The text of the cell a tool id names; false when there is none to show.
template <class Control> BOOL ToolTipText(Control& control, NMHDR* header, LRESULT* result, char* buffer) {
    UINT_PTR id = header->idFrom;
    if (id == 0)
        return FALSE;
    int row = static_cast<int>(id >> 16) - 1;
    int column = static_cast<int>(id & 0xFFFF) - 1;
    CObjectDisplay* display = control.FindDisplayFromHandle(row);
    if (!display || !display->GetObjectA())
        return FALSE;
    CString text = control.GetObjectText(display->GetObjectA(), column, true);
    UObjectListUtils::FillTooltip(header, text, buffer);
    *result = 0;
    return TRUE;
}

// The row that holds a display as its item data, or -1.
template <class Control> int ListIndex(const Control& control, CObjectDisplay* display) {
    if (!display || !control.GetSafeHwnd())
        return -1;
    for (int row = 0; row < control.GetItemCount(); ++row)
        if (control.GetListDisplay(row) == display)
            return row;
    return -1;
}

// Inserts the row of a new child display with its text in every column and
// its check state; gives the row, or -1.
template <class Control>
TDisplayHandle InsertRow(Control& control, CObjectDisplay* display, CPersistObject* object, int index) {
    if (!display || !object || !control.GetSafeHwnd())
        return -1;
    int row = control.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, index,
                                 control.GetObjectText(object, 0, false), 0, 0,
                                 control.GetObjectImage(object), reinterpret_cast<LPARAM>(display));
    if (row == -1)
        return -1;
    CHeaderCtrl* header = control.GetHeaderCtrl();
    int columns = header ? header->GetItemCount() : 0;
    for (int column = 1; column < columns; ++column)
        control.SetItemText(row, column, control.GetObjectText(object, column, false));
    control.CheckItem(row, control.GetObjectChecked(object));
    return row;
}

inline bool IsTooltipRequest(LPARAM lParam) {
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    return header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW);
}

} // namespace TObjectListHandlers
