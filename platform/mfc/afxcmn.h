// The common controls and image lists.
#pragma once

#include "platform/mfc/CCommonControls.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/afxwin.h"
