#pragma once

#include "platform/mfc/afx.h"
#include "platform/mfc/CSyncObject.h"
