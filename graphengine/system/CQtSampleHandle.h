#pragma once

#include "basicutils/framework/CHandle.h"

// The bytes of one sample waiting for the movie export, with its times in
// seconds.
class CQtSampleHandle : public CHandle {
public:
    CQtSampleHandle() : mStart(0.0), mDuration(0.0) {}
    CQtSampleHandle(const CQtSampleHandle& other) = default;
    CQtSampleHandle& operator=(const CQtSampleHandle& other) = default;
    ~CQtSampleHandle() override {}

    void SetStart(double start) { mStart = start; }
    double GetStart() const { return mStart; }
    void SetDuration(double duration) { mDuration = duration; }
    double GetDuration() const { return mDuration; }
    double GetEnd() const { return mStart + mDuration; }

private:
    double mStart;
    double mDuration;
};
