// Helpers of the framework tests: a message loop for a while, and a listener
// that records what it heard.
#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "platform/mfc/tests/MessagePump.h"

#include <afxwin.h>

#include <vector>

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
