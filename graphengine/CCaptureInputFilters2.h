/*
 * Declares two capture sources for a graph, the video one derived from the audio one so that a
 * single object can deliver both. Names, sizes and levels are passed on to the device objects,
 * which exist from construction to destruction.
 */
#pragma once

#include "graphengine/CInputFilters2.h"

#include <windows.h>

class CAudioCapture2;
class CVideoCapture2;

// A recording from an audio input device.
class CAudioCaptureInputFilters2 : public CInputFilters2 {
public:
    explicit CAudioCaptureInputFilters2(CDirectShowGraph* graph);
    ~CAudioCaptureInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    // The pins come straight from the device, so there is nothing to join inside this chain.
    bool Connect() override { return true; }

    void SetAudioSource(const char* name);
    void SetAudioConnector(const char* connector);
    void SetVolume(bool automatic, BYTE level);

protected:
    // Owned: made in the constructor, deleted in the destructor and not null in between.
    CAudioCapture2* mAudioDevice;

private:
    // A copy would delete the same device a second time; this also bars copying the derived class.
    CAudioCaptureInputFilters2(const CAudioCaptureInputFilters2&) = delete;
    CAudioCaptureInputFilters2& operator=(const CAudioCaptureInputFilters2&) = delete;
};

// A recording from a video input device, with the audio device when wanted.
class CVideoCaptureInputFilters2 : public CAudioCaptureInputFilters2 {
public:
    explicit CVideoCaptureInputFilters2(CDirectShowGraph* graph);
    ~CVideoCaptureInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override { return true; }

    virtual void SetWidth(WORD width);
    virtual void SetHeight(WORD height);
    virtual void SetFrameRate(double rate);

    void SetVideoDevice(const char* name);
    void SetWantsAudio(bool wants) { mWantsAudio = wants; }
    bool HasSettings();
    void ShowSettings();

protected:
    CVideoCapture2* mVideoDevice;
    // Read by CreateSelf and again at each audio pin query, so set it before creation.
    bool mWantsAudio;
};
