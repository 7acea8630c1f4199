#pragma once

#include "basicutils/video/CVideoProcessor.h"

// Sets one chroma component of a YUV picture to neutral (128) over the
// processed area; other formats are left as they are.
class CChromaNeutralizer : public CVideoProcessor {
public:
    enum {
        kNeutralU = 1,
        kNeutralV = 2,
    };

    void SetMode(int mode) { mMode = mode; }
    int GetMode() const { return mMode; }

    // Works on the input picture in place.
    void Process();

private:
    void ProcessPacked(int uOffset, int vOffset, int step, bool pairs);
    void ProcessPlanar(int divide);

    int mMode = kNeutralU;
};
