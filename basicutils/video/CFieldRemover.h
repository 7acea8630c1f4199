#pragma once

#include "basicutils/video/CVideoProcessor.h"

// Removes interlacing in place: one row of each pair is copied over the other.
class CFieldRemover : public CVideoProcessor {
public:
    // A negative height marks a picture stored the other way round.
    void SetVideoFrame(BYTE* data, EColorFormat color, WORD width, SHORT height, bool keepSecondField);
    // False when the format has no rows to pair or the frame does not fit
    // its buffer (nothing is written then).
    bool Process();

private:
    bool mKeepSecondField = false;
};
