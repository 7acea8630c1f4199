#pragma once

#include "objectcontrols/CObjectControlDisplay.h"

// The row of one media file in a list control.
class CMediaFileListDisplay : public CObjectListDisplay {
public:
    explicit CMediaFileListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};
