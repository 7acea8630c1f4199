#pragma once

#include "datacommon/CDuration.h"
#include "objectcontrols/CObjectNode.h"

// A node bound to a duration, drawn as the span between the pixels of its
// start and its end; subclasses paint the span.
class CDurationNode : public CObjectNode {
public:
    explicit CDurationNode(CObjectDisplay* parent) : CObjectNode(parent) {}

    void DrawSelf(CDC* dc, double xScale, double yScale, int xOrigin, int yOrigin) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    // The pixels are model pixels: the origin is for the subclass to add.
    virtual void DrawDuration(CDC* /*dc*/, unsigned short /*startPixel*/, unsigned short /*endPixel*/,
                              int /*xOrigin*/, int /*yOrigin*/) {}

    // Null when the bound object is not a duration.
    CDuration* GetDuration() const;

    // seconds × scale rounded; a span beyond the 16-bit range stops at its end
    // instead of wrapping round to the start of the bar.
    static unsigned short ToPixel(double seconds, double xScale);
};
