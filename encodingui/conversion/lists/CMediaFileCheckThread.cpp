#include "encodingui/conversion/lists/CMediaFileCheckThread.h"

#include "encodingui/conversion/lists/UApplyMediaFile.h"
#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/persist/CPath.h"
#include "windowsutils/UFileUtils.h"

#include <objbase.h>

namespace {

// How often a waiting worker looks at Cancel.
const DWORD kCancelLook = 50;

// One file's check, shared by the worker and the thread running it: whichever
// lets go last deletes it, so a check given up frees itself when it ends.
struct SFileCheck {
    SFileCheck(CMediaFileCheckThread::TCheck run, const CMediaFile2& source)
        : check(run), file(source), holders(2) {}
    CMediaFileCheckThread::TCheck check;
    CMediaFile2 file;
    volatile LONG holders;
};

void LetGo(SFileCheck* job) {
    if (InterlockedDecrement(&job->holders) == 0)
        delete job;
}

DWORD WINAPI RunFileCheck(LPVOID param) {
    SFileCheck* job = static_cast<SFileCheck*>(param);
    HRESULT com = ::CoInitialize(nullptr);
    job->check(&job->file);
    if (SUCCEEDED(com))
        ::CoUninitialize();
    LetGo(job);
    return 0;
}

} // namespace

CMediaFileCheckThread::CMediaFileCheckThread()
    : mCheck(&CMediaFileCheckThread::CheckFile), mCheckBound(kCheckBound) {}

CMediaFileCheckThread::~CMediaFileCheckThread() { CMediaFileCheckThread::DeleteLists(); }

void CMediaFileCheckThread::DeleteLists() {
    CPathCheckThread::DeleteLists();
    for (int i = 0; i < mResults.GetItemCount(); ++i)
        delete static_cast<CMediaFile2*>(mResults.GetAt(i));
    mResults.RemoveAll();
}

void CMediaFileCheckThread::ExecuteSelf(LPARAM) {
    StartProgress();
    SetStatusText("");
    CPointerList& paths = GetPathList();
    for (int i = 0; i < paths.GetItemCount() && !IsCanceled(); ++i) {
        SetIndex(i);
        CPath* path = static_cast<CPath*>(paths.GetAt(i));
        if (!path)
            continue;
        SetStatusText(CString(kCheckingPrefix) + UFileUtils::GetFileNameOnly(path->GetFilePath()));
        CMediaFile2* file = new CMediaFile2;
        if (file->GetFilePath().SetFilePath(path->GetFilePath()))
            RunBoundedCheck(file);
        else // too long to be kept: refused unread, and shown by its name
            file->GetFilePath().SetFilePath(UFileUtils::GetFileNameOnly(path->GetFilePath()));
        mResults.Add(file);
    }
}

bool CMediaFileCheckThread::RunBoundedCheck(CMediaFile2* file) {
    SFileCheck* job = new SFileCheck(mCheck, *file);
    HANDLE thread = ::CreateThread(nullptr, 0, RunFileCheck, job, 0, nullptr);
    if (!thread) {
        delete job;
        return false;
    }
    // The bound is kept by the clock: a loaded machine wakes the wait late.
    const ULONGLONG start = ::GetTickCount64();
    bool ended = false;
    while (!ended && !IsCanceled()) {
        const ULONGLONG spent = ::GetTickCount64() - start;
        if (spent >= mCheckBound)
            break;
        const DWORD left = static_cast<DWORD>(mCheckBound - spent);
        ended = ::WaitForSingleObject(thread, left < kCancelLook ? left : kCancelLook) == WAIT_OBJECT_0;
    }
    ::CloseHandle(thread);
    if (ended)
        *file = job->file;
    LetGo(job);
    return ended;
}

void CMediaFileCheckThread::CheckFile(CMediaFile2* file) {
    // A file no source should open is refused unread, with its reason.
    const CString refusal = CFileInputFilters2::GetRefusal(file->GetFilePath().GetFilePath());
    if (!refusal.IsEmpty()) {
        file->SetReadError(refusal);
        return;
    }
    CFileCheckAdministrator2 administrator;
    administrator.SetFilePath(file->GetFilePath().GetFilePath());
    if (administrator.Create())
        UApplyMediaFile::ApplyMediaFile(file, &administrator);
    administrator.Release();
}
