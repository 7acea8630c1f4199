/*
 * Runs a thread that keeps moving a folder's last write time forward for as long as the object
 * lives. The constructor starts it, and the destructor signals the stop event and waits for the
 * thread to end.
 */
#include "mfcutils/persist/tests/StBusyFolder.h"

// Run uses mFolder and mStop at once, so the class must declare both before mThread.
StBusyFolder::StBusyFolder(const std::string& folder)
    : mFolder(folder), mStop(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      mThread(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}

StBusyFolder::~StBusyFolder() {
    SetEvent(mStop);
    if (mThread) {
        // The thread still uses this object and mStop, so both must outlast it.
        WaitForSingleObject(mThread, INFINITE);
        CloseHandle(mThread);
    }
    CloseHandle(mStop);
}

DWORD WINAPI StBusyFolder::Run(void* param) {
    StBusyFolder* self = static_cast<StBusyFolder*>(param);
    // Opening a folder handle needs FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE folder = CreateFileA(self->mFolder.c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return 1;
    SYSTEMTIME start = {2020, 1, 0, 1, 0, 0, 0, 0};
    FILETIME time;
    SystemTimeToFileTime(&start, &time);
    ULARGE_INTEGER at;
    at.LowPart = time.dwLowDateTime;
    at.HighPart = time.dwHighDateTime;
    // Two seconds a step: the finest step file listings of the shell keep.
    const ULONGLONG kStep = 20000000;
    // The wait is both the 2 ms pause between steps and the stop check.
    while (WaitForSingleObject(self->mStop, 2) == WAIT_TIMEOUT) {
        at.QuadPart += kStep;
        time.dwLowDateTime = at.LowPart;
        time.dwHighDateTime = at.HighPart;
        SetFileTime(folder, nullptr, nullptr, &time);
    }
    CloseHandle(folder);
    return 0;
}
