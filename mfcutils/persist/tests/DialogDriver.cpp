#include "mfcutils/persist/tests/DialogDriver.h"

#include <dlgs.h>

DialogDriver::DialogDriver(const char *title, const char *fileName, int selectFilter)
    : mTitle(title), mCancel(fileName == nullptr), mFileName(fileName ? fileName : ""), mSelect(selectFilter),
      mSelectedFilter(-1), mAnswered(0) {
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
        if (dialog && IsWindowVisible(dialog)) {
            Sleep(200); // let the dialog finish its initialisation
            self->Answer(dialog);
            InterlockedExchange(&self->mAnswered, 1);
            return 0;
        }
        Sleep(50);
    }
    return 0;
}

void DialogDriver::Answer(HWND dialog) {
    HWND types = GetDlgItem(dialog, cmb1);
    if (types) {
        int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[512] = "";
            SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            mFilters.push_back(text);
        }
        mSelectedFilter = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
        if (mSelect >= 0) {
            SendMessageA(types, CB_SETCURSEL, mSelect, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        }
    }
    if (mCancel) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    if (!mFileName.empty() && !SetDlgItemTextA(dialog, cmb13, mFileName.c_str()))
        SetDlgItemTextA(dialog, edt1, mFileName.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}
