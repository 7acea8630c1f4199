// Helpers of the framework tests: a message loop that runs until a condition
// holds, and a listener that records what it heard.
#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxwin.h>

#include <vector>

// Dispatches this thread's messages until the condition holds or the time is up.
template <class Condition> bool PumpUntil(Condition done, DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

struct SHeard {
    LONG message;
    void* p;
    void* q;
    DWORD thread;
};

// Records every direct message (not the broadcaster's end) with the thread it came on.
class CRecordingListener : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message != kMessageBroadcasterDied)
            heard.push_back({message, p, q, GetCurrentThreadId()});
        return CListener::ListenToMessage(message, p, q);
    }
    std::vector<LONG> Messages() const {
        std::vector<LONG> out;
        for (const SHeard& h : heard)
            out.push_back(h.message);
        return out;
    }
    std::vector<SHeard> heard;
};
