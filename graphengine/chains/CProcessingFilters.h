#pragma once

#include "graphengine/chains/CInOutFilter.h"

struct IPulseRegulator;

// A decoder; its id (and DMO flag) is set by the chain that tries it.
class CDecoderFilter : public CInOutFilter {
public:
    CDecoderFilter(CDirectShowGraph* graph, const char* name);
};

// Re-stamps a video stream to a frame rate, or only announces the rate.
class CPulseRegulator : public CInOutFilter {
public:
    CPulseRegulator(CDirectShowGraph* graph, const char* name);
    ~CPulseRegulator() override;

    // Pushes the settings again on every call; false without the filter's interface.
    bool Create() override;
    void Release() override;

    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }
    void SetPassThrough(bool passThrough) { mPassThrough = passThrough; }
    void SetConstantRate(bool constantRate) { mConstantRate = constantRate; }
    double GetFrameRate() const { return mFrameRate; }
    bool GetPassThrough() const { return mPassThrough; }
    bool GetConstantRate() const { return mConstantRate; }

private:
    double mFrameRate;
    bool mPassThrough;
    bool mConstantRate;
    IPulseRegulator* mRegulator;
};

// A sound level picture made from an audio stream.
class CAudioIndicatorFilter : public CInOutFilter {
public:
    CAudioIndicatorFilter(CDirectShowGraph* graph, const char* name);
};

// The channel down-mixer.
class CRechannelerFilter : public CInOutFilter {
public:
    CRechannelerFilter(CDirectShowGraph* graph, const char* name);
};

// The sample-rate converter, with the platform's ACM wrapper as fallback.
class CResamplerFilter : public CInOutFilter {
public:
    CResamplerFilter(CDirectShowGraph* graph, const char* name);
};

class CDoubleBuffer : public CInOutFilter {
public:
    CDoubleBuffer(CDirectShowGraph* graph, const char* name);
};

// The filter class ids of these wrappers.
extern const GUID kAudioIndicatorId;
extern const GUID kAcmWrapperId;
