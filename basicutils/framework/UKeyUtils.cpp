/*
 * Tests the high bit of GetKeyState, which is set while the key is down.
 */
#include "basicutils/framework/UKeyUtils.h"

#include <windows.h>

namespace {

bool IsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace

bool UKeyUtils::IsControlDown() { return IsDown(VK_CONTROL); }
bool UKeyUtils::IsShiftDown() { return IsDown(VK_SHIFT); }
bool UKeyUtils::IsAltDown() { return IsDown(VK_MENU); }
