#pragma once

#include "basicutils/framework/CPersistObject.h"

// Asks a window for the persisted object under a point: sent with wParam 0 and
// lParam pointing to the record; the caller fills x and y (client coordinates)
// and clears object; a window that shows objects fills object and returns 0.
struct SFindHitObject {
    enum : UINT { kMessage = 1125 };
    CPersistObject* object;
    int x;
    int y;
};
