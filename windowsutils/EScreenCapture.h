#pragma once

#include <windows.h>

// What a screen recording takes, by its stored numbers.
enum EScreenCapture : LONG {
    kCaptureScreen = 0,
    kCaptureRegion = 100,
    kCaptureWindow = 101,
    kCaptureCursorRegion = 102, // a region centred on the mouse cursor
};
