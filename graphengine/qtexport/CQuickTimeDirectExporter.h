#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/framework/CPointerList.h"
#include "graphengine/qtexport/CQuickTimeDirectTrackExport.h"
#include "graphengine/qtexport/CThirdPartyEncoder.h"
#include "windowsutils/CSimpleWorkerThread.h"
#include "windowsutils/CSlvCriticalSection.h"

// Runs one export on a thread of its own; the parameter is the exporter.
class CQuickTimeDirectExportThread : public CSimpleWorkerThread {
public:
    void ExecuteSelf(LONG_PTR parameter) override;
};

// A movie-export component for one file type, fed by track exports that the
// component calls back for data while the export runs on its thread.
class CQuickTimeDirectExporter : public CThirdPartyEncoder {
public:
    enum : DWORD {
        kStopWaitStep = 50,   // ms
        kStopWaitSteps = 400, // Stop gives up after 20 s
        kWaitForStopSteps = 40
    };

    CQuickTimeDirectExporter();
    ~CQuickTimeDirectExporter() override;

    void SetFileType(OSType type) { mFileType = type; }
    OSType GetFileType() const { return mFileType; }
    bool IsAudioOnly() const { return mFileType == FourCC('A', 'I', 'F', 'F'); }
    void SetSafeMode(bool safe) { mSafeMode = safe; }

    bool Open() override;
    void Close() override;
    bool IsOpen() const { return mComponent != nullptr; }

    // The exporter owns an added track.
    void AddTrack(CQuickTimeDirectTrackExport* track);
    void RemoveTrack(CQuickTimeDirectTrackExport* track);
    int GetTrackCount() const { return mTracks.GetItemCount(); }
    CQuickTimeDirectTrackExport* GetTrack(int index) const;

    const FSSpec& GetFileSpec() const { return mFileSpec; }
    MovieExportComponent GetMovieExporter() const { return mComponent; }

    void SetSettings(const void* bytes, DWORD length);
    bool ReallySetSettings();
    void GetSettings(CHandle& settings);
    bool ReallyGetSettings();
    DWORD GetSettingsLength() const { return mSettings.GetSize(); }
    void SetMovieSettings();
    void SetTrackSettings(CQuickTimeDirectTrackExport* track);
    bool DoDialog();

    // Starts every track, then the export thread; false when it runs already.
    bool Start();
    bool StartThread();
    // Stops the tracks and waits, at most kStopWaitSteps steps, for the
    // thread; true when it has ended.
    bool Stop();
    bool IsStopped() const { return !mThread.IsRunning(); }
    bool WaitForStop();
    void WaitForReceiving();
    bool OpenTracks();
    void CloseTracks();

    // The result of the last export on the thread.
    OSErr GetExportResult() const { return mExportResult; }
    void Export();

private:
    OSType mFileType;
    MovieExportComponent mComponent;
    CHandle mSettings;
    FSSpec mFileSpec;
    bool mSafeMode;
    CSlvCriticalSection mLock;
    CQuickTimeDirectExportThread mThread;
    CPointerList mTracks;
    OSErr mExportResult;
};
