#pragma once

#include "basicutils/video/CArea.h"
#include "basicutils/video/CVideoConverter.h"

// How a picture is fitted into a target of another shape.
enum TVideoScaling : LONG {
    kVideoScalingStretch = 0,
    kVideoScalingPanScan = 1,
    kVideoScalingLetterBox = 2, // also every other value
};

// A video converter that derives its input and output areas from the
// display aspect ratios of input and output and the fitting mode.
class CAutoVideoConverter : public CVideoConverter {
public:
    CAutoVideoConverter() = default;
    CAutoVideoConverter(const CAutoVideoConverter& other) = default;
    CAutoVideoConverter& operator=(const CAutoVideoConverter& other) = default;
    ~CAutoVideoConverter() override = default;

    void SetVideoScaling(TVideoScaling mode);
    TVideoScaling GetVideoScaling() const { return mVideoScaling; }
    void SetInputAspectRatio(double v);
    void SetOutputAspectRatio(double v);
    double GetInputAspectRatio() const { return mInputAspectRatio; }
    double GetOutputAspectRatio() const { return mOutputAspectRatio; }

    void Initialize() override;
    virtual void ScaleToOutput();
    void ScaleToOutputScaleToFit();
    void ScaleToOutputPanScan();
    void ScaleToOutputLetterBox();

protected:
    void SetAreas(const CArea& input, const CArea& output);

    TVideoScaling mVideoScaling = kVideoScalingLetterBox;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 4.0 / 3.0;
};
