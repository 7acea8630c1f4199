#pragma once

#include "basicutils/video/EColorFormat.h"
#include "platform/standins/MovieExport.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <windows.h>

#include <vector>

class CQuickTimeExporter;

// One track of an export: a bounded hand-over between the streaming thread
// that receives samples and the export thread that pulls them through the
// track's data procedure. "Fill Event" wakes the export thread, "Empty Event"
// the streaming thread; every wait is bounded.
class CQuickTimeTrackExport {
public:
    CQuickTimeTrackExport();
    virtual ~CQuickTimeTrackExport();
    CQuickTimeTrackExport(const CQuickTimeTrackExport&) = delete;
    CQuickTimeTrackExport& operator=(const CQuickTimeTrackExport&) = delete;

    virtual bool IsOpen() const { return mTrackId != 0; }
    virtual bool Open() = 0;
    virtual void Close();
    virtual void OnFileType(OSType) {}
    // Streaming thread: false when the sample could not be taken.
    virtual bool Receive(const BYTE* data, LONG length, double start, double duration) = 0;
    virtual void WaitForReceiving() = 0;

    void Start();
    void Stop();
    // No more samples come: the track drains what it holds and then ends.
    void End();
    bool IsActive() const { return mActive; }
    bool IsStopping() const { return mStopping; }
    void SetExporter(CQuickTimeExporter* exporter) { mExporter = exporter; }
    void SetCodecType(OSType code) { mCodecType = code; }
    OSType GetCodecType() const { return mCodecType; }

protected:
    bool OpenEvents();
    void CloseEvents();
    bool AddSource(OSType type, TimeScale scale);
    static OSErr CALLBACK PropertyProc(void* refCon, LONG trackId, OSType property, void* value);
    static OSErr CALLBACK DataProc(void* refCon, MovieExportGetDataParams* params);
    virtual OSErr GetProperty(OSType property, void* value) = 0;
    virtual OSErr GetData(MovieExportGetDataParams* params) = 0;

    CQuickTimeExporter* mExporter;
    LONG mTrackId;
    OSType mCodecType;
    HANDLE mFillEvent, mEmptyEvent;
    volatile bool mActive, mStopping;
    CSlvCriticalSection mLock;
};

class CQuickTimeAudioExport : public CQuickTimeTrackExport {
public:
    CQuickTimeAudioExport();
    ~CQuickTimeAudioExport() override;

    bool Open() override;
    void Close() override;
    bool Receive(const BYTE* data, LONG length, double start, double duration) override;
    void WaitForReceiving() override;

    void SetChannels(short channels) { mChannels = channels; }
    void SetSampleRate(LONG rate) { mSampleRate = rate; }
    void SetBitsPerSample(short bits) { mBits = bits; }
    void SetFlag(BYTE flag) { mFlag = flag; }
    LONG BytesPerSecond() const { return LONG(mChannels) * mBits / 8 * mSampleRate; }
    // Buffered bytes, for tests of the hand-over.
    LONG Buffered();
    // Waits for `count` bytes within the budget; the number of bytes there.
    LONG GetEncodeBuffer(LONG count, LONG budgetMs);
    OSErr GetData(MovieExportGetDataParams* params) override;

protected:
    OSErr GetProperty(OSType property, void* value) override;

private:
    void GetReceiveBuffer();

    short mChannels, mBits;
    LONG mSampleRate;
    BYTE mFlag;
    Handle mDescription;
    std::vector<BYTE> mReceive, mOutput;
};

class CQuickTimeVideoExport : public CQuickTimeTrackExport {
public:
    CQuickTimeVideoExport();
    ~CQuickTimeVideoExport() override;

    bool Open() override;
    void Close() override;
    bool Receive(const BYTE* data, LONG length, double start, double duration) override;
    void WaitForReceiving() override;

    void SetColor(EColorFormat color) { mColor = color; }
    void SetWidth(WORD width) { mWidth = width; }
    void SetHeight(WORD height) { mHeight = height; }
    void SetTopDown(bool topDown) { mTopDown = topDown; }
    void SetFrameRate(double rate) { mFrameRate = rate; }
    void SetQuality(LONG quality) { mQuality = quality; }
    void SetBitrate(LONG bitrate) { mBitrate = bitrate; }
    bool GetEncodeBuffer(LONG budgetMs);
    OSErr GetData(MovieExportGetDataParams* params) override;

protected:
    OSErr GetProperty(OSType property, void* value) override;

private:
    bool GetReceiveBuffer();
    void CopyVideo(BYTE* target, const BYTE* source, LONG length) const;

    EColorFormat mColor;
    WORD mWidth, mHeight;
    double mFrameRate;
    bool mTopDown;
    LONG mQuality, mBitrate;
    TimeScale mTimeScale;
    TimeValue mLastEnd;
    std::vector<BYTE> mFrames[2];
    int mPending;   // index of the frame waiting for export, -1 for none
    int mExporting; // index of the frame being exported, -1 for none
    LONG mRowBytes;
    Handle mDescription;
    double mStart, mDuration;
};
