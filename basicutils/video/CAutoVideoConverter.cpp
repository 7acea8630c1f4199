/*
 * Derives the input and output areas of a conversion from the two picture shapes and the fitting
 * mode. The setters call Reset only when a value really changes. Initialize chooses the areas,
 * hands them to scalers that already exist and then lets the base class finish. The areas live in
 * shared fields, so ScaleToOutput has to run before they are copied on.
 */
#include "basicutils/video/CAutoVideoConverter.h"

#include "basicutils/video/CAspectRatioConverter.h"

namespace {

// Ordered comparison: a NaN on either side is never a change.
bool Differs(double a, double b) { return a < b || a > b; }

} // namespace

void CAutoVideoConverter::SetVideoScaling(TVideoScaling mode) {
    if (mode != mVideoScaling) {
        mVideoScaling = mode;
        Reset();
    }
}

void CAutoVideoConverter::SetInputAspectRatio(double v) {
    const bool changed = Differs(v, mInputAspectRatio);
    // Stored even when Differs reports no change, as with a NaN, but then without a Reset.
    mInputAspectRatio = v;
    if (changed)
        Reset();
}

void CAutoVideoConverter::SetOutputAspectRatio(double v) {
    const bool changed = Differs(v, mOutputAspectRatio);
    mOutputAspectRatio = v;
    if (changed)
        Reset();
}

void CAutoVideoConverter::Initialize() {
    ScaleToOutput();
    // Built scalers take the derived areas; they rebuild their maps only
    // when an area really changed.
    if (mFirst) {
        // With two scalers the first gets the input area and the second the output area; a lone
        // scaler gets both.
        CopyInputInfo(mFirst);
        if (mSecond)
            CopyOutputInfo(mSecond);
        else
            CopyOutputInfo(mFirst);
    }
    CVideoConverter::Initialize();
}

void CAutoVideoConverter::ScaleToOutput() {
    // Equal shapes need neither cropping nor bars, so the whole input maps to the whole target in
    // every mode. A NaN ratio lands here too.
    if (mVideoScaling == kVideoScalingStretch || !Differs(mInputAspectRatio, mOutputAspectRatio))
        ScaleToOutputScaleToFit();
    else if (mVideoScaling == kVideoScalingPanScan)
        ScaleToOutputPanScan();
    else
        ScaleToOutputLetterBox();
}

void CAutoVideoConverter::SetAreas(const CArea& in, const CArea& out) {
    mInputX = in.GetLeft();
    mInputY = in.GetTop();
    mInputWidth = in.GetWidth();
    mInputHeight = in.GetHeight();
    mOutputX = out.GetLeft();
    mOutputY = out.GetTop();
    mOutputWidth = out.GetWidth();
    mOutputHeight = out.GetHeight();
}

void CAutoVideoConverter::ScaleToOutputScaleToFit() {
    SetAreas(CArea(0, 0, mOriginalWidth, mOriginalHeight), CArea(0, 0, mTargetWidth, mTargetHeight));
}

void CAutoVideoConverter::ScaleToOutputPanScan() {
    CAspectRatioConverter arc;
    arc.SetOriginalRect(mInputAspectRatio, mOriginalWidth, mOriginalHeight);
    arc.SetTargetRect(mOutputAspectRatio, mTargetWidth, mTargetHeight);
    CArea in;
    // While either width is zero there is no rectangle to derive, and the input area is empty.
    if (!arc.GetPanScanInputRect(in))
        in = CArea();
    SetAreas(in, CArea(0, 0, mTargetWidth, mTargetHeight));
}

void CAutoVideoConverter::ScaleToOutputLetterBox() {
    CAspectRatioConverter arc;
    arc.SetOriginalRect(mInputAspectRatio, mOriginalWidth, mOriginalHeight);
    arc.SetTargetRect(mOutputAspectRatio, mTargetWidth, mTargetHeight);
    CArea out;
    if (!arc.GetLetterBoxOutputRect(out))
        out = CArea();
    SetAreas(CArea(0, 0, mOriginalWidth, mOriginalHeight), out);
}
