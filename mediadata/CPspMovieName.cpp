/*
 * Formats and parses PSP movie names and does the ring arithmetic on their numbers.
 */
#include "mediadata/CPspMovieName.h"

#include <cstring>

namespace {

enum : int { kPrefixLength = 3, kDigits = 5, kNameLength = 12 };

} // namespace

CString CPspMovieName::Format(unsigned short n) {
    CString name;
    name.Format(kFormat, static_cast<int>(n));
    return name;
}

int CPspMovieName::Parse(const char* name) {
    // The exact length guarantees that the digits at 3 to 7 and the four-character extension
    // exist.
    if (!name || std::strlen(name) != kNameLength)
        return -1;
    CString text(name);
    text.MakeUpper();
    if (text.Left(kPrefixLength) != "M4V" || text.Mid(kPrefixLength + kDigits) != ".MP4")
        return -1;
    int n = 0;
    for (int i = kPrefixLength; i < kPrefixLength + kDigits; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n >= kFirstNumber && n <= kLastNumber ? n : -1;
}

unsigned short CPspMovieName::Next(unsigned short n) {
    return n >= kLastNumber || n < kFirstNumber ? static_cast<unsigned short>(kFirstNumber)
                                                : static_cast<unsigned short>(n + 1);
}

// In C++ the remainder keeps the dividend's sign, hence the added count: from 65535 to 10000 it is
// -55535, which becomes 1.
int CPspMovieName::Distance(int a, int b) { return ((b - a) % kNumberCount + kNumberCount) % kNumberCount; }
