#pragma once

#include "platform/mfc/CSyncObject.h"
#include "platform/mfc/afx.h"
