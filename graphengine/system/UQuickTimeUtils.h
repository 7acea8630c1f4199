#pragma once

#include "basicutils/video/EColorFormat.h"
#include "platform/standins/MovieToolbox.h"

// Conversions between the engine's values and the movie services' ones.
class UQuickTimeUtils {
public:
    // The services' pixel format of a colour format; 'BGRA' for any other.
    static OSType GetPixelFormat(EColorFormat color);
    // Whether frames of the track can be drawn in the pixel format: the
    // classic depth values (up to 40) always can.
    static bool SupportColor(Track track, OSType pixelFormat);
    // 16.16 fixed point: the integer part as a signed 16-bit value above the
    // truncated fraction.
    static Fixed DoubleToFixed(double value);
    // To three decimals, the upper half taken as unsigned.
    static double FixedToDouble3(Fixed value);
    // 0-100 to 0-1023 and back.
    static USHORT SelvaneToQuickTimeQuality(BYTE quality);
    static BYTE QuickTimeToSelvaneQuality(USHORT quality);
    // Key-frame interval: truncated, 4 to 15.
    static int GetKeyFrame(double value);
    // The four characters, in the shared string ring.
    static char* FourccToText(OSType code);
    // 0 unless the text has exactly four characters.
    static OSType TextToFourcc(const char* text);
};
