/*
 * Stateless conversions of pixel formats, fixed-point numbers, four-character codes and quality
 * scales.
 */
#include "commonfilters/movie/UQuickTimeUtils.h"

#include <cmath>

OSType UQuickTimeUtils::GetPixelFormat(EColorFormat color) {
    switch (color) {
    case kColorArgb32:
        return k32BGRAPixelFormat;
    case kColorRgb32:
        return k32BGRXPixelFormat;
    case kColorRgb24:
        return k24BGRPixelFormat;
    case kColorRgb555:
        return k16LE555PixelFormat;
    case kColorRgb565:
        return k16LE565PixelFormat;
    default:
        return 0;
    }
}

// Fixed has 16 fraction bits, so 1.5 becomes 98304; the value is rounded to the nearest step.
Fixed UQuickTimeUtils::DoubleToFixed(double value) { return Fixed(std::lround(value * 65536.0)); }

double UQuickTimeUtils::FixedToDouble(Fixed value) { return double(value) / 65536.0; }

std::string UQuickTimeUtils::FourccToText(OSType code) {
    std::string text(4, ' ');
    // The highest byte comes first, so the code 'twos' reads "twos".
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

LONG UQuickTimeUtils::SelvaneToQuickTimeQuality(LONG quality) {
    if (quality < 0)
        quality = 0;
    if (quality > 100)
        quality = 100;
    // 50 gives 512. 1 gives 10.24, rounded to 10, which converts back to 0.98 and so to 1: whole
    // percentages survive the round trip.
    return LONG(std::lround(quality * 1024.0 / 100.0));
}

LONG UQuickTimeUtils::QuickTimeToSelvaneQuality(LONG quality) {
    if (quality < 0)
        quality = 0;
    if (quality > 1024)
        quality = 1024;
    return LONG(std::lround(quality * 100.0 / 1024.0));
}
