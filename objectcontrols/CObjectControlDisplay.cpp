/*
 * Sends handle requests from a nested display up to its parent, level by level, until a display
 * with its own answer is reached. Children created here are of the same kind, so the chain holds
 * at any depth.
 */
#include "objectcontrols/CObjectControlDisplay.h"

CObjectDisplay* CObjectControlDisplay::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectControlDisplay(this) : nullptr;
}

TDisplayHandle CObjectControlDisplay::CreateChildDisplayHandle(CObjectDisplay* display,
                                                               CPersistObject* object, int index) {
    // Without a parent nobody can supply a handle, and the result is -1.
    CObjectDisplay* parent = GetParentDisplay();
    return parent ? parent->CreateChildDisplayHandle(display, object, index) : -1;
}

void CObjectControlDisplay::DisposeChildDisplayHandle(CObjectDisplay* display) {
    if (CObjectDisplay* parent = GetParentDisplay())
        parent->DisposeChildDisplayHandle(display);
}

TDisplayHandle CObjectControlDisplay::GetChildDisplayHandle(CObjectDisplay* display) {
    CObjectDisplay* parent = GetParentDisplay();
    return parent ? parent->GetChildDisplayHandle(display) : -1;
}
