/*
 * Sets WS_CLIPCHILDREN before the base class creates the window.
 */
#include "mfcutils/panels/CPane.h"

CPane::CPane() {}

CPane::~CPane() {}

BOOL CPane::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}
