/*
 * Exports a set of tracks to one file through a QuickTime movie export component. Open() finds the
 * component and lets each track register its data source with it, Start() activates the tracks and
 * launches the thread, and from then on the component pulls data through the tracks' callbacks on
 * that thread. Stop() ends the tracks and waits for the thread, and Close() may release tracks and
 * component only once that has succeeded. The exporter owns the tracks in its list and deletes
 * them on closing.
 */
#include "commonfilters/movie/CQuickTimeExporter.h"

#include "commonfilters/movie/CQuickTimeTrackExport.h"
#include "windowsutils/CTracer.h"

#include <cstring>

namespace {

// Milliseconds between two looks at the thread. The counts below are multiples of it: 200 x 50 ms
// is 10 s, 600 x 50 ms is 30 s.
const DWORD kPoll = 50;
// Draining tracks get up to 10 s to hand over what they hold; the thread then
// gets 30 s to see its tracks stop.
const int kDrainPolls = 200;
const int kStopPolls = 600;

} // namespace

void CQuickTimeExportThread::ExecuteSelf(LONG_PTR) {
    CTracer::Trace("CQuickTimeExportThread::ExecuteSelf start");
    AliasHandle alias = nullptr;
    if (QTNewAlias(&mExporter->GetFileSpec(), &alias, true) != noErr) {
        mResult = memFullErr;
        return;
    }
    // The call blocks for the whole export and runs the tracks' callbacks on this thread, so the
    // result means something only after the thread has ended.
    mResult =
        MovieExportFromProceduresToDataRef(mExporter->GetMovieExporter(), alias, AliasDataHandlerSubType);
    DisposeHandle(alias);
}

CQuickTimeExporter::CQuickTimeExporter()
    : mThread(new CQuickTimeExportThread(this)), mFileType(0), mComponent(nullptr), mSpec{}, mSafeMode(false),
      mThreadLost(false) {}

CQuickTimeExporter::~CQuickTimeExporter() {
    Close();
    if (!mThreadLost) {
        delete mThread;
        return;
    }
    // The export thread still runs over the tracks and the component: they
    // are left to it, cut off from this object.
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->SetExporter(nullptr);
}

void CQuickTimeExporter::AddTrack(CQuickTimeTrackExport* track) {
    CSlvSingleLock lock(mLock, true);
    // A track listed twice would be deleted twice by CloseTracks(), so duplicates and null are
    // ignored.
    if (track && mTracks.GetIndex(track) < 0)
        mTracks.Add(track);
}

void CQuickTimeExporter::RemoveTrack(CQuickTimeTrackExport* track) {
    CSlvSingleLock lock(mLock, true);
    mTracks.Remove(track);
}

CQuickTimeTrackExport* CQuickTimeExporter::GetTrack(int index) const {
    return static_cast<CQuickTimeTrackExport*>(mTracks.GetAt(index));
}

bool CQuickTimeExporter::Open() {
    if (mComponent)
        return true;
    if (!mQuickTime.IsReady() || mThreadLost)
        return false;
    // An older file at the path is removed first; the result is ignored because there may be none.
    DeleteFileA(Path());
    if (NativePathNameToFSSpec(Path(), &mSpec, 0) != noErr)
        return false;
    ComponentDescription d;
    d.componentType = MovieExportType;
    d.componentSubType = mFileType;
    d.componentManufacturer =
        mFileType == FourCC('A', 'I', 'F', 'F') ? SoundMediaManufacturer : kAnyManufacturer;
    d.componentFlags = canMovieExportFromProcedures;
    // The mask makes the flag a condition of the search: only components that can export from
    // procedures match.
    d.componentFlagsMask = canMovieExportFromProcedures;
    mComponent = OpenComponentForExport(&d);
    if (!mComponent || !OpenTracks()) {
        // Close() also deletes the listed tracks, so after a failure here they must be created and
        // added again.
        Close();
        return false;
    }
    return true;
}

bool CQuickTimeExporter::OpenTracks() {
    bool result = true;
    for (int i = 0; i < GetTrackCount(); ++i) {
        // The exporter has to be set before the track opens, because adding the data source goes
        // through its component.
        GetTrack(i)->SetExporter(this);
        result = GetTrack(i)->Open();
    }
    return result;
}

void CQuickTimeExporter::CloseTracks() {
    CSlvSingleLock lock(mLock, true);
    for (int i = 0; i < GetTrackCount(); ++i) {
        CQuickTimeTrackExport* t = GetTrack(i);
        t->Close();
        delete t;
    }
    mTracks.RemoveAll();
}

void CQuickTimeExporter::Close() {
    if (!Stop())
        return; // the thread still runs over the tracks and the component
    // Tracks go first: closing one removes its data source from the component, which must still be
    // open.
    CloseTracks();
    if (mComponent) {
        CloseComponent(mComponent);
        mComponent = nullptr;
    }
}

void CQuickTimeExporter::Start() {
    CTracer::Trace("CQuickTimeExporter::Start start");
    CSlvSingleLock lock(mLock, true);
    if (mThread->IsRunning() || !mComponent)
        return;
    // The tracks must be active before the thread runs, or the first request for data would find
    // an inactive track and report the end.
    for (int i = 0; i < GetTrackCount(); ++i) {
        GetTrack(i)->OnFileType(mFileType);
        GetTrack(i)->Start();
    }
    CTracer::Trace("CQuickTimeExporter::StartThread start");
    mThread->Execute(0);
}

bool CQuickTimeExporter::WaitForThread(int polls) {
    for (int n = 0; n < polls && mThread->IsRunning(); ++n)
        Sleep(kPoll);
    return !mThread->IsRunning();
}

bool CQuickTimeExporter::Stop() {
    CTracer::Trace("CQuickTimeExporter::Stop end");
    if (!mThread->IsRunning())
        return !mThreadLost;
    // Tracks told of their end still hold samples: let the export take them.
    bool draining = false;
    {
        CSlvSingleLock lock(mLock, true);
        for (int i = 0; i < GetTrackCount(); ++i)
            draining = draining || (GetTrack(i)->IsActive() && GetTrack(i)->IsStopping());
    }
    if (draining)
        WaitForThread(kDrainPolls);
    {
        CSlvSingleLock lock(mLock, true);
        for (int i = 0; i < GetTrackCount(); ++i)
            GetTrack(i)->Stop();
    }
    mThreadLost = !WaitForThread(kStopPolls);
    return !mThreadLost;
}

// Only waits, for up to 40 x 50 ms = 2 s; no track is told to stop.
bool CQuickTimeExporter::WaitForStop() { return WaitForThread(40); }

bool CQuickTimeExporter::DoDialog() {
    // This ends a running export and deletes the listed tracks before the dialog appears.
    Close();
    ComponentDescription d = {MovieExportType, mFileType,
                              mFileType == FourCC('A', 'I', 'F', 'F') ? SoundMediaManufacturer
                                                                      : kAnyManufacturer,
                              canMovieExportFromProcedures, canMovieExportFromProcedures};
    MovieExportComponent c = OpenComponentForExport(&d);
    if (!c)
        return false;
    bool canceled = false;
    const OSErr e = MovieExportDoUserDialog(c, nullptr, nullptr, 0, 0, &canceled);
    CloseComponent(c);
    return e == noErr && !canceled;
}

void CQuickTimeExporter::WaitForReceiving() {
    if (!mSafeMode)
        return;
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->WaitForReceiving();
}
