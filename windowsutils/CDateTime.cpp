/*
 * Keeps a time as one 64-bit count and converts it to and from calendar dates through the system's
 * FILETIME and SYSTEMTIME. The count is the only state; the date getters work it out anew on each
 * call.
 */
#include "windowsutils/CDateTime.h"

namespace {

LONGLONG FromFileTime(const FILETIME& time) {
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32:
    // high 1 and low 0 give 4294967296.
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

CDateTime::CDateTime() : mTime(0) { Now(); }

CDateTime::CDateTime(LONGLONG time) : mTime(time) {}

CDateTime::~CDateTime() {}

void CDateTime::Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    mTime = FromFileTime(now);
}

void CDateTime::SetDate(WORD year, WORD month, WORD day) {
    SYSTEMTIME date = {};
    date.wYear = year;
    date.wMonth = month;
    date.wDay = day;
    FILETIME time;
    // An impossible date such as 30 February fails to convert and leaves the old time in place.
    if (SystemTimeToFileTime(&date, &time))
        mTime = FromFileTime(time);
}

void CDateTime::GetDate(WORD& year, WORD& month, WORD& day) const {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(mTime);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(mTime) >> 32);
    // Zeroed so that a time the system cannot convert, such as a negative one, gives 0 for year,
    // month and day.
    SYSTEMTIME date = {};
    FileTimeToSystemTime(&time, &date);
    year = date.wYear;
    month = date.wMonth;
    day = date.wDay;
}

WORD CDateTime::GetYear() const {
    WORD year, month, day;
    GetDate(year, month, day);
    return year;
}

WORD CDateTime::GetMonth() const {
    WORD year, month, day;
    GetDate(year, month, day);
    return month;
}

WORD CDateTime::GetDay() const {
    WORD year, month, day;
    GetDate(year, month, day);
    return day;
}
