// The framework's core: objects with run-time classes, texts, geometry,
// files, times, collections and exceptions.
#pragma once

#include "platform/mfc/AfxCore.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
