#pragma once

// Decodes the JPEG and GIF files the filters write, so tests can look at
// their pixels. Uses no Win32 header: libjpeg's `boolean` differs from Win32's.
#include <cstddef>
#include <cstdint>
#include <vector>

struct ProbedImage {
    unsigned width = 0, height = 0;
    bool baseline = false;    // JPEG: a baseline (not progressive) frame
    int components = 0;       // JPEG: colour channels
    int colorTableSize = 0;   // GIF: entries of the global colour table
    std::vector<uint8_t> rgb; // top row first, three bytes a pixel

    const uint8_t* Pixel(unsigned x, unsigned y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ProbeJpeg(const uint8_t* data, size_t size, ProbedImage& image);
bool ProbeGif(const uint8_t* data, size_t size, ProbedImage& image);
