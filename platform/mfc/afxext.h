// Control bars and the bitmap button.
#pragma once

#include "platform/mfc/CDockBar.h"
#include "platform/mfc/CDockContext.h"
#include "platform/mfc/CMiniDockFrameWnd.h"
#include "platform/mfc/CReBar.h"
#include "platform/mfc/CStatusBar.h"
#include "platform/mfc/CToolBar.h"
#include "platform/mfc/afxwin.h"
