/*
 * Exports a movie through a QuickTime component that pulls its data from the tracks. Tracks are
 * added first; Open then finds the component, hands it the stored settings and opens the tracks,
 * which register themselves as its data sources. Start marks the tracks running and launches the
 * thread, where Export stays inside the component while that calls the tracks back. Close stops
 * the tracks and deletes them, so another Open needs new ones.
 */
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"

#include <cstring>

void CQuickTimeDirectExportThread::ExecuteSelf(LONG_PTR parameter) {
    if (CQuickTimeDirectExporter* exporter = reinterpret_cast<CQuickTimeDirectExporter*>(parameter))
        exporter->Export();
}

CQuickTimeDirectExporter::CQuickTimeDirectExporter()
    : mFileType(0), mComponent(nullptr), mSafeMode(false), mExportResult(noErr) {
    std::memset(&mFileSpec, 0, sizeof(mFileSpec));
}

CQuickTimeDirectExporter::~CQuickTimeDirectExporter() { Close(); }

bool CQuickTimeDirectExporter::Open() {
    if (IsOpen())
        return true;
    const char* path = GetFilePath();
    // An earlier file at the path is removed before the file spec is made; without a path the spec
    // stays as it was.
    if (path[0]) {
        DeleteFileA(path);
        if (NativePathNameToFSSpec(path, &mFileSpec, 0) != noErr)
            return false;
    }
    // The same flag serves as value and mask, so a component matches only if it can export from
    // procedures.
    ComponentDescription description = {MovieExportType, mFileType,
                                        IsAudioOnly() ? SoundMediaManufacturer : kAnyManufacturer,
                                        canMovieExportFromProcedures, canMovieExportFromProcedures};
    mComponent = OpenComponentForExport(&description);
    if (!mComponent)
        return false;
    // Tracks added before the component was open take its settings now.
    if (!ReallySetSettings())
        SetMovieSettings();
    if (!OpenTracks()) {
        Close();
        return false;
    }
    return true;
}

// The thread calls into the tracks and the component, so it is stopped first; the component goes
// last.
void CQuickTimeDirectExporter::Close() {
    Stop();
    CloseTracks();
    if (mComponent)
        CloseComponent(mComponent);
    mComponent = nullptr;
}

// Before Open there is no component to read settings from, and the track just joins the list.
// Adding to an open exporter passes the settings on but does not open the track; OpenTracks does
// that.
void CQuickTimeDirectExporter::AddTrack(CQuickTimeDirectTrackExport* track) {
    if (!track)
        return;
    mTracks.Add(track);
    SetTrackSettings(track);
}

// Takes the track off the list without deleting it: ownership goes back to the caller.
void CQuickTimeDirectExporter::RemoveTrack(CQuickTimeDirectTrackExport* track) { mTracks.Remove(track); }

CQuickTimeDirectTrackExport* CQuickTimeDirectExporter::GetTrack(int index) const {
    return static_cast<CQuickTimeDirectTrackExport*>(mTracks.GetAt(index));
}

// The bytes are kept, so settings may come before the component is open; Open applies them. Null
// or zero length clears the stored copy and leaves the component as it is.
void CQuickTimeDirectExporter::SetSettings(const void* bytes, DWORD length) {
    mSettings.Clean();
    if (bytes && length)
        mSettings.Append(bytes, length);
    ReallySetSettings();
}

// True means that the component took the settings and the tracks were refreshed from it. On false
// Open refreshes the tracks itself.
bool CQuickTimeDirectExporter::ReallySetSettings() {
    if (!mComponent || mSettings.GetSize() == 0)
        return false;
    Handle settings = NewHandle(static_cast<LONG>(mSettings.GetSize()));
    if (!settings)
        return false;
    std::memcpy(*settings, mSettings.GetBuffer(), mSettings.GetSize());
    bool done = MovieExportSetSettingsFromAtomContainer(mComponent, settings) == noErr;
    DisposeHandle(settings);
    if (done)
        SetMovieSettings();
    return done;
}

// A failure leaves the stored settings alone, so GetSettings then returns the last known ones.
bool CQuickTimeDirectExporter::ReallyGetSettings() {
    QTAtomContainer settings = nullptr;
    if (!mComponent || MovieExportGetSettingsAsAtomContainer(mComponent, &settings) != noErr || !settings)
        return false;
    mSettings.Clean();
    mSettings.Append(*settings, static_cast<DWORD>(GetHandleSize(settings)));
    DisposeHandle(settings);
    return true;
}

void CQuickTimeDirectExporter::GetSettings(CHandle& settings) {
    ReallyGetSettings();
    settings = mSettings;
}

void CQuickTimeDirectExporter::SetMovieSettings() {
    for (int i = 0; i < GetTrackCount(); ++i)
        SetTrackSettings(GetTrack(i));
}

void CQuickTimeDirectExporter::SetTrackSettings(CQuickTimeDirectTrackExport* track) {
    QTAtomContainer settings = nullptr;
    if (!mComponent || !track || MovieExportGetSettingsAsAtomContainer(mComponent, &settings) != noErr ||
        !settings)
        return;
    // A component whose settings are not a compressor's leaves the track's as they are.
    track->SetSettings(settings);
    DisposeHandle(settings);
}

bool CQuickTimeDirectExporter::DoDialog() {
    if (!Open())
        return false;
    bool cancelled = false;
    if (MovieExportDoUserDialog(mComponent, nullptr, nullptr, 0, 0, &cancelled) != noErr || cancelled)
        return false;
    // The choices live in the component now: the tracks take them here, mSettings at the next
    // GetSettings.
    SetMovieSettings();
    return true;
}

bool CQuickTimeDirectExporter::OpenTracks() {
    bool result = true;
    for (int i = 0; i < GetTrackCount(); ++i) {
        CQuickTimeDirectTrackExport* track = GetTrack(i);
        // Must precede the track's Open, which reaches the component through its exporter.
        track->SetMovieExporter(this, mFileType);
        result = track->Open();
    }
    return result;
}

void CQuickTimeDirectExporter::CloseTracks() {
    while (GetTrackCount() > 0) {
        CQuickTimeDirectTrackExport* track = GetTrack(GetTrackCount() - 1);
        mTracks.Remove(track);
        track->Close();
        delete track;
    }
}

bool CQuickTimeDirectExporter::Start() {
    // Keeps two callers from both finding the thread idle and starting it twice.
    CSlvSingleLock lock(mLock, true);
    if (mThread.IsRunning() || !IsOpen())
        return false;
    // The tracks go first: a track that is not running and has nothing queued answers the
    // component's first call with end of file.
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->Start();
    return StartThread();
}

bool CQuickTimeDirectExporter::StartThread() {
    if (mThread.IsRunning())
        return false;
    mThread.Execute(reinterpret_cast<LONG_PTR>(this));
    return true;
}

void CQuickTimeDirectExporter::Export() {
    if (mSafeMode)
        WaitForReceiving();
    AliasHandle alias = nullptr;
    mExportResult = QTNewAlias(&mFileSpec, &alias, true);
    if (mExportResult == noErr && alias)
        mExportResult = MovieExportFromProceduresToDataRef(mComponent, alias, AliasDataHandlerSubType);
    if (alias)
        DisposeHandle(alias);
}

void CQuickTimeDirectExporter::WaitForReceiving() {
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->WaitForReceiving();
}

// Stopping a track wakes its waits but keeps its queue. The component still gets the buffers
// already queued, then end of file, and so the thread runs out.
bool CQuickTimeDirectExporter::Stop() {
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->Stop();
    for (DWORD step = 0; step < kStopWaitSteps && mThread.IsRunning(); ++step)
        Sleep(kStopWaitStep);
    return !mThread.IsRunning();
}

// Waits up to 40 steps of 50 ms, 2 s, without telling the tracks to stop.
bool CQuickTimeDirectExporter::WaitForStop() {
    for (DWORD step = 0; step < kWaitForStopSteps && mThread.IsRunning(); ++step)
        Sleep(kStopWaitStep);
    return !mThread.IsRunning();
}
