/*
 * Draws a node and its descendants depth first, and sends redraw requests straight to the top
 * display.
 */
#include "objectcontrols/CObjectNode.h"

void CObjectNode::Draw(CDC* dc, double xScale, double yScale, int xOrigin, int yOrigin) {
    DrawSelf(dc, xScale, yScale, xOrigin, yOrigin);
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (CObjectNode* child = dynamic_cast<CObjectNode*>(GetChildDisplay(i)))
            child->Draw(dc, xScale, yScale, xOrigin, yOrigin);
}

void CObjectNode::Redraw() {
    // A node that is itself the top stops here, or the call would recurse without end.
    CObjectDisplay* top = GetTopDisplay();
    if (top != this)
        top->Redraw();
}
