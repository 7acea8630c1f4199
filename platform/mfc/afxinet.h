// FTP through the system's WinInet.
#pragma once

#include "platform/mfc/CInternetSession.h"
#include "platform/mfc/afx.h"
