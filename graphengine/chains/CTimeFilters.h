#pragma once

#include "graphengine/chains/CInOutFilter.h"

struct ITimeDropper;
struct ITimeShifter;

// Clears the time stamps of a stream.
class CTimeCleaner : public CInOutFilter {
public:
    CTimeCleaner(CDirectShowGraph* graph, const char* name);
};

// Drops the time stamps of samples that go back in time.
class CTimeDropper : public CInOutFilter {
public:
    CTimeDropper(CDirectShowGraph* graph, const char* name);
    ~CTimeDropper() override;

    // False without the filter's interface.
    bool Create() override;
    void Release() override;
    void SetDrop(bool drop) { mDrop = drop; }
    bool GetDrop() const { return mDrop; }

private:
    bool mDrop;
    ITimeDropper* mDropper;
};

// Moves a stream's time stamps by a shift in seconds. A shift of 0 leaves
// the filter's own rebase: the stream's first time stamp becomes 0.
class CTimeShifter : public CInOutFilter {
public:
    CTimeShifter(CDirectShowGraph* graph, const char* name);
    ~CTimeShifter() override;

    // False without the filter's interface.
    bool Create() override;
    void Release() override;
    void SetShift(double seconds) { mShift = seconds; }
    double GetShift() const { return mShift; }

private:
    double mShift;
    ITimeShifter* mShifter;
};
