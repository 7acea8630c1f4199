/*
 * Passes samples from the pushing thread to a writer through a ring of slots guarded by one mutex.
 * Push fills the slot behind the last one, Run writes the oldest, and one condition variable wakes
 * both sides as well as Drain and Stop. Without a thread, Push calls the writer itself.
 */
#include "devicefilters/CEncoderQueue.h"

CEncoderQueue::CEncoderQueue(CWriter* writer)
    : mWriter(writer), mThread(nullptr), mFirst(0), mCount(0), mStopping(false), mFailed(false) {}

CEncoderQueue::~CEncoderQueue() { Stop(); }

bool CEncoderQueue::SerialRoadAsked() {
    char value[8] = "";
    return GetEnvironmentVariableA("QV_SERIAL_ROAD", value, sizeof value) > 0 && value[0] == '1';
}

bool CEncoderQueue::Start() {
    Stop();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFirst = mCount = 0;
        mStopping = false;
        mFailed = false;
    }
    // Succeeds with no thread running; the null handle is what sends Push down the direct path.
    if (SerialRoadAsked())
        return true;
    mThread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    return mThread != nullptr;
}

void CEncoderQueue::Stop() {
    if (!mThread)
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    // The mutex is free by now, since Run needs it to see the stop flag. A write already under way
    // is finished first.
    WaitForSingleObject(mThread, INFINITE);
    CloseHandle(mThread);
    mThread = nullptr;
    std::lock_guard<std::mutex> lock(mMutex);
    mFirst = mCount = 0;
}

bool CEncoderQueue::Push(const BYTE* data, DWORD size, double start, double duration) {
    if (!mThread) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFailed)
            return false;
        mFailed = !mWriter->WriteQueued(data, size, start, duration);
        return !mFailed;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return mCount < kDepth || mStopping || mFailed; });
    if (mStopping || mFailed)
        return !mFailed;
    // The index wraps around: with the oldest slot at 3 and two queued, the new sample goes to (3
    // + 2) % 4 = 1.
    SSlot& slot = mSlots[(mFirst + mCount) % kDepth];
    slot.data.assign(data, data + size);
    slot.start = start;
    slot.duration = duration;
    ++mCount;
    mChanged.notify_all();
    return true;
}

bool CEncoderQueue::Drain() {
    std::unique_lock<std::mutex> lock(mMutex);
    // A failed write sets the count to zero, so it ends this wait too.
    mChanged.wait(lock, [this] { return mCount == 0 || mStopping; });
    return !mFailed;
}

DWORD WINAPI CEncoderQueue::ThreadProc(LPVOID self) {
    static_cast<CEncoderQueue*>(self)->Run();
    return 0;
}

void CEncoderQueue::Run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mCount > 0 || mStopping; });
        if (mStopping)
            return;
        // The slot stays counted while it is written, so Push never reuses it
        // and Drain waits for it.
        SSlot& slot = mSlots[mFirst];
        // Unlocked during the slow write so that Push can fill the other slots meanwhile.
        lock.unlock();
        const bool written =
            mWriter->WriteQueued(slot.data.data(), DWORD(slot.data.size()), slot.start, slot.duration);
        lock.lock();
        if (written) {
            mFirst = (mFirst + 1) % kDepth;
            --mCount;
        } else {
            mFailed = true;
            mFirst = mCount = 0;
        }
        mChanged.notify_all();
    }
}
