#pragma once

#include "basicutils/framework/CPointerList.h"
#include "mfcutils/app/CWorkerThread.h"
#include "mfcutils/dialogs/CProgressDialog.h"
#include "windowsutils/CBitmapLoader.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <afx.h>
#include <shellapi.h>

#include <atomic>

// Loads each queued picture once on a thread of its own; a picture that
// loads becomes a slide of its size, one that does not is dropped.
class CImageFileCheckThread : public CWorkerThread {
public:
    CImageFileCheckThread();
    CImageFileCheckThread(const CImageFileCheckThread&) = delete;
    CImageFileCheckThread& operator=(const CImageFileCheckThread&) = delete;
    ~CImageFileCheckThread() override;

    // Owned CPath*; filled while the thread is idle.
    CPointerList& GetPathList() { return mPaths; }
    // Owned CSlideInfo2*, in path order.
    CPointerList& GetImageList() { return mImages; }
    void DeleteLists();

    const char* GetText() override;
    double GetProgress() override;

protected:
    void ExecuteSelf(LPARAM param) override;

private:
    void SetStatusText(const CString& text);

    CBitmapLoader mLoader;
    CPointerList mPaths;
    CPointerList mImages;
    CString mStatusText;
    CSlvCriticalSection mStatusLock;
    CString mShownText;
    std::atomic<int> mIndex;
};

// Checks pictures before they join a slide show, as the media file verifier
// checks media files: chosen or dropped, loaded on the worker thread under
// the progress dialog, handed over with one broadcast.
class CImageFileVerifier : public CListener, public CBroadcaster {
public:
    // Broadcast (p the verifier) when a check has finished without Cancel.
    enum : LONG { kImageFilesVerified = 5548342 };

    CImageFileVerifier();
    CImageFileVerifier(const CImageFileVerifier&) = delete;
    CImageFileVerifier& operator=(const CImageFileVerifier&) = delete;
    ~CImageFileVerifier() override;

    // Both do nothing while a check is running.
    void Add();
    void AddFiles(HDROP drop);

    // Owned CSlideInfo2*: the taker removes what it takes.
    CPointerList& GetImageList() { return mImageList; }
    CProgressDialog& GetProgressDialog() { return mProgress; }
    CImageFileCheckThread& GetWorker() { return mWorker; }
    bool IsChecking() const { return mChecking; }

    void FinishAdd();
    void Reset();

    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    void StartCheck();

    CPointerList mImageList;
    bool mChecking;
    CProgressDialog mProgress;
    CImageFileCheckThread mWorker;
};
