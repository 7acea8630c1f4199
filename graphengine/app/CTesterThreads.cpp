/*
 * Runs a compressor tester as a worker: PrepareSelf chooses the codecs, and ExecuteSelf then tests
 * them. The thread object owns the tester it is given and reads the name and progress from it.
 */
#include "graphengine/app/CTesterThreads.h"

#include "mfcutils/app/StDirectShow.h"

CCompressorTesterThread::CCompressorTesterThread(CCompressorTestAdministrator2* tester) : mTester(tester) {}

CCompressorTesterThread::~CCompressorTesterThread() { delete mTester; }

const char* CCompressorTesterThread::GetText() {
    // On the user-interface thread, while the worker may change the name.
    mText = mTester->GetCurrentName();
    // The returned pointer refers to the member's buffer, so it holds only until the next call
    // replaces mText.
    return mText;
}

double CCompressorTesterThread::GetProgress() { return mTester->GetProgress(); }

bool CCompressorTesterThread::PrepareSelf(LPARAM) { return mTester->PrepareCodecs(); }

void CCompressorTesterThread::ExecuteSelf(LPARAM) {
    ::Sleep(kStartPause);
    StDirectShow directShow;
    mTester->TestCodecs();
}

CAudioTesterThread::CAudioTesterThread()
    : CCompressorTesterThread(new CAudioCompressorTestAdministrator2(true)) {}

CVideoTesterThread::CVideoTesterThread()
    : CCompressorTesterThread(new CVideoCompressorTestAdministrator2(true)) {}
