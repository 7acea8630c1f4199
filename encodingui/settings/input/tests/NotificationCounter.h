// Counts the change notifications of one code that a model sends.
#pragma once

#include "basicutils/framework/CBroadcaster.h"

// Registers with one broadcaster for its whole lifetime and counts the notifications that carry
// the chosen code. The source is held by reference, so it must outlive the counter.
class CNotificationCounter : public CListener {
public:
    CNotificationCounter(CBroadcaster& source, LONG code) : mSource(source), mCode(code), mCount(0) {
        mSource.AddListener(this);
    }
    ~CNotificationCounter() override { mSource.RemoveListener(this); }
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        if (code == mCode)
            ++mCount;
        return false;
    }
    int Count() const { return mCount; }

private:
    CBroadcaster& mSource;
    LONG mCode;
    int mCount;
};
