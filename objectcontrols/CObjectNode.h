#pragma once

#include "basicutils/framework/CObjectDisplay.h"

#include <afxwin.h>

class CDragIndicator;

// A display drawn as a graphic node on a node window, in model units scaled to
// pixels by the window. Nodes draw themselves, then their children.
class CObjectNode : public CObjectDisplay {
public:
    explicit CObjectNode(CObjectDisplay* parent) : CObjectDisplay(parent) {}

    virtual void Draw(CDC* dc, double xScale, double yScale, int xOrigin, int yOrigin);
    virtual void DrawSelf(CDC* /*dc*/, double /*xScale*/, double /*yScale*/, int /*xOrigin*/,
                          int /*yOrigin*/) {}
    // The indicator of a drag that starts at the point; null: the node is not dragged.
    virtual CDragIndicator* StartDragging(CPoint& /*point*/, double /*xScale*/, double /*yScale*/,
                                          int /*xOrigin*/, int /*yOrigin*/) {
        return nullptr;
    }
    virtual void StopDragging(CDragIndicator* /*indicator*/, CPoint& /*point*/, double /*xScale*/,
                              double /*yScale*/, int /*xOrigin*/, int /*yOrigin*/) {}
    virtual void ProcessDragging(CDragIndicator* /*indicator*/, CPoint& /*point*/, double /*xScale*/,
                                 double /*yScale*/, int /*xOrigin*/, int /*yOrigin*/) {}
    // What a finished drag does to the model.
    virtual void DragAction(CDragIndicator* /*indicator*/, double /*xScale*/, double /*yScale*/,
                            int /*xOrigin*/, int /*yOrigin*/) {}

    // The window at the top of the tree redraws.
    void Redraw() override;
};
