#pragma once

#include "encodingui/conversion/lists/CPathCheckThread.h"

class CFileCheckAdministrator2;
class CMediaFile2;

// Opens each queued path once with the engine's file-check graph on a thread
// of its own and keeps one media file per path, filled with what the check
// found (or with no tracks when the graph could not be built).
class CMediaFileCheckThread : public CPathCheckThread {
public:
    CMediaFileCheckThread();
    ~CMediaFileCheckThread() override;

    // Owned CMediaFile2*, in path order; read once the thread has finished.
    CPointerList& GetResultList() { return mResults; }
    void DeleteLists() override;

protected:
    void ExecuteSelf(LPARAM param) override;

private:
    void CheckFile(CMediaFile2* file);

    // Owned; made with the thread, on the user-interface thread.
    CFileCheckAdministrator2* mAdministrator;
    CPointerList mResults;
};
