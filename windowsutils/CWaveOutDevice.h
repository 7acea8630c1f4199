#pragma once

#include "basicutils/framework/CBufferController.h"

#include <mmsystem.h>

// A block queued on a wave-out device with its header.
class CWaveBuffer : public CDataBuffer {
public:
    CWaveBuffer();
    ~CWaveBuffer() override;

    // Marks the buffer free. The device allows no wave call inside its done
    // notification, where this runs: the header is unprepared before its
    // next use or when the device closes.
    void ReleaseData() override;
    virtual bool PrepareHeader();

    void SetDevice(HWAVEOUT device) { mDevice = device; }
    void UnprepareHeader();
    WAVEHDR* GetHeader() { return &mHeader; }

private:
    WAVEHDR mHeader;
    HWAVEOUT mDevice;
    bool mPrepared;
};

// Plays PCM through the wave mapper. Written bytes are gathered into blocks
// of up to 128 KB; both buffers may be queued on the device at once.
class CWaveOutDevice : public CBufferController {
public:
    enum : DWORD { kGatherLimit = 0x20000 };

    CWaveOutDevice();
    ~CWaveOutDevice() override;

    void SetAudioInfo(WORD channels, WORD bitsPerSample, DWORD samplesPerSecond);
    bool Create() override;
    bool IsOpen() override;
    bool OpenSelf() override;
    // Stops playing; bytes still gathered are dropped.
    void CloseSelf() override;
    bool WriteData(const void* bytes, DWORD len) override;
    bool ReallyWriteData(CDataBuffer* buffer) override;

    DWORD GetGatheredSize() const { return mGathering.GetSize(); }
    // The format OpenSelf asks the device for.
    WAVEFORMATEX GetWaveFormat() const;

private:
    static void CALLBACK DeviceCallback(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR p1,
                                        DWORD_PTR p2);

    HWAVEOUT mDevice;
    WORD mChannels;
    WORD mBitsPerSample;
    DWORD mSamplesPerSecond;
    CHandle mGathering;
};
