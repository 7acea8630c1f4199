#pragma once

#include "devicefilters/CMuxerTrack.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <windows.h>

// A writer of one video and one audio track into a file. Video and audio
// arrive on two threads and are encoded at the same time: a write holds its
// track's lock, and the file's lock only while it puts packets into the file
// (GetFileLock). Open and Close hold all three for their whole run, taken in
// the order video, audio, file. A write that fails leaves the writer failed
// until the next Open, so the caller learns that the file is broken.
class CMediaMuxer {
public:
    enum { kMaxFileName = 260, kMaxErrorText = 512 };

    CMediaMuxer();
    CMediaMuxer(const CMediaMuxer&) = delete;
    CMediaMuxer& operator=(const CMediaMuxer&) = delete;
    virtual ~CMediaMuxer();

    virtual bool HasVideo() const { return mVideoCapable; }
    virtual bool HasAudio() const { return mAudioCapable; }
    virtual void EnableVideo(bool enable) { mVideoEnabled = enable; }
    virtual void EnableAudio(bool enable) { mAudioEnabled = enable; }
    // A name that does not fit is not cut to another file's name: it is
    // dropped and Open fails.
    virtual void SetFileName(const char* name);

    virtual bool IsVideoFormatSupported(WORD width, WORD height, int topDown, double fps, EColorFormat colour,
                                        double aspect) = 0;
    virtual bool IsAudioFormatSupported(int sampleRate, WORD channels, WORD bits) = 0;
    virtual void SetVideoFormat(WORD width, WORD height, int topDown, double fps, EColorFormat colour,
                                double aspect);
    virtual void SetVideoBitRate(int bitRate) { mVideoBitRate = bitRate; }
    virtual void SetAudioFormat(int sampleRate, WORD channels, WORD bits);
    virtual void SetAudioBitRate(int bitRate) { mAudioBitRate = bitRate; }

    virtual bool Open();
    // False when anything of the file could not be written.
    virtual bool Close();
    virtual bool WriteVideo(const BYTE* data, DWORD size, double start, double duration);
    virtual bool WriteAudio(const BYTE* data, DWORD size, double start, double duration);

    virtual bool IsOpen() = 0;

    const char* GetFileName() const { return mFileName; }
    bool IsVideoEnabled() const { return mVideoEnabled; }
    bool IsAudioEnabled() const { return mAudioEnabled; }
    int GetVideoBitRate() const { return mVideoBitRate; }
    int GetAudioBitRate() const { return mAudioBitRate; }
    // Why the last Open, write or Close failed; empty when nothing failed.
    const char* GetErrorText() const { return mErrorText; }
    // The system's code of that failure (a disk that is full, a folder that
    // refuses writes); E_FAIL when it has none, S_OK when nothing failed.
    HRESULT GetErrorCode() const { return mErrorCode; }
    // Records the first failure of a run; returns false for the caller's return.
    bool Fail(const char* text, HRESULT code = E_FAIL);
    // Held by a track while it writes to the file.
    CSlvCriticalSection& GetFileLock() { return mLock; }

protected:
    virtual bool OpenContext() = 0;
    virtual bool CreateTracks();
    virtual bool WriteHeader() = 0;
    // Called first by Close, while the tracks and the file still exist.
    virtual bool PrepareClose() { return true; }
    virtual void ReleaseTracks();
    virtual bool CloseContext() = 0;
    virtual CMuxerVideoTrack* CreateVideoTrack() = 0;
    virtual CMuxerAudioTrack* CreateAudioTrack() = 0;

    bool CloseLocked();
    bool IsFailed();

    CSlvCriticalSection mVideoLock;
    CSlvCriticalSection mAudioLock;
    CSlvCriticalSection mLock;
    char mFileName[kMaxFileName];
    bool mVideoCapable;
    bool mAudioCapable;
    bool mVideoEnabled;
    bool mAudioEnabled;
    CMuxerVideoTrack* mVideoTrack;
    CMuxerAudioTrack* mAudioTrack;

    WORD mWidth;
    WORD mHeight;
    int mTopDown;
    double mFrameRate;
    double mAspectRatio;
    EColorFormat mColor;
    int mVideoBitRate;

    int mSampleRate;
    WORD mChannels;
    WORD mBits;
    int mAudioBitRate;

    bool mFailed;
    HRESULT mErrorCode;
    char mErrorText[kMaxErrorText];
};
