#pragma once

#include "basicutils/framework/CPointerList.h"
#include "mfcutils/app/CWorkerThread.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <afx.h>

#include <atomic>

class CFileCheckAdministrator2;
class CMediaFile2;

// Opens each queued path once with the engine's file-check graph on a thread
// of its own and keeps one media file per path, filled with what the check
// found (or with no tracks when the graph could not be built).
class CMediaFileCheckThread : public CWorkerThread {
public:
    static constexpr const char* kCheckingPrefix = "Checking ";

    CMediaFileCheckThread();
    CMediaFileCheckThread(const CMediaFileCheckThread&) = delete;
    CMediaFileCheckThread& operator=(const CMediaFileCheckThread&) = delete;
    ~CMediaFileCheckThread() override;

    // Owned CPath*; filled while the thread is idle.
    CPointerList& GetPathList() { return mPaths; }
    // Owned CMediaFile2*, in path order; read once the thread has finished.
    CPointerList& GetResultList() { return mResults; }
    // Deletes what both lists still hold.
    void DeleteLists();

    // Read on the user-interface thread while the worker writes the status:
    // the text is copied under the lock into a buffer only this side touches.
    const char* GetText() override;
    double GetProgress() override;

protected:
    void ExecuteSelf(LPARAM param) override;
    // On the worker thread.
    void SetStatusText(const CString& text);

private:
    void CheckFile(CMediaFile2* file);

    // Owned; made with the thread, on the user-interface thread.
    CFileCheckAdministrator2* mAdministrator;
    CPointerList mPaths;
    CPointerList mResults;
    CString mStatusText;
    CSlvCriticalSection mStatusLock;
    CString mShownText;
    std::atomic<int> mIndex;
};
