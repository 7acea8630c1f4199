#pragma once

#include "encodingui/conversion/loops/CMediaConversionAdministrator2.h"

// The handheld's conversion: a 120x90 JPEG thumbnail named after the movie
// with the extension "THM", taken from an early frame, and letterbox or pan
// and scan chosen from the two aspect ratios.
class CPspConversionAdministrator : public CMediaConversionAdministrator2 {
public:
    enum : unsigned short { kThumbnailWidth = 120, kThumbnailHeight = 90 };
    static constexpr const char* kThumbnailExtension = "THM";

    CPspConversionAdministrator();
    CPspConversionAdministrator(const CPspConversionAdministrator& other);
    CPspConversionAdministrator& operator=(const CPspConversionAdministrator& other);
    ~CPspConversionAdministrator() override;

    bool CreateProcessingOutputFilters() override;
    CString GetThumbnailFilePath() override;
    // A movie is whole with one picture stream, sound when the source has
    // it, the part's length and its thumbnail.
    CString CheckResult() override;

    // Letterbox (or pillarbox) unless the output is narrower than the input.
    static CAspectRatioInfo2::TVideoScaling PspScaling(double input, double output);
};
