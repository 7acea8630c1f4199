#pragma once

#include "basicutils/video/EColorFormat.h"
#include "platform/standins/MovieToolbox.h"

#include <string>

// Conversions between the system's values and the movie services' ones.
class UQuickTimeUtils {
public:
    // The offscreen pixel format of an RGB colour format; 0 for any other.
    static OSType GetPixelFormat(EColorFormat color);
    static Fixed DoubleToFixed(double value);
    static double FixedToDouble(Fixed value);
    static std::string FourccToText(OSType code);
    // Quality 0-100 to the codec scale 0-1024 and back.
    static LONG SelvaneToQuickTimeQuality(LONG quality);
    static LONG QuickTimeToSelvaneQuality(LONG quality);
};
