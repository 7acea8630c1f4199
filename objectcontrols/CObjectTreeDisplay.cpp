/*
 * Handles the nested levels of the object tree: new children are tree displays again, selection
 * requests climb to the top display, and selection queries descend through the children. The three
 * static walks start from a parent and call the child's virtual query, which starts the same walk
 * one level down.
 */
#include "objectcontrols/CObjectTreeDisplay.h"

CObjectDisplay* CObjectTreeDisplay::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectTreeDisplay(this) : nullptr;
}

// Passes the original display up unchanged, so the top display learns which one was meant, however
// deep it lies.
void CObjectTreeDisplay::SelectChild(CObjectDisplay* display, bool selected) {
    if (CObjectDisplay* parent = GetParentDisplay())
        parent->SelectChild(display, selected);
}

int CObjectTreeDisplay::CountSelection(CObjectDisplay& parent) {
    int count = 0;
    for (int i = 0; i < parent.GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = parent.GetChildDisplay(i);
        // The parent itself is not counted: a selected child with two selected children of its own
        // adds 1 + 2 = 3.
        count += (child->IsSelected() ? 1 : 0) + child->GetSelectionCount();
    }
    return count;
}

void CObjectTreeDisplay::CollectSelection(CObjectDisplay& parent, CPointerList& list) {
    for (int i = 0; i < parent.GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = parent.GetChildDisplay(i);
        if (child->IsSelected())
            list.Add(child);
        child->GetSelection(list);
    }
}

CObjectDisplay* CObjectTreeDisplay::FirstSelection(CObjectDisplay& parent) {
    for (int i = 0; i < parent.GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = parent.GetChildDisplay(i);
        // A child is tested before its descendants, so the result is the topmost match in display
        // order.
        if (child->IsSelected())
            return child;
        if (CObjectDisplay* found = child->GetSelection())
            return found;
    }
    return nullptr;
}

int CObjectTreeDisplay::GetSelectionCount() { return CountSelection(*this); }

// Adds to the list without emptying it.
void CObjectTreeDisplay::GetSelection(CPointerList& list) { CollectSelection(*this, list); }

CObjectDisplay* CObjectTreeDisplay::GetSelection() { return FirstSelection(*this); }
