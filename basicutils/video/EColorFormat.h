#pragma once

#include <windows.h>

// Colour formats of every picture the system handles. The numbers are stored
// and exchanged between libraries and filters, so they never change.
enum EColorFormat : LONG {
    kColorUnknown = 0, // where a format is requested, 0 means automatic

    kColorRgb8 = 100,   // palette index per pixel
    kColorRgb555 = 101, // 16-bit, bits 10-14 red, 5-9 green, 0-4 blue
    kColorRgb565 = 102, // 16-bit, bits 11-15 red, 5-10 green, 0-4 blue
    kColorRgb24 = 103,  // blue, green, red; rows padded to 4 bytes
    kColorRgbx32 = 104, // red, green, blue, unused
    kColorXbgr32 = 105, // unused, blue, green, red
    kColorArgb32 = 106, // blue, green, red, alpha
    kColorRgb32 = 107,  // blue, green, red, unused

    kColorAyuv = 200, // packed 4:4:4
    kColorUyvy = 201, // packed 4:2:2: U Y0 V Y1
    kColorY411 = 202, // numbered only
    kColorY211 = 203, // numbered only
    kColorYuy2 = 204, // packed 4:2:2: Y0 U Y1 V
    kColorYvyu = 205, // packed 4:2:2: Y0 V Y1 U
    kColorIf09 = 206, // numbered only
    kColorIyuv = 207, // planar 4:2:0: Y, U, V
    kColorYv12 = 208, // planar 4:2:0: Y, V, U
    kColorYvu9 = 209, // planar 4:1:0: Y, V, U
    kColorI420 = 210, // planar 4:2:0: Y, U, V

    kColorLuma = 1000, // one Y byte per pixel

    // Luma into one or two bytes of an RGB picture: + 10 x layout + channel.
    kColorLumaChannel = 2000,
    // Some channels of an RGB picture: + 10 x layout + variant.
    kColorChannelMix = 3000,
};
