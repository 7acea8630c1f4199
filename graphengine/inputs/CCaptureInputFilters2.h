#pragma once

#include "graphengine/inputs/CInputFilters2.h"
#include "windowsutils/EScreenCapture.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CAudioCapture2;
class CAudioIndicatorFilter;
class CDoubleBuffer;
class CScreenCaptureFilter;
class CTeeFilter;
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
    bool Connect() override { return true; }

    void SetAudioSource(const char* name);
    void SetAudioConnector(const char* connector);
    void SetVolume(bool automatic, BYTE level);

protected:
    CAudioCapture2* mAudioDevice;

private:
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
    bool mWantsAudio;

private:
    CVideoCaptureInputFilters2(const CVideoCaptureInputFilters2&) = delete;
    CVideoCaptureInputFilters2& operator=(const CVideoCaptureInputFilters2&) = delete;
};

// Two video input devices at once, both at the same capture size and rate.
class CVideoCapture3dInputFilters2 : public CVideoCaptureInputFilters2 {
public:
    explicit CVideoCapture3dInputFilters2(CDirectShowGraph* graph);
    ~CVideoCapture3dInputFilters2() override;

    void SetWidth(WORD width) override;
    void SetHeight(WORD height) override;
    void SetFrameRate(double rate) override;
    // The second device is created only once it has been named.
    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;

    void SetVideoDevice2(const char* name);
    bool HasSettings2();
    void ShowSettings2();

private:
    CVideoCapture2* mVideoDevice2;
    bool mHasDevice2;
};

// An audio recording whose level is shown as a picture: the device feeds a
// double buffer and a tee, whose preview output drives the level indicator
// and whose capture output is the recorded audio.
class CAudioCaptureWithIndicatorInputFilters2 : public CAudioCaptureInputFilters2 {
public:
    explicit CAudioCaptureWithIndicatorInputFilters2(CDirectShowGraph* graph);
    ~CAudioCaptureWithIndicatorInputFilters2() override;

    bool Prepare() override;
    bool CreateSelf() override;
    void Release() override;
    // The indicator's picture for every stage.
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override;
    void Disconnect() override;

    void SetSampleRate(ULONG rate) { mSampleRate = rate; }
    void SetChannelCount(WORD count) { mChannelCount = count; }
    void SetBitsPerSample(WORD bits) { mBitsPerSample = bits; }
    // The offered type at the sample rate or its first multiple that the pin
    // has, within 96 kHz; null when none. The caller frees it.
    AM_MEDIA_TYPE* GetProperMediaType(IPin* pin);
    // Bits other than 8 and 16 match any depth.
    AM_MEDIA_TYPE* GetParticularMediaType(IPin* pin, ULONG rate);

private:
    ULONG mSampleRate;
    WORD mChannelCount;
    WORD mBitsPerSample;
    bool mUseDoubleBuffer;
    CDoubleBuffer* mDoubleBuffer;
    CTeeFilter* mTee;
    CAudioIndicatorFilter* mIndicator;
};

// A recording of the screen, with an audio device when wanted.
class CScreenCaptureInputFilters2 : public CAudioCaptureInputFilters2 {
public:
    explicit CScreenCaptureInputFilters2(CDirectShowGraph* graph);
    ~CScreenCaptureInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    int GetVideoPinCount(EOutputType kind) override;
    CFilterPin* GetVideoPin(EOutputType kind, int index) override;
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override { return true; }

    void SetCapture(EScreenCapture capture);
    void SetX(WORD x);
    void SetY(WORD y);
    void SetWidth(WORD width);
    void SetHeight(WORD height);
    void SetWindow(HWND window);
    void SetCaptureCursor(bool capture);
    void SetBlockSize(WORD size);
    void SetFrameRate(double rate);
    // Off until the creator asks for sound.
    void SetWantsAudio(bool wants) { mWantsAudio = wants; }

private:
    CScreenCaptureFilter* mScreen;
    bool mWantsAudio;
};
