#include "mfcutils/persist/tests/DialogDriver.h"

#include <dlgs.h>

DialogDriver::DialogDriver(const char *title, const std::string &fileName)
    : mTitle(title), mFileName(fileName), mAnswered(0) {
    mThread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

DialogDriver::~DialogDriver() {
    WaitForSingleObject(mThread, INFINITE);
    CloseHandle(mThread);
}

bool DialogDriver::Answered() {
    WaitForSingleObject(mThread, INFINITE);
    return mAnswered != 0;
}

DWORD WINAPI DialogDriver::Run(void *param) {
    DialogDriver *self = static_cast<DialogDriver *>(param);
    for (int i = 0; i < 200; ++i) {
        HWND dialog = FindWindowA("#32770", self->mTitle.c_str());
        if (!dialog || !IsWindowVisible(dialog)) {
            Sleep(50);
            continue;
        }
        Sleep(200); // let the dialog finish its initialisation
        if (self->mFileName.empty()) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else {
            if (!SetDlgItemTextA(dialog, cmb13, self->mFileName.c_str()))
                SetDlgItemTextA(dialog, edt1, self->mFileName.c_str());
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
        }
        InterlockedExchange(&self->mAnswered, 1);
        return 0;
    }
    return 0;
}
