// The common dialogs.
#pragma once

#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/afxwin.h"
