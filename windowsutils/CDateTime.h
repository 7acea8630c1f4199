#pragma once

#include <windows.h>

// A UTC time in file-time units: 100 ns since 1 January 1601.
class CDateTime {
public:
    CDateTime();
    explicit CDateTime(LONGLONG time);
    CDateTime(const CDateTime& other) = default;
    CDateTime& operator=(const CDateTime& other) = default;
    virtual ~CDateTime();

    void Now();
    // Midnight UTC at the start of the date.
    void SetDate(WORD year, WORD month, WORD day);
    void GetDate(WORD& year, WORD& month, WORD& day) const;
    WORD GetYear() const;
    WORD GetMonth() const;
    WORD GetDay() const;
    LONGLONG GetTime() const { return mTime; }

    // A difference is a duration in the same units.
    CDateTime operator+(const CDateTime& other) const { return CDateTime(mTime + other.mTime); }
    CDateTime operator-(const CDateTime& other) const { return CDateTime(mTime - other.mTime); }
    bool operator>(const CDateTime& other) const { return mTime > other.mTime; }
    bool operator<(const CDateTime& other) const { return mTime < other.mTime; }

private:
    LONGLONG mTime;
};
