/*
 * Works out which part of one picture to show in which part of another while keeping its shape.
 * Both rectangles must be set first: while either width is zero, the queries return false and
 * leave their areas alone. Pan and scan crops the original, letterbox shrinks the output, and the
 * inclusive query can do either on each axis through FitAxis.
 */
#include "basicutils/video/CAspectRatioConverter.h"

#include "basicutils/framework/UMathUtils.h"

namespace {

WORD Round16(double v) { return static_cast<WORD>(UMathUtils::Round64(v)); }

// One axis of the inclusive rectangle: f is the interest's share of the
// original along the axis, widened to the target's shape.
void FitAxis(double f, WORD original, WORD target, WORD centre, WORD& inStart, WORD& inLength, WORD& outStart,
             WORD& outLength) {
    // The share exceeds the original, so the whole axis is shown and the output shrinks: target
    // 480 and f 1.25 give a length of 384 starting at 48.
    if (f > 1.0) {
        inStart = 0;
        inLength = original;
        outLength = Round16(target / f);
        outStart = static_cast<WORD>((static_cast<LONG>(target) - outLength) >> 1);
        return;
    }
    outStart = 0;
    outLength = target;
    inLength = Round16(f * original);
    // The window is centred on the interest, then pushed back inside the original. With original
    // 720 and length 360, centre 300 starts at 120, centre 600 at 360 and centre 100 at 0.
    const WORD half = static_cast<WORD>(inLength / 2);
    if (static_cast<LONG>(centre) + half >= original)
        inStart = static_cast<WORD>(original - inLength);
    else if (centre < half)
        inStart = 0;
    else
        inStart = static_cast<WORD>(centre - half);
}

} // namespace

void CAspectRatioConverter::SetOriginalRect(double aspectRatio, WORD width, WORD height) {
    mOriginalAspectRatio = aspectRatio;
    mOriginalWidth = width;
    mOriginalHeight = height;
}

void CAspectRatioConverter::SetTargetRect(double aspectRatio, WORD width, WORD height) {
    mTargetAspectRatio = aspectRatio;
    mTargetWidth = width;
    mTargetHeight = height;
}

bool CAspectRatioConverter::GetPanScanInputRect(CArea& area) const {
    if (mOriginalWidth == 0 || mTargetWidth == 0)
        return false;
    const double a = mOriginalAspectRatio, b = mTargetAspectRatio;
    area = CArea(0, 0, mOriginalWidth, mOriginalHeight);
    if (a > b) {
        // 16:9 into 4:3 at width 720 cuts (1 - 0.75) * 360 = 90 columns from each side and leaves
        // 540.
        const WORD left = Round16((1.0 - b / a) * (mOriginalWidth / 2));
        area.SetLeft(left);
        area.SetWidth(static_cast<WORD>(mOriginalWidth - 2 * left));
    } else if (a < b) {
        const WORD top = Round16((1.0 - a / b) * (mOriginalHeight / 2));
        area.SetTop(top);
        area.SetHeight(static_cast<WORD>(mOriginalHeight - 2 * top));
    }
    return true;
}

bool CAspectRatioConverter::GetLetterBoxOutputRect(CArea& area) const {
    if (mOriginalWidth == 0 || mTargetWidth == 0)
        return false;
    const double a = mOriginalAspectRatio, b = mTargetAspectRatio;
    area = CArea(0, 0, mTargetWidth, mTargetHeight);
    if (a > b) {
        // 16:9 into a 4:3 target of 640x480 gives 480 / (4/3) = 360 rows, starting at row 60.
        const WORD height = Round16(mTargetHeight / (a / b));
        area.SetHeight(height);
        area.SetTop(static_cast<WORD>((static_cast<LONG>(mTargetHeight) - height) >> 1));
    } else if (a < b) {
        const WORD width = Round16(mTargetWidth / (b / a));
        area.SetWidth(width);
        area.SetLeft(static_cast<WORD>((static_cast<LONG>(mTargetWidth) - width) >> 1));
    }
    return true;
}

bool CAspectRatioConverter::GetInclusiveIoRect(const CArea& interest, CArea& input, CArea& output) const {
    if (mOriginalWidth == 0 || mTargetWidth == 0)
        return false;
    const double a = mOriginalAspectRatio, b = mTargetAspectRatio;
    double fx = static_cast<double>(interest.GetWidth()) / mOriginalWidth;
    double fy = static_cast<double>(interest.GetHeight()) / mOriginalHeight;
    // The left side is the display shape of the interest. The share that is too small for the
    // target's shape grows, so the interest itself is not cut: with a equal to b, shares of 0.5
    // and 0.25 become 0.5 and 0.5.
    if ((fx / fy) * a > b)
        fy = fx * (a / b);
    else
        fx = fy * (b / a);
    WORD inL, inW, outL, outW, inT, inH, outT, outH;
    FitAxis(fx, mOriginalWidth, mTargetWidth, interest.GetXCenter(), inL, inW, outL, outW);
    FitAxis(fy, mOriginalHeight, mTargetHeight, interest.GetYCenter(), inT, inH, outT, outH);
    input = CArea(inL, inT, inW, inH);
    output = CArea(outL, outT, outW, outH);
    return true;
}
