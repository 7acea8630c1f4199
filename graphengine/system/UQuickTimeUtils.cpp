/*
 * Converts colour formats, fixed-point numbers, qualities, key-frame intervals and character codes
 * between the engine and the movie services, and tells which pixel formats a track can be drawn
 * in. The methods share no state and can be called in any order. A quality from 0 to 100 survives
 * the trip to the services' scale and back.
 */
#include "graphengine/system/UQuickTimeUtils.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cmath>
#include <cstring>

OSType UQuickTimeUtils::GetPixelFormat(EColorFormat color) {
    switch (color) {
    case kColorRgb555:
        return FourCC('L', '5', '5', '5');
    case kColorRgb565:
        return FourCC('L', '5', '6', '5');
    case kColorRgb24:
        return FourCC('2', '4', 'B', 'G');
    case kColorRgbx32:
        return FourCC('R', 'G', 'B', 'A');
    case kColorXbgr32:
        return FourCC('A', 'B', 'G', 'R');
    case kColorUyvy:
        return FourCC('U', 'Y', 'V', 'Y');
    case kColorYuy2:
        return FourCC('y', 'u', 'v', 's');
    case kColorYvyu:
        return FourCC('Y', 'V', 'Y', 'U');
    default:
        return FourCC('B', 'G', 'R', 'A');
    }
}

bool UQuickTimeUtils::SupportColor(Track track, OSType pixelFormat) {
    if (pixelFormat <= 40)
        return true;
    if (!track)
        return false;
    Media media = GetTrackMedia(track);
    // Stays 0 for a track without media, which the comparison below then refuses like any track
    // that is not video.
    OSType type = 0;
    if (media)
        GetMediaHandlerDescription(media, &type, nullptr, nullptr);
    if (type != VideoMediaType)
        return false;
    // The services' decoders draw into these offscreen formats only.
    static const OSType drawn[] = {k32BGRAPixelFormat, k32BGRXPixelFormat, k24BGRPixelFormat,
                                   k16LE555PixelFormat, k16LE565PixelFormat};
    for (OSType format : drawn)
        if (format == pixelFormat)
            return true;
    return false;
}

Fixed UQuickTimeUtils::DoubleToFixed(double value) {
    // 23.976 gives 23 above 63963, the truncated 0.976 x 65536.
    double whole = std::trunc(value);
    int16_t high = static_cast<int16_t>(static_cast<int32_t>(whole));
    uint32_t low = static_cast<uint32_t>(std::trunc((value - whole) * 65536.0)) & 0xFFFF;
    return static_cast<Fixed>((static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | low);
}

double UQuickTimeUtils::FixedToDouble3(Fixed value) {
    uint32_t bits = static_cast<uint32_t>(value);
    double v = static_cast<double>(bits >> 16) + static_cast<double>(bits & 0xFFFF) / 65536.0;
    // Rounding makes up for the truncated fraction: 23 + 63963 / 65536 is 23.975998 and comes back
    // as 23.976.
    return std::trunc(v * 1000.0 + 0.5) * 0.001;
}

USHORT UQuickTimeUtils::SelvaneToQuickTimeQuality(BYTE quality) {
    // 75 gives 768; 100 would give 1024, so it is held at 1023.
    unsigned value = static_cast<unsigned>(quality) * 1024 / 100;
    return static_cast<USHORT>(value >= 1024 ? 1023 : value);
}

BYTE UQuickTimeUtils::QuickTimeToSelvaneQuality(USHORT quality) {
    // The factor is 100 / 1024. 1023 gives 99.9, which rounds to 100.
    return static_cast<BYTE>(std::trunc(quality * 0.09765625 + 0.5));
}

int UQuickTimeUtils::GetKeyFrame(double value) {
    double v = std::trunc(value);
    // Limits are applied before the cast, so a huge value never reaches int.
    if (v < 4)
        return 4;
    if (v > 15)
        return 15;
    return static_cast<int>(v);
}

char* UQuickTimeUtils::FourccToText(OSType code) {
    char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    return UStringBuffer::Text(text, 4);
}

OSType UQuickTimeUtils::TextToFourcc(const char* text) {
    if (!text || std::strlen(text) != 4)
        return 0;
    return FourCC(text[0], text[1], text[2], text[3]);
}
