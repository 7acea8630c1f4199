#pragma once

#include "platform/mfc/AfxCore.h"

// The module the program runs from, and the module resources are loaded from
// (the same unless a program points the framework at a resource DLL).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetInstanceHandle(HINSTANCE hInstance);
void AfxSetResourceHandle(HINSTANCE hResource);
// The module that holds the resource: the resource module first, then the
// program's own module. Returns the resource module when neither holds it.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
