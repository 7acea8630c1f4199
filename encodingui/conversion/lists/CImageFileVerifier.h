#pragma once

#include "encodingui/conversion/lists/CPathCheckThread.h"
#include "mfcutils/dialogs/CProgressDialog.h"
#include "windowsutils/CBitmapLoader.h"

#include <shellapi.h>

// Loads each queued picture once on a thread of its own; a picture that
// loads becomes a slide of its size, one that does not is dropped.
class CImageFileCheckThread : public CPathCheckThread {
public:
    CImageFileCheckThread() {}
    ~CImageFileCheckThread() override;

    // Owned CSlideInfo2*, in path order.
    CPointerList& GetImageList() { return mImages; }
    void DeleteLists() override;

protected:
    void ExecuteSelf(LPARAM param) override;

private:
    CBitmapLoader mLoader;
    CPointerList mImages;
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

    // Both do nothing while a check is running or the open dialog of Add is up.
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
