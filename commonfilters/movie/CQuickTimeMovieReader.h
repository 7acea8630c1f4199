#pragma once

#include "basicutils/framework/CPointerList.h"
#include "commonfilters/movie/CQuickTimeFileBase.h"
#include "commonfilters/movie/StQuickTime.h"
#include "platform/standins/MovieToolbox.h"
#include "windowsutils/CSlvCriticalSection.h"

class CQuickTimeTrackReader;

// Opens a movie file and keeps one track reader per video or sound track.
class CQuickTimeMovieReader : public CQuickTimeFileBase {
public:
    CQuickTimeMovieReader();
    ~CQuickTimeMovieReader() override;

    virtual bool Open();
    virtual void Close();
    virtual double GetDuration();
    virtual double GetTime();
    virtual double GetEndTime();
    virtual void SetTime(double seconds);
    virtual void SetStop(double seconds);

    int GetTrackCount() const { return mTracks.GetItemCount(); }
    CQuickTimeTrackReader* GetTrack(int index) const;
    CSlvCriticalSection& GetLock() { return mLock; }
    // The slowest started track other than the given one that has not ended;
    // false when there is none.
    bool GetReferenceTime(const CQuickTimeTrackReader* except, double* seconds);

private:
    StQuickTime mQuickTime;
    CSlvCriticalSection mLock;
    short mFile;
    Movie mMovie;
    CPointerList mTracks;
};
