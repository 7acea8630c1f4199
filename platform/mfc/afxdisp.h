// Automation types the system uses: dates.
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/afxwin.h"

// Hosting OLE controls is not supported: the system's dialogs hold none.
inline void AfxEnableControlContainer(void* pOccManager = nullptr) { (void)pOccManager; }
