/*
 * Opens a movie file with the Movie Toolbox and wraps its video and sound tracks in reader
 * objects, which it owns. Open() starts by closing what was open, and any failure leaves the
 * object closed again. The timing calls combine the readers' answers or pass a position on to all
 * of them.
 */
#include "commonfilters/movie/CQuickTimeMovieReader.h"

#include "commonfilters/movie/CQuickTimeTrackReader.h"

#include <algorithm>

CQuickTimeMovieReader::CQuickTimeMovieReader() : mFile(0), mMovie(nullptr) {}

CQuickTimeMovieReader::~CQuickTimeMovieReader() { Close(); }

bool CQuickTimeMovieReader::Open() {
    Close();
    if (!mQuickTime.IsReady())
        return false;
    FSSpec spec;
    if (NativePathNameToFSSpec(Path(), &spec, 0) != noErr)
        return false;
    if (OpenMovieFile(&spec, &mFile, fsRdPerm) != noErr) {
        mFile = 0;
        return false;
    }
    short resId = 0;
    if (NewMovieFromFile(&mMovie, mFile, &resId, nullptr, newMovieActive, nullptr) != noErr || !mMovie) {
        Close();
        return false;
    }
    const LONG count = GetMovieTrackCount(mMovie);
    // Movie Toolbox track indexes start at 1, unlike those of mTracks.
    for (LONG i = 1; i <= count; ++i) {
        Track track = GetMovieIndTrack(mMovie, i);
        OSType type = 0;
        GetMediaHandlerDescription(GetTrackMedia(track), &type, nullptr, nullptr);
        CQuickTimeTrackReader* reader = nullptr;
        if (type == VideoMediaType || type == FourCC('M', 'P', 'E', 'G') ||
            type == FourCC('m', 'o', 'o', 'v') || type == FourCC('q', 'd', '3', 'd') ||
            type == FourCC('s', 'p', 'r', 't'))
            reader = new CQuickTimeVideoTrackReader(this, mMovie, track);
        else if (type == SoundMediaType)
            reader = new CQuickTimeSoundTrackReader(this, mMovie, track);
        if (!reader)
            continue;
        // A track that cannot be opened is dropped without failing the movie; Open() fails only
        // when no reader is left.
        if (reader->Open())
            mTracks.Add(reader);
        else
            delete reader;
    }
    if (mTracks.GetItemCount() == 0) {
        Close();
        return false;
    }
    return true;
}

// Releases in reverse order of creation: readers, then the movie they were built on, then the
// file. Each handle is cleared, so a repeated call does nothing.
void CQuickTimeMovieReader::Close() {
    for (int i = 0; i < mTracks.GetItemCount(); ++i) {
        CQuickTimeTrackReader* t = GetTrack(i);
        t->Close();
        delete t;
    }
    mTracks.RemoveAll();
    if (mMovie) {
        DisposeMovie(mMovie);
        mMovie = nullptr;
    }
    if (mFile) {
        CloseMovieFile(mFile);
        mFile = 0;
    }
}

CQuickTimeTrackReader* CQuickTimeMovieReader::GetTrack(int index) const {
    return static_cast<CQuickTimeTrackReader*>(mTracks.GetAt(index));
}

double CQuickTimeMovieReader::GetDuration() {
    double d = 0;
    for (int i = 0; i < GetTrackCount(); ++i)
        d = std::max(d, GetTrack(i)->GetDurationSeconds());
    return d;
}

// The slowest started reader sets the time: readers at 2.0 s and 1.5 s give 1.5. A reader that has
// ended still counts here, unlike in GetReferenceTime().
double CQuickTimeMovieReader::GetTime() {
    bool any = false;
    double t = 0;
    for (int i = 0; i < GetTrackCount(); ++i) {
        CQuickTimeTrackReader* r = GetTrack(i);
        if (!r->IsOpen() || !r->HasStarted())
            continue;
        const double rt = r->GetTime();
        t = any ? std::min(t, rt) : rt;
        any = true;
    }
    return any ? t : 0;
}

bool CQuickTimeMovieReader::GetReferenceTime(const CQuickTimeTrackReader* except, double* seconds) {
    bool any = false;
    double t = 0;
    for (int i = 0; i < GetTrackCount(); ++i) {
        CQuickTimeTrackReader* r = GetTrack(i);
        // Ended tracks are left out so that a finished short track does not hold the reference
        // time back. When nothing qualifies, *seconds is set to 0 and the result is false.
        if (r == except || !r->IsOpen() || !r->HasStarted() || r->HasEnded())
            continue;
        const double rt = r->GetTime();
        t = any ? std::min(t, rt) : rt;
        any = true;
    }
    *seconds = t;
    return any;
}

double CQuickTimeMovieReader::GetEndTime() {
    double e = 0;
    for (int i = 0; i < GetTrackCount(); ++i)
        e = std::max(e, GetTrack(i)->GetEndSeconds());
    return e;
}

void CQuickTimeMovieReader::SetTime(double seconds) {
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->SetTime(seconds);
}

void CQuickTimeMovieReader::SetStop(double seconds) {
    for (int i = 0; i < GetTrackCount(); ++i)
        GetTrack(i)->SetStop(seconds);
}
