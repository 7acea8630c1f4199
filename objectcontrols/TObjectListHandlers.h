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

// The list controls' window style: the selection shows while another window
// has the focus, and a border is the sunken client edge.
inline void PrepareCreate(CREATESTRUCTA& cs, DWORD style) {
    cs.style |= style | LVS_SHOWSELALWAYS;
    UObjectListUtils::UseClientEdge(cs);
}

// After the base's own creation (its result given): the control's images.
template <class Control> int Created(Control& control, int result) {
    if (result == -1)
        return -1;
    control.SetupImageList();
    return 0;
}

// The images of the control's bitmap resource, 48 by 48 unless it says
// otherwise; false when it has none.
template <class Control> bool BuildImages(Control& control, CImageList& images) {
    int width = 48;
    int height = 48;
    UINT resource = control.GetImageListResource(width, height);
    return UObjectListUtils::BuildImageList(images, resource, width, height);
}

// The window goes away: nothing stays selected and the object is let go, so
// no display outlives its rows.
template <class Control> void Release(Control& control) {
    control.SelectAll(false);
    control.SetObject(nullptr);
}

// Each row's selection goes to the display the control finds for the row,
// which tells the listeners.
template <class Control, class Find> void SyncSelection(Control& control, Find find) {
    for (int row = 0; row < control.GetChildDisplayCount(); ++row) {
        bool selected = (control.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        CObjectDisplay* display = find(row);
        if (display && display->IsSelected() != selected) {
            display->SetSelected(selected);
            control.Broadcast(CObjectDisplay::kObjectDisplaySelected, display, &selected);
        }
    }
}

// The row's texts from the column given on.
template <class Control>
void SetRowTexts(Control& control, int row, CPersistObject* object, int firstColumn) {
    CHeaderCtrl* header = control.GetHeaderCtrl();
    int columns = header ? header->GetItemCount() : 0;
    for (int column = firstColumn; column < columns; ++column)
        control.SetItemText(row, column, control.GetObjectText(object, column, false));
}

// A label edit that ended with a text gives it to the display the control
// finds for the row; a cancelled edit has no text.
template <class Control, class Find> void EndLabelEdit(Control&, NMHDR* header, LRESULT* result, Find find) {
    *result = 0;
    NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    if (info->item.iItem == -1 || !info->item.pszText)
        return;
    if (CObjectDisplay* display = find(info->item.iItem))
        display->SetObjectText(info->item.pszText, 0);
}

template <class Control> void SelectRow(Control& control, int row, bool selected) {
    if (row != -1)
        control.SetItemState(row, selected ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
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
    SetRowTexts(control, row, object, 1);
    control.CheckItem(row, control.GetObjectChecked(object));
    return row;
}

inline bool IsTooltipRequest(LPARAM lParam) {
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    return header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW);
}

} // namespace TObjectListHandlers
