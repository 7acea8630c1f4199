#include "objectcontrols/CObjectTreeDisplay.h"

CObjectDisplay* CObjectTreeDisplay::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectTreeDisplay(this) : nullptr;
}

void CObjectTreeDisplay::SelectChild(CObjectDisplay* display, bool selected) {
    if (CObjectDisplay* parent = GetParentDisplay())
        parent->SelectChild(display, selected);
}

int CObjectTreeDisplay::GetSelectionCount() {
    int count = 0;
    for (int i = 0; i < GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = GetChildDisplay(i);
        count += (child->IsSelected() ? 1 : 0) + child->GetSelectionCount();
    }
    return count;
}

void CObjectTreeDisplay::GetSelection(CPointerList& list) {
    for (int i = 0; i < GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = GetChildDisplay(i);
        if (child->IsSelected())
            list.Add(child);
        child->GetSelection(list);
    }
}

CObjectDisplay* CObjectTreeDisplay::GetSelection() {
    for (int i = 0; i < GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = GetChildDisplay(i);
        if (child->IsSelected())
            return child;
        if (CObjectDisplay* found = child->GetSelection())
            return found;
    }
    return nullptr;
}
