/*
 * Turns a bound duration's start and end into pixel positions for a subclass to paint, and asks
 * for a new display when either of them changes.
 */
#include "objectcontrols/CDurationNode.h"

CDuration* CDurationNode::GetDuration() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CDuration::kDurationType))
        return nullptr;
    return static_cast<CDuration*>(object);
}

unsigned short CDurationNode::ToPixel(double seconds, double xScale) {
    // Adding 0.5 before the truncating cast rounds to nearest: 2.0 seconds at scale 10.3 give
    // 21.1, so pixel 21.
    double pixel = seconds * xScale + 0.5;
    // The negated comparison also sends NaN to 0.
    if (!(pixel > 0.0))
        return 0;
    if (pixel >= 65535.0)
        return 65535;
    return static_cast<unsigned short>(pixel);
}

void CDurationNode::DrawSelf(CDC* dc, double xScale, double, int xOrigin, int yOrigin) {
    CDuration* duration = GetDuration();
    if (!duration)
        return;
    DrawDuration(dc, ToPixel(duration->GetStart(), xScale), ToPixel(duration->GetEnd(), xScale), xOrigin,
                 yOrigin);
}

bool CDurationNode::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code == CDuration::kDurationStartChanged || code == CDuration::kDurationEndChanged) {
        DisplayChanged(this);
        return true;
    }
    return CObjectDisplay::Respond(code, sender, p1, p2);
}
