/*
 * Checks queued media files on a worker thread and keeps one result per path, in path order. The
 * paths are filled in before the run; while it goes on, other threads can ask for text and
 * progress, for which the text is locked and the index atomic.
 */
#include "encodingui/CMediaFileCheckThread.h"

#include "encodingui/UApplyMediaFile.h"
#include "graphengine/CFileCheckAdministrator2.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/persist/CPath.h"
#include "windowsutils/UFileUtils.h"

#include <objbase.h>

CMediaFileCheckThread::CMediaFileCheckThread() : mAdministrator(new CFileCheckAdministrator2), mIndex(0) {
    // The verifier holds the thread as a member and runs it once per check.
    SetAutoDelete(false);
}

CMediaFileCheckThread::~CMediaFileCheckThread() {
    DeleteLists();
    delete mAdministrator;
}

// Deletes paths and results alike, so it must not run while ExecuteSelf() walks the lists, which
// have no lock.
void CMediaFileCheckThread::DeleteLists() {
    for (int i = 0; i < mPaths.GetItemCount(); ++i)
        delete static_cast<CPath*>(mPaths.GetAt(i));
    mPaths.RemoveAll();
    for (int i = 0; i < mResults.GetItemCount(); ++i)
        delete static_cast<CMediaFile2*>(mResults.GetAt(i));
    mResults.RemoveAll();
    mIndex = 0;
}

void CMediaFileCheckThread::SetStatusText(const CString& text) {
    CSlvSingleLock lock(mStatusLock, true);
    mStatusText = text;
}

const char* CMediaFileCheckThread::GetText() {
    {
        CSlvSingleLock lock(mStatusLock, true);
        // Going through a plain pointer copies the characters instead of sharing the string's
        // buffer between threads. The returned pointer holds until the next call.
        mShownText = static_cast<const char*>(mStatusText);
    }
    return mShownText;
}

double CMediaFileCheckThread::GetProgress() {
    int count = mPaths.GetItemCount();
    // Counts finished files: during the second of four it is 0.25.
    return count == 0 ? 0.0 : static_cast<double>(mIndex.load()) / count;
}

void CMediaFileCheckThread::ExecuteSelf(LPARAM) {
    StartProgress();
    HRESULT com = ::CoInitialize(nullptr);
    SetStatusText("");
    for (int i = 0; i < mPaths.GetItemCount() && !IsCanceled(); ++i) {
        mIndex = i;
        CPath* path = static_cast<CPath*>(mPaths.GetAt(i));
        if (!path)
            continue;
        SetStatusText(CString(kCheckingPrefix) + UFileUtils::GetFileNameOnly(path->GetFilePath()));
        CMediaFile2* file = new CMediaFile2;
        file->GetFilePath().SetFilePath(path->GetFilePath());
        CheckFile(file);
        mResults.Add(file);
    }
    // Only a successful CoInitialize() may be balanced.
    if (SUCCEEDED(com))
        ::CoUninitialize();
}

// A file that cannot be opened still becomes a result, with just its path set. Release() follows
// either way, as one administrator serves all files.
void CMediaFileCheckThread::CheckFile(CMediaFile2* file) {
    mAdministrator->SetFilePath(file->GetFilePath().GetFilePath());
    if (mAdministrator->Create())
        UApplyMediaFile::ApplyMediaFile(file, mAdministrator);
    mAdministrator->Release();
}
