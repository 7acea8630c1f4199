#pragma once

#include "graphengine/app/CCompressorTestAdministrators2.h"
#include "mfcutils/app/CWorkerThread.h"

// Runs a compressor tester in new-codec mode on a worker thread: the codecs
// are chosen (and the user asked) before the thread exists, the graph runs
// on the thread after a pause of two seconds. Progress is the codec under
// test and the fraction of the list done.
class CCompressorTesterThread : public CWorkerThread {
public:
    enum : DWORD { kStartPause = 2000 };

    explicit CCompressorTesterThread(CCompressorTestAdministrator2* tester);
    ~CCompressorTesterThread() override;

    const char* GetText() override;
    double GetProgress() override;
    CCompressorTestAdministrator2& GetTester() { return *mTester; }

protected:
    bool PrepareSelf(LPARAM param) override;
    void ExecuteSelf(LPARAM param) override;

private:
    CCompressorTestAdministrator2* mTester;
    CString mText;
};

class CAudioTesterThread : public CCompressorTesterThread {
public:
    CAudioTesterThread();
    CAudioCompressorTestAdministrator2& GetAudioTester() {
        return static_cast<CAudioCompressorTestAdministrator2&>(GetTester());
    }
};

class CVideoTesterThread : public CCompressorTesterThread {
public:
    CVideoTesterThread();
    CVideoCompressorTestAdministrator2& GetVideoTester() {
        return static_cast<CVideoCompressorTestAdministrator2&>(GetTester());
    }
};
