#pragma once

#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/inputs/CInputFilters2.h"

class CAudioCapture2;
class CVideoCapture2;
struct ITestSource;

// The system's audio test filter: PCM in the formats it offers.
class CAudioTestSource : public CSourceFilter {
public:
    CAudioTestSource(CDirectShowGraph* graph, const char* name);
    ~CAudioTestSource() override;
};

// The system's video test filter. Mode 0 offers frame widths that differ in
// their low six bits (alignment probes), mode 1 the usual capture and
// broadcast sizes.
class CVideoTestSource : public CSourceFilter {
public:
    CVideoTestSource(CDirectShowGraph* graph, const char* name);
    ~CVideoTestSource() override;

    // Fails without the filter's mode interface; starts in mode 0.
    bool Create() override;
    void Release() override;
    void SetMode(int mode);

private:
    ITestSource* mTestSource;
};

// The input chain of a compressor test: one test source, whose pins go to
// the processing stage.
class CSourceTestInputFilters2 : public CInputFilters2 {
public:
    CSourceTestInputFilters2(CDirectShowGraph* graph, CSourceFilter* source);
    ~CSourceTestInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    bool Connect() override { return true; }
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;

    CSourceFilter* GetSource() const { return mSource; }

private:
    CSourceTestInputFilters2(const CSourceTestInputFilters2&) = delete;
    CSourceTestInputFilters2& operator=(const CSourceTestInputFilters2&) = delete;

    CSourceFilter* mSource;
};

class CAudioTestInputFilters2 : public CSourceTestInputFilters2 {
public:
    explicit CAudioTestInputFilters2(CDirectShowGraph* graph);
};

class CVideoTestInputFilters2 : public CSourceTestInputFilters2 {
public:
    explicit CVideoTestInputFilters2(CDirectShowGraph* graph);
    CVideoTestSource* GetTestSource() const { return static_cast<CVideoTestSource*>(GetSource()); }
};

// The input chains of a capture-device test: the device's wrapper with its
// default settings; the test itself looks at the filter.
class CAudioDeviceTestInputFilters2 : public CInputFilters2 {
public:
    explicit CAudioDeviceTestInputFilters2(CDirectShowGraph* graph);
    ~CAudioDeviceTestInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    bool Connect() override { return true; }
    void SelectDevice(const char* displayName);
    CAudioCapture2* GetDevice() const { return mDevice; }

private:
    CAudioDeviceTestInputFilters2(const CAudioDeviceTestInputFilters2&) = delete;
    CAudioDeviceTestInputFilters2& operator=(const CAudioDeviceTestInputFilters2&) = delete;

    CAudioCapture2* mDevice;
};

class CVideoDeviceTestInputFilters2 : public CInputFilters2 {
public:
    explicit CVideoDeviceTestInputFilters2(CDirectShowGraph* graph);
    ~CVideoDeviceTestInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    bool Connect() override { return true; }
    void SelectDevice(const char* displayName);
    CVideoCapture2* GetDevice() const { return mDevice; }

private:
    CVideoDeviceTestInputFilters2(const CVideoDeviceTestInputFilters2&) = delete;
    CVideoDeviceTestInputFilters2& operator=(const CVideoDeviceTestInputFilters2&) = delete;

    CVideoCapture2* mDevice;
};
