#pragma once

#include <afx.h>

// The names the handheld lists as its movies: "M4V" and a five-digit number
// from 10000 to 65535, then ".MP4"; numbers run on a ring, 65535 is followed
// by 10000.
class CPspMovieName {
public:
    enum : int { kFirstNumber = 10000, kLastNumber = 65535, kNumberCount = kLastNumber - kFirstNumber + 1 };
    // The name of the movie file numbered n.
    static constexpr const char* kFormat = "M4V%d.MP4";

    static CString Format(unsigned short n);
    // The number of a movie name in any case, or -1 for any other name.
    static int Parse(const char* name);
    // The number after n on the ring; a number off the ring goes to the first.
    static unsigned short Next(unsigned short n);
    // Steps forward from a to b on the ring.
    static int Distance(int a, int b);
};
