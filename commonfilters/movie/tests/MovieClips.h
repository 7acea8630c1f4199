#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

// A clip of MakeMovieClips.sh (red above blue, a 1 kHz tone), by name.
inline std::string Clip(const char* name) {
    const char* dir = getenv("QV_MOVIE_CLIPS");
    return std::string(dir ? dir : "") + "\\" + name;
}

// A wide copy; the C++ library's wide strings do not match Win32's here.
struct Wide {
    explicit Wide(const std::string& text) : w(text.size() + 1, 0) {
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, w.data(), int(w.size()));
    }
    const WCHAR* c_str() const { return w.data(); }
    std::vector<WCHAR> w;
};
