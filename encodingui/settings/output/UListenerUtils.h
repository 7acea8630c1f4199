#pragma once

#include "basicutils/framework/CBroadcaster.h"

// The watched-object pointers of the monitors: borrowed, listened to while
// held.
class UListenerUtils {
public:
    // Moves the listener from the held object to the next one; false and
    // nothing done when they are the same.
    template <class T> static bool Relisten(CListener* listener, T*& held, T* next) {
        if (held == next)
            return false;
        if (held)
            held->RemoveListener(listener);
        held = next;
        if (held)
            held->AddListener(listener);
        return true;
    }

    // Forgets a held object that announced its destruction.
    template <class T> static void Forget(T*& held, void* dying) {
        if (held && static_cast<CBroadcaster*>(held) == static_cast<CBroadcaster*>(dying))
            held = nullptr;
    }
};
