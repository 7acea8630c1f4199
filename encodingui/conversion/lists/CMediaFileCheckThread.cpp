#include "encodingui/conversion/lists/CMediaFileCheckThread.h"

#include "encodingui/conversion/lists/UApplyMediaFile.h"
#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/persist/CPath.h"
#include "windowsutils/UFileUtils.h"

#include <objbase.h>

CMediaFileCheckThread::CMediaFileCheckThread() : mAdministrator(new CFileCheckAdministrator2) {}

CMediaFileCheckThread::~CMediaFileCheckThread() {
    CMediaFileCheckThread::DeleteLists();
    delete mAdministrator;
}

void CMediaFileCheckThread::DeleteLists() {
    CPathCheckThread::DeleteLists();
    for (int i = 0; i < mResults.GetItemCount(); ++i)
        delete static_cast<CMediaFile2*>(mResults.GetAt(i));
    mResults.RemoveAll();
}

void CMediaFileCheckThread::ExecuteSelf(LPARAM) {
    StartProgress();
    HRESULT com = ::CoInitialize(nullptr);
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
            CheckFile(file);
        else // too long to be kept: refused unread, and shown by its name
            file->GetFilePath().SetFilePath(UFileUtils::GetFileNameOnly(path->GetFilePath()));
        mResults.Add(file);
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
}

void CMediaFileCheckThread::CheckFile(CMediaFile2* file) {
    mAdministrator->SetFilePath(file->GetFilePath().GetFilePath());
    if (mAdministrator->Create())
        UApplyMediaFile::ApplyMediaFile(file, mAdministrator);
    mAdministrator->Release();
}
