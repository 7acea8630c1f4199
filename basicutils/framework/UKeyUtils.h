#pragma once

// Modifier keys, from the key state of the calling thread's message queue.
class UKeyUtils {
public:
    static bool IsControlDown();
    static bool IsShiftDown();
    static bool IsAltDown();
};
