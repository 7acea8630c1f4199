#pragma once

// Small frames and the reference formulas the video tests compare with.

#include "basicutils/video/CVideoScaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VideoTest {

// Deterministic bytes that differ from pixel to pixel.
inline std::vector<BYTE> Pattern(size_t n, unsigned seed = 1) {
    std::vector<BYTE> v(n);
    unsigned x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<BYTE>(x >> 16);
    }
    return v;
}

inline int Clip(int v) { return std::min(255, std::max(0, v)); }
inline int Floor(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

inline BYTE RefY(int r, int g, int b) {
    return static_cast<BYTE>(Clip(Floor(66 * r + 129 * g + 25 * b + 4096, 256)));
}
inline BYTE RefCb(int r, int g, int b) {
    return static_cast<BYTE>(Clip(Floor(-38 * r - 74 * g + 112 * b + 32768, 256)));
}
inline BYTE RefCr(int r, int g, int b) {
    return static_cast<BYTE>(Clip(Floor(112 * r - 94 * g - 18 * b + 32768, 256)));
}
inline BYTE RefR(int y, int, int cr) {
    return static_cast<BYTE>(Clip(Floor(149 * (y - 16) + 204 * (cr - 128), 128)));
}
inline BYTE RefG(int y, int cb, int cr) {
    return static_cast<BYTE>(Clip(Floor(149 * (y - 16) - 104 * (cr - 128) - 50 * (cb - 128), 128)));
}
inline BYTE RefB(int y, int cb, int) {
    return static_cast<BYTE>(Clip(Floor(149 * (y - 16) + 258 * (cb - 128), 128)));
}

// Input index of output index i when in samples become out samples.
inline int Src(int i, int in, int out) { return static_cast<int>((static_cast<unsigned>(i) * in) / out); }

// A scaler for the whole input picture into the whole target.
inline void Configure(CVideoScaler& s, EColorFormat in, WORD w, WORD h, EColorFormat out, WORD tw, WORD th) {
    s.SetOriginalWidth(w);
    s.SetOriginalHeight(h);
    s.SetInputColor(in);
    s.SetTargetWidth(tw);
    s.SetTargetHeight(th);
    s.SetOutputColor(out);
}

// Runs a scaler from one buffer into another; false when it refused.
inline bool ScaleInto(CVideoScaler& s, std::vector<BYTE>& in, std::vector<BYTE>& out) {
    s.SetInputData(in.data());
    s.SetOutputData(out.data());
    return s.Scale();
}

} // namespace VideoTest
