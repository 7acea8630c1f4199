#pragma once

#include "graphengine/core/CDirectShowFilter.h"

// Reaches one optional interface of a wrapper's filter, queried on first use
// and released with the holder. Without a filter or the interface every
// operation does nothing and answers false.
class CFilterInterface {
public:
    CFilterInterface(CDirectShowFilter* owner, REFIID iid);
    virtual ~CFilterInterface();

    void Release();

protected:
    IUnknown* GetInterface();

private:
    CFilterInterface(const CFilterInterface&) = delete;
    CFilterInterface& operator=(const CFilterInterface&) = delete;

    CDirectShowFilter* mOwner;
    GUID mIid;
    IUnknown* mInterface;
};

// The loop switch of the animated GIF multiplexer.
class CGifMuxInterface : public CFilterInterface {
public:
    explicit CGifMuxInterface(CDirectShowFilter* owner);
    bool SetLoop(bool loop);
};

// The DV encoder's video system.
class CDvEncoderInterface : public CFilterInterface {
public:
    enum : int { kNtsc = 1, kPal = 2 };
    explicit CDvEncoderInterface(CDirectShowFilter* owner);
    void SetVideoSystem(int system) { mSystem = system; }
    bool SetVideoFormat();

private:
    int mSystem;
};

// The dual-channel mode of an MPEG audio decoder, from the local settings.
class CMpegAudioDecoderInterface : public CFilterInterface {
public:
    explicit CMpegAudioDecoderInterface(CDirectShowFilter* owner);
    bool ApplyChannelSetting(bool apply = true);
};

// The block option of the QuickTime decoder.
class CQuickTimeDecoderInterface : public CFilterInterface {
public:
    explicit CQuickTimeDecoderInterface(CDirectShowFilter* owner);
    void SetOption(bool option) { mOption = option; }
    bool Apply();

private:
    bool mOption;
};

struct IAMExtDevice;
struct IAMExtTransport;

// A camcorder's tape transport. Both the device and the transport interface
// are needed; without them every command does nothing and answers false.
class CDvTransportInterface {
public:
    // What GetTransportState answers.
    enum : int {
        kUnknown = 0,
        kPlaying = 1,
        kStopped = 2,
        kPaused = 4,
        kForward = 8,
        kFastestForward = 9,
        kRewind = 16,
        kFastestRewind = 17
    };

    explicit CDvTransportInterface(CDirectShowFilter* owner);
    virtual ~CDvTransportInterface();

    void Release();
    bool Play();
    bool Stop();
    bool Pause();
    bool StepForward();
    bool StepBackward();
    // Winds while stopped, else plays at the fastest speed.
    bool FastForward();
    bool Rewind();
    bool IsVcr();
    int GetTransportState();

private:
    CDvTransportInterface(const CDvTransportInterface&) = delete;
    CDvTransportInterface& operator=(const CDvTransportInterface&) = delete;
    bool Query();
    bool SetMode(LONG mode);

    CDirectShowFilter* mOwner;
    IAMExtDevice* mDevice;
    IAMExtTransport* mTransport;
};

// The DV encoder's interface: video format, DV format, resolution.
struct IDvEncoder : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_IFormatResolution(int* videoFormat, int* dvFormat, int* resolution,
                                                            BYTE dvInfo, void* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IFormatResolution(int videoFormat, int dvFormat, int resolution,
                                                            BYTE dvInfo, void* info) = 0;
};
extern const GUID kDvEncoderInterfaceId;
