#pragma once

#include "basicutils/framework/CPointerList.h"
#include "commonfilters/movie/CQuickTimeFileBase.h"
#include "commonfilters/movie/StQuickTime.h"
#include "platform/standins/MovieExport.h"
#include "windowsutils/CSimpleWorkerThread.h"
#include "windowsutils/CSlvCriticalSection.h"

class CQuickTimeExporter;
class CQuickTimeTrackExport;

// Runs the component's export from procedures.
class CQuickTimeExportThread : public CSimpleWorkerThread {
public:
    explicit CQuickTimeExportThread(CQuickTimeExporter* exporter) : mExporter(exporter), mResult(noErr) {}
    void ExecuteSelf(LONG_PTR parameter) override;
    OSErr GetResult() const { return mResult; }

private:
    CQuickTimeExporter* const mExporter;
    volatile OSErr mResult;
};

// Writes a file of a file type through a movie export component that pulls
// its tracks' data on the export thread.
class CQuickTimeExporter : public CQuickTimeFileBase {
public:
    CQuickTimeExporter();
    ~CQuickTimeExporter() override;

    virtual bool Open();
    virtual void Close();

    void SetFileType(OSType code) { mFileType = code; }
    OSType GetFileType() const { return mFileType; }
    void SetSafeMode(bool safe) { mSafeMode = safe; }
    bool IsOpen() const { return mComponent != nullptr; }
    void AddTrack(CQuickTimeTrackExport* track);
    void RemoveTrack(CQuickTimeTrackExport* track);
    int GetTrackCount() const { return mTracks.GetItemCount(); }
    CQuickTimeTrackExport* GetTrack(int index) const;
    MovieExportComponent GetMovieExporter() const { return mComponent; }
    const FSSpec& GetFileSpec() const { return mSpec; }

    void Start();
    // Tracks that were told their end drain first (for a bounded time); then
    // every track stops and the thread is waited for, bounded too. False
    // when the thread is still running: its tracks are then kept alive.
    bool Stop();
    bool WaitForStop();
    bool DoDialog();
    void WaitForReceiving();
    bool IsRunning() const { return mThread->IsRunning(); }

private:
    bool OpenTracks();
    void CloseTracks();
    bool WaitForThread(int polls);

    StQuickTime mQuickTime;
    CSlvCriticalSection mLock;
    CQuickTimeExportThread* mThread; // left to itself when it never ends
    CPointerList mTracks;
    OSType mFileType;
    MovieExportComponent mComponent;
    FSSpec mSpec;
    bool mSafeMode;
    bool mThreadLost;
};
