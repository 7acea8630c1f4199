#pragma once

#include "basicutils/video/EColorFormat.h"
#include "graphengine/system/CQtSampleHandle.h"
#include "platform/standins/ImageCompression.h"
#include "platform/standins/MovieExport.h"
#include "platform/standins/SoundCompression.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <deque>
#include <vector>

class CQuickTimeDirectExporter;

// One data source of a movie export: the streaming side queues samples with
// Receive, the export thread takes them in the data callback.
class CQuickTimeDirectTrackExport {
public:
    enum : DWORD {
        kMaxQueued = 10,         // filled buffers a producer waits behind
        kReceiveWaitStep = 50,   // ms
        kReceiveWaitSteps = 210, // as long as the consumer waits for data
        kEncodeWaitStep = 500,   // ms
        kEncodeTimeOut = 10000,  // ms
        kSafeModeBuffers = 5,
        kSafeModeWaitStep = 100,
        kSafeModeWaitSteps = 40
    };

    CQuickTimeDirectTrackExport();
    CQuickTimeDirectTrackExport(const CQuickTimeDirectTrackExport&) = delete;
    CQuickTimeDirectTrackExport& operator=(const CQuickTimeDirectTrackExport&) = delete;
    virtual ~CQuickTimeDirectTrackExport();

    virtual bool IsOpen() const { return mPropertyProc && mDataProc; }
    virtual bool Open() = 0;
    virtual void Close();
    virtual void CopyData(CQtSampleHandle& buffer, const BYTE* data, DWORD length, double start,
                          double duration) = 0;
    // Queues a copy of the sample. While kMaxQueued buffers wait, waits for
    // the consumer as long as the track runs; false (nothing queued) when the
    // track stops or the consumer takes nothing for that long.
    virtual bool Receive(const BYTE* data, DWORD length, double start, double duration);
    // Waits (bounded) until a few buffers are queued.
    virtual void WaitForReceiving();

    void SetMovieExporter(CQuickTimeDirectExporter* exporter, OSType fileType);
    CQuickTimeDirectExporter* GetMovieExporter() const { return mExporter; }
    LONG GetTrackId() const { return mTrackId; }
    // The track's standard compression component; null where the services
    // have none for its media.
    ComponentInstance GetCompressor() const { return mCompressor; }
    // Takes an export's settings into the compression component; false when
    // there is none or it finds nothing of its own in them.
    bool SetSettings(QTAtomContainer settings);

    void Start();
    void Stop();
    bool IsStopped() const;
    // No more data: the consumer ends once the queue is empty.
    void End();

    bool OpenEvents();
    void CloseEvents();

    // Producer side: a free buffer, after waiting while the queue is full;
    // null when the track stopped or nothing was taken in time.
    CQtSampleHandle* GetReceiveBuffer();
    void SettleReceiveBuffer(CQtSampleHandle* buffer);
    // Consumer side: returns the previous buffer to the free list and takes
    // the next filled one, waiting up to timeOut ms while the track runs.
    bool GetEncodeBuffer(USHORT timeOut);
    CQtSampleHandle* GetCurrentBuffer() const { return mEncoding; }
    void ResetBuffers();
    int GetQueuedCount() const;
    int GetFreeCount() const;

protected:
    // Registers the source with the exporter's component.
    bool AddDataSource(OSType mediaType, TimeScale scale);

    CQuickTimeDirectExporter* mExporter;
    OSType mFileType;
    MovieExportGetPropertyUPP mPropertyProc;
    MovieExportGetDataUPP mDataProc;
    LONG mTrackId;
    ComponentInstance mCompressor;

private:
    void ReleaseBuffer(CQtSampleHandle* buffer);

    HANDLE mFillEvent;
    HANDLE mSpaceEvent;
    bool mRunning;
    bool mEnded;
    mutable CSlvCriticalSection mLock;
    std::deque<CQtSampleHandle*> mFilled;
    std::vector<CQtSampleHandle*> mFree;
    CQtSampleHandle* mEncoding;
};

// Frames, one sample each, in the colour format given.
class CQuickTimeDirectVideoExport : public CQuickTimeDirectTrackExport {
public:
    enum : TimeScale { kTimeScale = 90000 };

    CQuickTimeDirectVideoExport();
    CQuickTimeDirectVideoExport(CQuickTimeDirectExporter* exporter, OSType fileType);
    ~CQuickTimeDirectVideoExport() override;

    bool Open() override;
    void Close() override;
    void CopyData(CQtSampleHandle& buffer, const BYTE* data, DWORD length, double start,
                  double duration) override;

    static bool SupportColor(EColorFormat color) { return color >= 100 && color <= 107; }
    void SetColor(EColorFormat color) { mColor = color; }
    void SetWidth(USHORT width) { mWidth = width; }
    void SetHeight(USHORT height) { mHeight = height; }
    void SetTopDown(bool topDown) { mTopDown = topDown; }
    void SetFrameRate(double rate) { mFrameRate = rate; }
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    void SetQuality(BYTE quality) { mQuality = quality; }
    TimeScale CalculateTimeScale() { return mTimeScale = kTimeScale; }
    DWORD GetLineSize() const;
    void SetupDescriptions();
    void SyncDescription();
    // The procedures the exporter calls back for properties and data.
    bool SetupExportProc();

    OSErr GetProperty(LONG trackId, OSType property, void* value);
    OSErr GetData(MovieExportGetDataParams* params);

private:
    static OSErr CALLBACK PropertyProc(void* self, LONG trackId, OSType property, void* value);
    static OSErr CALLBACK DataProc(void* self, MovieExportGetDataParams* params);

    EColorFormat mColor;
    USHORT mWidth, mHeight;
    double mFrameRate;
    bool mTopDown;
    ULONG mBitrate;
    BYTE mQuality;
    TimeScale mTimeScale;
    Handle mDescription;
};

// Sound, PCM of the format given.
class CQuickTimeDirectAudioExport : public CQuickTimeDirectTrackExport {
public:
    CQuickTimeDirectAudioExport();
    CQuickTimeDirectAudioExport(CQuickTimeDirectExporter* exporter, OSType fileType);
    ~CQuickTimeDirectAudioExport() override;

    bool Open() override;
    void Close() override;
    void CopyData(CQtSampleHandle& buffer, const BYTE* data, DWORD length, double start,
                  double duration) override;

    void SetChannelCount(USHORT channels) { mChannels = channels; }
    void SetSampleRate(ULONG rate) { mSampleRate = rate; }
    void SetBitsPerSample(USHORT bits) { mBits = bits; }
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    void SetupDescriptions();
    void SyncDescription();
    // The procedures the exporter calls back, and the sound component told
    // what sound the track gives.
    bool SetupExportProc();
    // Bytes of that many sample frames.
    DWORD GetEncodeSize(DWORD count) const { return DWORD(mBits) * mChannels * count / 8; }
    // The sound component's format ('ssct'); 0 without a component.
    OSType GetCompressionType() const;

    OSErr GetProperty(LONG trackId, OSType property, void* value);
    OSErr GetData(MovieExportGetDataParams* params);

private:
    static OSErr CALLBACK PropertyProc(void* self, LONG trackId, OSType property, void* value);
    static OSErr CALLBACK DataProc(void* self, MovieExportGetDataParams* params);

    USHORT mChannels;
    ULONG mSampleRate;
    USHORT mBits;
    ULONG mBitrate;
    Handle mDescription;
};
