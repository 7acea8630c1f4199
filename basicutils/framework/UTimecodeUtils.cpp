/*
 * Splits seconds into hours, minutes and seconds, formats each field as its own ring string and
 * joins them into another. The few short strings in use at once are tiny next to the ring, so none
 * is overwritten before it is joined. Parse goes the other way, from colon-separated text to
 * seconds.
 */
#include "basicutils/framework/UTimecodeUtils.h"

#include "basicutils/framework/UMathUtils.h"
#include "basicutils/framework/UStringBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A two-digit field: "0%d" below 10, "%d" otherwise.
char* TwoDigits(unsigned value) {
    char* out = UStringBuffer::Reserve(16);
    std::snprintf(out, 16, value < 10 ? "0%u" : "%u", value);
    return out;
}

// With a three-field format d stays null and is not read, since printf functions ignore surplus
// arguments.
char* Join(const char* format, const char* a, const char* b, const char* c, const char* d = nullptr) {
    char* out = UStringBuffer::Reserve(128);
    std::snprintf(out, 128, format, a, b, c, d);
    return out;
}

// Both formats take the value; only 1 picks the singular.
char* Counted(unsigned value, const char* one, const char* many) {
    char* out = UStringBuffer::Reserve(32);
    std::snprintf(out, 32, value == 1 ? one : many, value);
    return out;
}

} // namespace

char* UTimecodeUtils::Format(double seconds) {
    LONGLONG whole = static_cast<LONGLONG>(seconds);
    // Cut off, not rounded: 3661.5 gives "01:01:01.50", and 0.999 gives 99 hundredths.
    unsigned hundredths = static_cast<unsigned>((seconds - static_cast<double>(whole)) * 100.0);
    return Join("%s:%s:%s.%s", TwoDigits(static_cast<unsigned>(whole / 3600)),
                TwoDigits(static_cast<unsigned>(whole / 60 % 60)),
                TwoDigits(static_cast<unsigned>(whole % 60)), TwoDigits(hundredths));
}

char* UTimecodeUtils::FormatShort(double seconds) {
    LONGLONG whole = static_cast<LONGLONG>(seconds);
    return Join("%s:%s:%s", TwoDigits(static_cast<unsigned>(whole / 3600)),
                TwoDigits(static_cast<unsigned>(whole / 60 % 60)),
                TwoDigits(static_cast<unsigned>(whole % 60)));
}

char* UTimecodeUtils::FormatTimecode(WORD h, WORD m, WORD s, WORD f, bool dot) {
    // dot selects the separator before the last field only.
    return Join(dot ? "%s:%s:%s.%s" : "%s:%s:%s,%s", TwoDigits(h), TwoDigits(m), TwoDigits(s), TwoDigits(f));
}

char* UTimecodeUtils::FormatTimecode(WORD h, WORD m, WORD s) {
    return Join("%s:%s:%s", TwoDigits(h), TwoDigits(m), TwoDigits(s));
}

// 7325 seconds give 2 hours, 2 minutes and 5 seconds.
void UTimecodeUtils::ParseTime(DWORD seconds, WORD& h, WORD& m, WORD& s) {
    h = static_cast<WORD>(seconds / 3600);
    m = static_cast<WORD>((seconds - 3600 * static_cast<DWORD>(h)) / 60);
    s = static_cast<WORD>(seconds % 60);
}

char* UTimecodeUtils::FormatTime(DWORD seconds) {
    WORD h, m, s;
    ParseTime(seconds, h, m, s);
    return FormatTime(h, m, s);
}

char* UTimecodeUtils::FormatTime(WORD h, WORD m, WORD s) { return FormatTimecode(h, m, s); }

char* UTimecodeUtils::FriendlyFormat(double seconds) {
    // Rounds to the nearest second, unlike Format, and treats negative times as 0.
    LONGLONG whole = UMathUtils::Round64(seconds);
    if (whole < 0)
        whole = 0;
    unsigned h = static_cast<unsigned>(whole / 3600);
    unsigned m = static_cast<unsigned>(whole / 60 % 60);
    unsigned s = static_cast<unsigned>(whole % 60);
    // Anything that rounds to zero is shown as one second, "0:01".
    if (h == 0 && m == 0 && s == 0)
        s = 1;
    char* out = UStringBuffer::Reserve(64);
    // The leading field is not padded: 3725 gives "1:02:05" and 125 gives "2:05".
    if (h != 0)
        std::snprintf(out, 64, "%u:%s:%s", h, TwoDigits(m), TwoDigits(s));
    else
        std::snprintf(out, 64, "%u:%s", m, TwoDigits(s));
    return out;
}

char* UTimecodeUtils::FullFormat(DWORD seconds) {
    WORD h, m, s;
    ParseTime(seconds, h, m, s);
    return FullFormat(h, m, s);
}

char* UTimecodeUtils::FullFormat(WORD h, WORD m, WORD s) {
    // Fields that are 0 are left out, and the blank belongs to the hour and minute texts: 7205
    // gives "2 hours 5 seconds".
    const char* hours = h ? Counted(h, "%u hour ", "%u hours ") : "";
    const char* minutes = m ? Counted(m, "%u minute ", "%u minutes ") : "";
    const char* secs = "";
    if (s)
        secs = Counted(s, "%u second", "%u seconds");
    else if (!h && !m)
        secs = "0 second";
    return Join("%s%s%s", hours, minutes, secs);
}

double UTimecodeUtils::Parse(const char* text) {
    if (!text)
        return 0.0;
    // Separators are overwritten with NULs below, so the work is done on a copy and the caller's
    // text stays intact.
    char* copy = UStringBuffer::Text(text);
    int fraction = 0;
    // The fraction is cut off first, so that the seconds field ends at the dot; its digits count
    // as hundredths.
    if (char* dot = std::strchr(copy, '.')) {
        fraction = std::atoi(dot + 1);
        *dot = 0;
    }
    int fields[3] = {0, 0, 0}; // seconds, minutes, hours
    // Fields are taken from the right, so missing leading ones stay 0: "2:05" gives 125, and
    // "1:02:03.25" gives 3600 + 120 + 3 + 0.25 = 3723.25.
    for (int i = 0; i < 3; ++i) {
        char* colon = std::strrchr(copy, ':');
        if (!colon) {
            fields[i] = std::atoi(copy);
            break;
        }
        fields[i] = std::atoi(colon + 1);
        *colon = 0;
    }
    return fields[0] + 3600.0 * fields[2] + 60.0 * fields[1] + fraction / 100.0;
}
