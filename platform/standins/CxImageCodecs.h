#pragma once

// The JPEG and GIF writers of the image kit. libjpeg's own `boolean` differs
// from Win32's, so this interface and its source use no Win32 header.
#include <cstddef>
#include <cstdint>

// Rows of BGR bytes (`bottomUp`: the first row in memory is the bottom one);
// the result is allocated with malloc.
bool CxEncodeJpeg(const uint8_t* bits, unsigned width, unsigned height, size_t stride, bool bottomUp,
                  int quality, uint8_t** out, size_t* size);

struct CxGifColor {
    uint8_t red, green, blue;
};

// Rows of palette indexes; the colour table has `colors` entries, a power of two up to 256.
bool CxEncodeGif(const uint8_t* bits, unsigned width, unsigned height, size_t stride, bool bottomUp,
                 const CxGifColor* palette, int colors, uint8_t** out, size_t* size);
