#pragma once

#include "encodingui/conversion/lists/CPathCheckThread.h"

class CMediaFile2;

// Opens each queued path once with the engine's file-check graph and keeps
// one media file per path, filled with what the check found (or with no
// tracks when the graph could not be built). Each file is checked on a
// thread of its own: a check that does not end within the bound, or that
// is still running when the check is cancelled, is given up and left to end
// by itself, and its file counts as unreadable.
class CMediaFileCheckThread : public CPathCheckThread {
public:
    // A check fills the file from its path; it runs on a thread of its own
    // and may outlive this object.
    typedef void (*TCheck)(CMediaFile2* file);
    // Milliseconds one file's check may take.
    enum : DWORD { kCheckBound = 30000 };

    CMediaFileCheckThread();
    ~CMediaFileCheckThread() override;

    // Owned CMediaFile2*, in path order; read once the thread has finished.
    CPointerList& GetResultList() { return mResults; }
    void DeleteLists() override;
    // Set while the thread is idle.
    void SetCheckBound(DWORD milliseconds) { mCheckBound = milliseconds; }

    // The engine's file check.
    static void CheckFile(CMediaFile2* file);

protected:
    void ExecuteSelf(LPARAM param) override;
    // Set while the thread is idle.
    void SetCheck(TCheck check) { mCheck = check; }

private:
    // False when the check was given up.
    bool RunBoundedCheck(CMediaFile2* file);

    TCheck mCheck;
    DWORD mCheckBound;
    CPointerList mResults;
};
