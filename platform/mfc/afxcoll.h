#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CMap.h"
