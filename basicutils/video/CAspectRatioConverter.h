#pragma once

#include "basicutils/video/CArea.h"

// Rectangle arithmetic between pictures of different display aspect ratios
// (display width over display height, independent of the pixel size).
class CAspectRatioConverter {
public:
    CAspectRatioConverter() = default;
    virtual ~CAspectRatioConverter() = default;

    void SetOriginalRect(double aspectRatio, WORD width, WORD height);
    void SetTargetRect(double aspectRatio, WORD width, WORD height);

    // The part of the original that fills the target's shape.
    bool GetPanScanInputRect(CArea& area) const;
    // The part of the target that shows the whole original.
    bool GetLetterBoxOutputRect(CArea& area) const;
    // The input and output areas that show an area of interest of the
    // original in the target's shape.
    bool GetInclusiveIoRect(const CArea& interest, CArea& input, CArea& output) const;

private:
    double mOriginalAspectRatio = 4.0 / 3.0;
    double mTargetAspectRatio = 4.0 / 3.0;
    WORD mOriginalWidth = 0;
    WORD mOriginalHeight = 0;
    WORD mTargetWidth = 0;
    WORD mTargetHeight = 0;
};
