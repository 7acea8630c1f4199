/*
 * Defines the 100-ns time scale and a value class over one REFERENCE_TIME, which converts to and
 * from milliseconds and otherwise computes directly in units.
 */
#pragma once

#include <strmif.h>
#include <windows.h>

const LONGLONG MILLISECONDS = 1000;
const LONGLONG NANOSECONDS = 1000000000;
const LONGLONG UNITS = NANOSECONDS / 100;
const LONGLONG MAX_TIME = 0x7FFFFFFFFFFFFFFFLL;

#define MILLISECONDS_TO_100NS_UNITS(lMs) ((LONGLONG)(lMs) * (UNITS / MILLISECONDS))

// A reference time in 100-ns units. The LONG constructor takes milliseconds.
class CRefTime {
public:
    REFERENCE_TIME m_time;

    CRefTime() : m_time(0) {}
    CRefTime(LONG msecs) : m_time(MILLISECONDS_TO_100NS_UNITS(msecs)) {}
    // The argument's type picks the scale: CRefTime(5L) holds 50000 units, CRefTime(5LL) holds 5.
    CRefTime(REFERENCE_TIME rt) : m_time(rt) {}

    operator REFERENCE_TIME() const { return m_time; }
    CRefTime& operator=(const CRefTime& rt) = default;
    CRefTime& operator=(const LONGLONG ll) {
        m_time = ll;
        return *this;
    }
    CRefTime& operator+=(const CRefTime& rt) {
        m_time += rt.m_time;
        return *this;
    }
    CRefTime& operator-=(const CRefTime& rt) {
        m_time -= rt.m_time;
        return *this;
    }
    // Division drops the fraction toward zero, so 19999 units give 1.
    LONG Millisecs() const { return (LONG)(m_time / (UNITS / MILLISECONDS)); }
    LONGLONG GetUnits() const { return m_time; }
};
