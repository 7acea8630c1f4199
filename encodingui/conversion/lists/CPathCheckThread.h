#pragma once

#include "basicutils/framework/CPointerList.h"
#include "mfcutils/app/CWorkerThread.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <afx.h>

#include <atomic>

class CFilePrompter;
class CProgressDialog;

// What the verifiers' worker threads share: the queued paths, the index of
// the one being checked (the progress) and the status text, which the worker
// writes while the progress dialog reads it on the user-interface thread.
class CPathCheckThread : public CWorkerThread {
public:
    static constexpr const char* kCheckingPrefix = "Checking ";

    CPathCheckThread();
    CPathCheckThread(const CPathCheckThread&) = delete;
    CPathCheckThread& operator=(const CPathCheckThread&) = delete;
    ~CPathCheckThread() override;

    // Owned CPath*; filled while the thread is idle.
    CPointerList& GetPathList() { return mPaths; }
    // Deletes the queued paths (subclasses their results too).
    virtual void DeleteLists();

    // Asks for the files with the open dialog and queues the chosen ones;
    // false when the dialog was closed without a choice.
    bool QueueChosenFiles(CFilePrompter& prompter, bool multiple);
    // While the open dialog is up or its files are being queued: the list
    // is then being filled, and nothing else may queue or start a check.
    bool IsChoosing() const { return mChoosing; }
    // Starts the check of the queued paths under the progress dialog, the
    // flag set while it runs; a check that cannot start forgets its paths.
    void StartCheck(bool& checking, CProgressDialog& progress, const char* caption);

    // Cancels the check and runs the user-interface thread's messages until
    // the flag drops: the worker's end reaches its verifier through them,
    // and until it has, the thread still uses this object.
    void CancelAndWait(const bool& checking);

    // The text is copied under the lock into a buffer only the reader's side touches.
    const char* GetText() override;
    double GetProgress() override;

protected:
    // On the worker thread.
    void SetStatusText(const CString& text);
    void SetIndex(int index) { mIndex = index; }

private:
    CPointerList mPaths;
    bool mChoosing;
    CString mStatusText;
    CSlvCriticalSection mStatusLock;
    CString mShownText;
    std::atomic<int> mIndex;
};
