/*
 * Takes files from the open dialog or a drop, has a worker thread check them and sorts the results
 * into accepted and failed. Add and AddFiles fill the worker's path list and call StartCheck; the
 * worker's end comes back as a message that runs FinishAdd. That broadcasts to the taker unless
 * the check was cancelled, then deletes whatever was not taken. mChecking stays set along this
 * whole path and keeps a second check out.
 */
#include "encodingui/conversion/lists/CMediaFileVerifier.h"

#include "encodingui/conversion/lists/CFailedFilesDialog.h"
#include "encodingui/conversion/lists/UFailureExplanation.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/panels/StCursors.h"
#include "mfcutils/persist/CDropFileList.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/UFilePrompterTypes.h"
#include "windowsutils/CRegistry.h"

#include <algorithm>
#include <vector>

CMediaFileVerifier::CMediaFileVerifier(bool addAudio, bool addVideo, bool requireAudio, bool multiple)
    : mAddAudio(addAudio), mAddVideo(addVideo), mRequireAudio(requireAudio), mMultiple(multiple),
      mChecking(false) {
    mWorker.AddListener(this);
    mProgress.AddListener(this);
}

CMediaFileVerifier::~CMediaFileVerifier() {
    // The flag drops in FinishAdd, which is reached through this listener, so the wait must come
    // before RemoveListener; the other way round it would not end.
    if (mChecking)
        mWorker.CancelAndWait(mChecking);
    mWorker.RemoveListener(this);
    mProgress.RemoveListener(this);
    Reset();
}

// Audio decides when both flags are set; with neither, the prompter is left as it is.
void CMediaFileVerifier::FillFilePrompter(CFilePrompter& prompter) {
    if (mAddAudio)
        UFilePrompterTypes::FillOpenPrompter(&prompter, UFilePrompterTypes::kMediaAll,
                                             UFilePrompterTypes::kFamilyMedia);
    else if (mAddVideo)
        UFilePrompterTypes::FillOpenPrompter(&prompter, UFilePrompterTypes::kMediaVideo,
                                             UFilePrompterTypes::kFamilyVideo);
}

void CMediaFileVerifier::Add() {
    if (mChecking || mWorker.IsChoosing())
        return;
    CRegistry fileType(kOpenSection, kFileTypeValue, nullptr);
    CFilePrompter prompter(&fileType);
    FillFilePrompter(prompter);
    if (mWorker.QueueChosenFiles(prompter, mMultiple))
        StartCheck();
}

void CMediaFileVerifier::AddFiles(HDROP drop) {
    if (mChecking || mWorker.IsChoosing() || !drop)
        return;
    {
        StWaitCursor wait;
        CDropFileList dropped(drop);
        UnwindDrop(dropped, mWorker.GetPathList());
    }
    StartCheck();
}

void CMediaFileVerifier::UnwindDrop(CDropFileList& dropped, CPointerList& list) {
    // The pointers are copied first because LetLoose changes the drop's own list, which would
    // upset a loop by index.
    std::vector<CPath*> paths;
    for (int i = 0; i < dropped.GetPathCount(); ++i)
        paths.push_back(dropped.GetPath(i));
    for (CPath* path : paths)
        if (Unwind(path, list))
            dropped.LetLoose(path);
}

// True means the list now owns the path and the caller must release it from its old owner. A
// folder returns false and stays with its owner, even after its files are taken. A folder with
// b.wav and A.wav adds A.wav, then b.wav, since the comparison ignores case.
bool CMediaFileVerifier::Unwind(CPath* path, CPointerList& list) {
    if (!path)
        return false;
    if (!path->IsDir()) {
        list.Add(path);
        return true;
    }
    // A folder's files come in name order, whatever order its listing gave.
    CDirectoryPath* folder = static_cast<CDirectoryPath*>(path);
    std::vector<CPath*> entries;
    for (int i = 0; i < folder->GetPathCount(); ++i)
        entries.push_back(folder->GetPath(i));
    std::stable_sort(entries.begin(), entries.end(), [](const CPath* a, const CPath* b) {
        return lstrcmpiA(a->GetFilePath(), b->GetFilePath()) < 0;
    });
    for (CPath* entry : entries)
        if (Unwind(entry, list))
            folder->LetLoose(entry);
    return false;
}

void CMediaFileVerifier::StartCheck() { mWorker.StartCheck(mChecking, mProgress, kProgressCaption); }

// When both kinds are wanted, a file with video is judged by the first test alone; the audio test
// is for files without video.
bool CMediaFileVerifier::Accepts(const CMediaFile2& file) const {
    if (mAddVideo && file.HasVideo())
        return !mRequireAudio || file.HasAudio();
    return mAddAudio && file.HasAudio();
}

void CMediaFileVerifier::PopulateMediaList() {
    CPointerList& results = mWorker.GetResultList();
    // Results are taken from the end and accepted ones put in at place 0, which keeps path order:
    // for A, B, C, first C goes in, then B before it, then A. Each pointer leaves the results
    // first, so it has one owner.
    for (int i = results.GetItemCount() - 1; i >= 0; --i) {
        CMediaFile2* file = static_cast<CMediaFile2*>(results.GetAt(i));
        results.RemoveAt(i);
        if (!file)
            continue;
        if (Accepts(*file))
            mMediaList.Add(file, 0);
        else
            mFailList.Add(file);
    }
}

void CMediaFileVerifier::FinishAdd() {
    mProgress.End();
    mProgress.SetAction(nullptr);
    PopulateMediaList();
    // Still checking while the taker explains the failures: a new check
    // started from under its dialog would have its paths deleted below.
    if (!mWorker.IsCanceled())
        Broadcast(kMediaFilesVerified, this, nullptr);
    // After a cancel nobody has taken anything, and the two calls here delete the paths and all
    // sorted files.
    mWorker.DeleteLists();
    Reset();
    mChecking = false;
}

void CMediaFileVerifier::PromptFailedFiles() {
    if (mFailList.GetItemCount() == 0)
        return;
    // With a single choice there is at most one file to explain, so a message box does instead of
    // the dialog.
    if (mMultiple) {
        CFailedFilesDialog dialog(mAddAudio, mAddVideo, mRequireAudio, nullptr);
        dialog.SetFailList(&mFailList);
        dialog.DoModal();
        return;
    }
    CMediaFile2* first = static_cast<CMediaFile2*>(mFailList.GetAt(0));
    AfxMessageBox(UFailureExplanation::GetFailureExplanation(first, mAddAudio, mAddVideo, mRequireAudio),
                  MB_OK);
}

void CMediaFileVerifier::Reset() {
    // Only files the taker left behind are still here; AddFiles removes the ones it hands to the
    // list.
    for (int i = 0; i < mMediaList.GetItemCount(); ++i)
        delete static_cast<CMediaFile2*>(mMediaList.GetAt(i));
    mMediaList.RemoveAll();
    mFailList.Clean();
}

bool CMediaFileVerifier::ListenToMessage(LONG message, void* p, void* q) {
    // Cancel only asks the worker to stop. The finish message still follows, and FinishAdd does
    // the cleaning up.
    if (message == CProgressDialog::kProgressCancel) {
        mWorker.Cancel();
        return true;
    }
    if (message == CWorkerThread::kThreadFinished && p == static_cast<CWorkerThread*>(&mWorker)) {
        FinishAdd();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
