/*
 * Holds the queue of paths for a check and the progress the dialog shows. Paths are queued while
 * the thread is idle; StartCheck then starts the thread and ties it to the dialog. During the
 * check the worker sets the text under a lock and the index as an atomic, so the dialog can read
 * both from its own thread.
 */
#include "encodingui/conversion/lists/CPathCheckThread.h"

#include "mfcutils/dialogs/CProgressDialog.h"
#include "mfcutils/panels/StCursors.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/CPath.h"

CPathCheckThread::CPathCheckThread() : mChoosing(false), mIndex(0) {
    // The verifiers hold their thread as a member and run it once per check.
    SetAutoDelete(false);
}

// A virtual call here would no longer reach a subclass, so subclasses must delete their own
// results.
CPathCheckThread::~CPathCheckThread() { CPathCheckThread::DeleteLists(); }

void CPathCheckThread::DeleteLists() {
    for (int i = 0; i < mPaths.GetItemCount(); ++i)
        delete static_cast<CPath*>(mPaths.GetAt(i));
    mPaths.RemoveAll();
    mIndex = 0;
}

bool CPathCheckThread::QueueChosenFiles(CFilePrompter& prompter, bool multiple) {
    if (mChoosing)
        return false;
    // The dialog runs the thread's messages: a drop it delivers must not
    // queue its own paths or start a check on the list being filled here.
    mChoosing = true;
    bool chosen = prompter.PromptOpen(multiple);
    if (chosen) {
        StWaitCursor wait;
        CString extension;
        for (int i = 0; i < prompter.GetSelectedCount(); ++i)
            mPaths.Add(new CFilePath(prompter.GetFile(i, extension)));
    }
    mChoosing = false;
    return chosen;
}

void CPathCheckThread::StartCheck(bool& checking, CProgressDialog& progress, const char* caption) {
    if (mPaths.GetItemCount() == 0)
        return;
    // Set before Execute so the flag is already up when the thread begins to run.
    checking = true;
    if (!Execute(0)) {
        checking = false;
        DeleteLists();
        return;
    }
    progress.SetAction(this);
    progress.Start(caption);
}

void CPathCheckThread::CancelAndWait(const bool& checking) {
    Cancel();
    // The flag is lowered by a message handled inside this loop, so sleeping without dispatching
    // would never end. The short sleep keeps an empty queue from using a whole core.
    while (checking) {
        MSG message;
        if (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        } else {
            ::Sleep(1);
        }
    }
}

void CPathCheckThread::SetStatusText(const CString& text) {
    CSlvSingleLock lock(mStatusLock, true);
    mStatusText = text;
}

const char* CPathCheckThread::GetText() {
    {
        CSlvSingleLock lock(mStatusLock, true);
        mShownText = static_cast<const char*>(mStatusText);
    }
    return mShownText;
}

double CPathCheckThread::GetProgress() {
    int count = mPaths.GetItemCount();
    // The index counts from 0, so the second of four paths gives 0.25; an empty queue gives 0
    // instead of dividing by zero.
    return count == 0 ? 0.0 : static_cast<double>(mIndex.load()) / count;
}
