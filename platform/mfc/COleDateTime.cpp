/*
 * Converts between calendar fields, Windows and C time values, text, and the DATE number kept in
 * m_dt. The constructors that take a time or its fields go through SetDateTime(), which checks the
 * fields and sets m_dt and m_status together. Reading goes back through GetAsSystemTime(), which
 * refuses a value that isn't valid, so the getters answer -1 and the formatters an empty string.
 */
#include "platform/mfc/COleDateTime.h"

namespace {

bool ValidFields(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. February counts 29 days here; the leap test
    // below then refuses 29 February 1900, as 1900 divides by 100 but not by 400, and accepts it
    // for 2000.
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > days[nMonth - 1])
        return false;
    bool leap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    if (nMonth == 2 && nDay == 29 && !leap)
        return false;
    return nHour >= 0 && nHour <= 23 && nMin >= 0 && nMin <= 59 && nSec >= 0 && nSec <= 59;
}

} // namespace

COleDateTime COleDateTime::GetCurrentTime() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return COleDateTime(st);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) : COleDateTime() {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// The fields stay in UTC as FileTimeToSystemTime gives them, while the time_t constructor converts
// to local time.
COleDateTime::COleDateTime(const FILETIME& ft) : COleDateTime() {
    SYSTEMTIME st;
    if (FileTimeToSystemTime(&ft, &st))
        SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    else
        m_status = invalid;
}

COleDateTime::COleDateTime(time_t timeSrc) : COleDateTime() {
    struct tm t;
    // tm counts years from 1900 and months from 0, hence the additions.
    if (localtime_r(&timeSrc, &t))
        SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    else
        m_status = invalid;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) : COleDateTime() {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

// Returns 0 on success and 1 on failure, the reverse of a BOOL.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(nYear);
    st.wMonth = static_cast<WORD>(nMonth);
    st.wDay = static_cast<WORD>(nDay);
    st.wHour = static_cast<WORD>(nHour);
    st.wMinute = static_cast<WORD>(nMin);
    st.wSecond = static_cast<WORD>(nSec);
    double dt = 0;
    // The check uses the int arguments, not the WORD copies, in which -1 would have turned into
    // 65535.
    if (ValidFields(nYear, nMonth, nDay, nHour, nMin, nSec) && SystemTimeToVariantTime(&st, &dt)) {
        m_dt = dt;
        m_status = valid;
        return 0;
    }
    m_dt = 0;
    m_status = invalid;
    return 1;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    return m_status == valid && VariantTimeToSystemTime(m_dt, &st);
}

int COleDateTime::GetYear() const {
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wYear : -1;
}

int COleDateTime::GetMonth() const {
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wMonth : -1;
}

int COleDateTime::GetDay() const {
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wDay : -1;
}

int COleDateTime::GetHour() const {
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wHour : -1;
}

int COleDateTime::GetMinute() const {
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wMinute : -1;
}

int COleDateTime::GetSecond() const {
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wSecond : -1;
}

int COleDateTime::GetDayOfWeek() const {
    SYSTEMTIME st;
    // Windows counts from Sunday as 0, so the result runs from 1 for Sunday to 7 for Saturday.
    return GetAsSystemTime(st) ? st.wDayOfWeek + 1 : -1;
}

int COleDateTime::GetDayOfYear() const {
    SYSTEMTIME st;
    if (!GetAsSystemTime(st))
        return -1;
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    // For 1 March 2024 this is 59 + 1 + 1 = 61; the leap day counts only after February.
    return before[st.wMonth - 1] + st.wDay + (leap && st.wMonth > 2 ? 1 : 0);
}

BOOL COleDateTime::ParseDateTime(LPCSTR lpszDate, DWORD dwFlags, LCID lcid) {
    WCHAR text[256];
    // The buffer must also hold the terminator, so text of more than 255 wide characters fails
    // like a null pointer.
    if (!lpszDate || !MultiByteToWideChar(CP_ACP, 0, lpszDate, -1, text, 256)) {
        m_dt = 0;
        m_status = invalid;
        return FALSE;
    }
    DATE dt = 0;
    if (FAILED(VarDateFromStr(text, lcid, dwFlags, &dt))) {
        m_dt = 0;
        m_status = invalid;
        return FALSE;
    }
    m_dt = dt;
    m_status = valid;
    return TRUE;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
    if (m_status != valid)
        return CString();
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &text)) || !text)
        return CString();
    CString result(static_cast<LPCWSTR>(text));
    // The BSTR belongs to the caller of VarBstrFromDate, so it is freed once the text has been
    // copied.
    SysFreeString(text);
    return result;
}

CString COleDateTime::Format(LPCSTR lpszFormat) const {
    SYSTEMTIME st;
    if (!GetAsSystemTime(st))
        return CString();
    struct tm t = {};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    // tm_yday starts at 0, while GetDayOfYear() starts at 1.
    t.tm_yday = GetDayOfYear() - 1;
    // A negative value says it isn't known whether daylight saving time applies.
    t.tm_isdst = -1;
    return AfxFormatTime(t, lpszFormat);
}
