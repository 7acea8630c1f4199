/*
 * Converts between second counts, calendar fields and text. A CTime holds UTC seconds; its getters
 * and Format first break them into a local tm, and FormatGmt into a UTC one. Both formatters then
 * meet in AfxFormatTime, which replaces the locale-dependent codes itself and leaves the rest to
 * strftime. CTimeSpan::Format is separate and does its own small expansion.
 */
#include "platform/mfc/CTime.h"

#include <stdio.h>

namespace {

// FILETIME value of the start of 1970, in 100-nanosecond ticks since 1601.
const LONGLONG kFileTimeOf1970 = 116444736000000000LL;

// A tm counts years from 1900 and months from 0, hence the offsets. Both structures number
// weekdays from Sunday as 0, so that field is copied as it is.
SYSTEMTIME ToSystemTime(const struct tm& t) {
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return st;
}

// Appends a locale text to a strftime format, its percent signs escaped.
void AppendLiteral(CString& format, LPCSTR text) {
    // The finished format still goes through strftime, so a "%" in the text is doubled to come out
    // as one.
    for (; *text; ++text) {
        if (*text == '%')
            format += '%';
        format += *text;
    }
}

CString LocaleDate(const SYSTEMTIME& st) {
    char text[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, text, sizeof(text));
    return text;
}

CString LocaleTime(const SYSTEMTIME& st) {
    char text[128] = "";
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, text, sizeof(text));
    return text;
}

} // namespace

CString AfxFormatTime(const struct tm& t, LPCSTR pFormat) {
    if (!pFormat || !*pFormat)
        return CString();
    SYSTEMTIME st = ToSystemTime(t);
    CString format;
    // Builds a second format in which the locale parts are already text: "%x %H" becomes something
    // like "3/5/2024 %H", and strftime then fills in the hour.
    for (LPCSTR p = pFormat; *p; ++p) {
        if (*p != '%' || !p[1]) {
            format += *p;
            continue;
        }
        LPCSTR spec = p + 1;
        if (*spec == '#' && spec[1]) // the Win32 "alternate form" flag has no C library meaning
            ++spec;
        if (*spec == 'c') {
            AppendLiteral(format, LocaleDate(st) + " " + LocaleTime(st));
        } else if (*spec == 'x') {
            AppendLiteral(format, LocaleDate(st));
        } else if (*spec == 'X') {
            AppendLiteral(format, LocaleTime(st));
        } else {
            format += '%';
            format += *spec;
        }
        // Skips the whole code, so the second sign of "%%" is not taken as the start of another
        // one.
        p = spec;
    }
    char text[1024];
    // strftime returns 0 when the result does not fit and leaves the buffer unspecified, so the
    // text is built from the count and not from a terminator.
    size_t n = strftime(text, sizeof(text), format, &t);
    return CString(text, static_cast<int>(n));
}

// Days are the full count and the other fields are remainders: 93784 seconds with "%D:%H:%M:%S"
// gives "1:02:03:04". A null format gives an empty text.
CString CTimeSpan::Format(LPCSTR pFormat) const {
    CString result;
    char number[32];
    for (LPCSTR p = pFormat; p && *p; ++p) {
        if (*p != '%' || !p[1]) {
            result += *p;
            continue;
        }
        switch (*++p) {
        case 'D':
            snprintf(number, sizeof(number), "%lld", static_cast<long long>(GetDays()));
            break;
        case 'H':
            snprintf(number, sizeof(number), "%02d", GetHours());
            break;
        case 'M':
            snprintf(number, sizeof(number), "%02d", GetMinutes());
            break;
        case 'S':
            snprintf(number, sizeof(number), "%02d", GetSeconds());
            break;
        // "%%" yields one percent sign; any other unknown code yields its letter without the sign.
        default:
            number[0] = *p;
            number[1] = 0;
            break;
        }
        result += number;
    }
    return result;
}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // mktime reads the fields as local time and carries excess values over, so 32 January becomes
    // 1 February.
    m_time = static_cast<LONGLONG>(mktime(&t));
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime::CTime(const FILETIME& ft, int) {
    // The low half is unsigned, so widening it cannot smear sign bits over the high half.
    LONGLONG ticks = (static_cast<LONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // Ten million ticks make a second; a time 25000000 ticks after the start of 1970 gives 2.
    m_time = (ticks - kFileTimeOf1970) / 10000000;
}

// Fills the caller's structure, so no static buffer is shared between threads. Returns null if ptm
// is null or the conversion fails.
struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    time_t t = GetTime();
    return ptm ? localtime_r(&t, ptm) : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    time_t t = GetTime();
    return ptm ? gmtime_r(&t, ptm) : nullptr;
}

int CTime::GetYear() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}

int CTime::GetMonth() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}

int CTime::GetDay() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_mday : 0;
}

// 0 stands for both midnight and a failed conversion; GetLocalTm tells them apart.
int CTime::GetHour() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_hour : 0;
}

int CTime::GetMinute() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_min : 0;
}

int CTime::GetSecond() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_sec : 0;
}

int CTime::GetDayOfWeek() const {
    struct tm t;
    return GetLocalTm(&t) ? t.tm_wday + 1 : 0;
}

// Leaves st untouched on failure; on success the milliseconds are 0.
BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm t;
    if (!GetLocalTm(&t))
        return FALSE;
    st = ToSystemTime(t);
    return TRUE;
}

CString CTime::Format(LPCSTR pFormat) const {
    struct tm t;
    return GetLocalTm(&t) ? AfxFormatTime(t, pFormat) : CString();
}

CString CTime::FormatGmt(LPCSTR pFormat) const {
    struct tm t;
    return GetGmtTm(&t) ? AfxFormatTime(t, pFormat) : CString();
}
