/*
 * Turns chosen or dropped picture files into slides that carry a path and a size. The verifier
 * queues the paths and starts the worker, which loads each picture and collects a slide for each
 * success. When the thread-finished message arrives, FinishAdd moves the slides into the
 * verifier's own list, broadcasts unless the check was cancelled, and deletes whatever was not
 * taken. Listeners therefore have to take their slides during the broadcast. The mChecking flag
 * keeps a second check from starting meanwhile.
 */
#include "encodingui/conversion/lists/CImageFileVerifier.h"

#include "encodingui/conversion/lists/CMediaFileVerifier.h"
#include "mediadata/CSlideInfo2.h"
#include "mfcutils/panels/StCursors.h"
#include "mfcutils/persist/CDropFileList.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/UFilePrompterTypes.h"
#include "windowsutils/CRegistry.h"
#include "windowsutils/UFileUtils.h"

#include <objbase.h>

#include <cstdlib>

CImageFileCheckThread::~CImageFileCheckThread() { CImageFileCheckThread::DeleteLists(); }

// Deletes the slides still held here. FinishAdd empties the image list before calling this, so
// slides already moved are not deleted twice.
void CImageFileCheckThread::DeleteLists() {
    CPathCheckThread::DeleteLists();
    for (int i = 0; i < mImages.GetItemCount(); ++i)
        delete static_cast<CSlideInfo2*>(mImages.GetAt(i));
    mImages.RemoveAll();
}

void CImageFileCheckThread::ExecuteSelf(LPARAM) {
    StartProgress();
    // The system's picture decoder is reached through COM here.
    HRESULT com = ::CoInitialize(nullptr);
    SetStatusText("");
    CPointerList& paths = GetPathList();
    for (int i = 0; i < paths.GetItemCount() && !IsCanceled(); ++i) {
        SetIndex(i);
        CPath* path = static_cast<CPath*>(paths.GetAt(i));
        if (!path)
            continue;
        SetStatusText(CString(kCheckingPrefix) + UFileUtils::GetFileNameOnly(path->GetFilePath()));
        if (!mLoader.Load(path->GetFilePath()))
            continue;
        CSlideInfo2* slide = new CSlideInfo2;
        slide->GetImageFile().SetFilePath(path->GetFilePath());
        slide->GetImageInfo().SetWidth(static_cast<unsigned short>(mLoader.GetWidth()));
        // A bitmap's height can be negative when its rows run from the top down: -480 is stored as
        // 480.
        slide->GetImageInfo().SetHeight(static_cast<unsigned short>(std::abs(mLoader.GetHeight())));
        mLoader.Detach();
        mImages.Add(slide);
    }
    // Only a successful CoInitialize is balanced. S_FALSE, meaning COM was already initialized on
    // this thread, counts as success and needs the call too.
    if (SUCCEEDED(com))
        ::CoUninitialize();
}

CImageFileVerifier::CImageFileVerifier() : mChecking(false) {
    mWorker.AddListener(this);
    mProgress.AddListener(this);
}

CImageFileVerifier::~CImageFileVerifier() {
    // A running check is cancelled and waited for before the listeners and the slides go.
    if (mChecking)
        mWorker.CancelAndWait(mChecking);
    mWorker.RemoveListener(this);
    mProgress.RemoveListener(this);
    Reset();
}

void CImageFileVerifier::Add() {
    if (mChecking || mWorker.IsChoosing())
        return;
    CRegistry fileType(CMediaFileVerifier::kOpenSection, CMediaFileVerifier::kFileTypeValue, nullptr);
    CFilePrompter prompter(&fileType);
    UFilePrompterTypes::FillOpenPrompter(&prompter, UFilePrompterTypes::kFamilyImage,
                                         UFilePrompterTypes::kFamilyImage);
    if (mWorker.QueueChosenFiles(prompter, true))
        StartCheck();
}

void CImageFileVerifier::AddFiles(HDROP drop) {
    if (mChecking || mWorker.IsChoosing() || !drop)
        return;
    {
        // The inner block ends the wait cursor and the drop list before the check starts.
        StWaitCursor wait;
        CDropFileList dropped(drop);
        CMediaFileVerifier::UnwindDrop(dropped, mWorker.GetPathList());
    }
    StartCheck();
}

void CImageFileVerifier::StartCheck() {
    mWorker.StartCheck(mChecking, mProgress, CMediaFileVerifier::kProgressCaption);
}

void CImageFileVerifier::FinishAdd() {
    mProgress.End();
    mProgress.SetAction(nullptr);
    CPointerList& images = mWorker.GetImageList();
    // Taking from the end and inserting at position 0 keeps the order: A, B, C arrives as C, then
    // B C, then A B C.
    for (int i = images.GetItemCount() - 1; i >= 0; --i) {
        mImageList.Add(images.GetAt(i), 0);
        images.RemoveAt(i);
    }
    if (!mWorker.IsCanceled())
        Broadcast(kImageFilesVerified, this, nullptr);
    mWorker.DeleteLists();
    Reset();
    // Cleared last, so a listener that calls Add or AddFiles during the broadcast gets no new
    // check while the lists are being emptied.
    mChecking = false;
}

void CImageFileVerifier::Reset() {
    for (int i = 0; i < mImageList.GetItemCount(); ++i)
        delete static_cast<CSlideInfo2*>(mImageList.GetAt(i));
    mImageList.RemoveAll();
}

bool CImageFileVerifier::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CProgressDialog::kProgressCancel) {
        mWorker.Cancel();
        return true;
    }
    // The message carries a bare void pointer, so it is compared with the address of the worker's
    // CWorkerThread base, not of the derived object.
    if (message == CWorkerThread::kThreadFinished && p == static_cast<CWorkerThread*>(&mWorker)) {
        FinishAdd();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
