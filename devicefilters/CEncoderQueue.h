#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <vector>

// Hands the samples of one input from its streaming thread to an encoding
// thread of its own, so that upstream makes the next picture while this one
// is encoded. Samples are copied in and written in the order they came.
// A failed write drops what is still queued and refuses every later push.
class CEncoderQueue {
public:
    // What the encoding thread writes each sample to.
    class CWriter {
    public:
        virtual ~CWriter() = default;
        virtual bool WriteQueued(const BYTE* data, DWORD size, double start, double duration) = 0;
    };

    // A few pictures: enough to carry the encoder over a key frame, which costs
    // it several plain ones while upstream goes on at its steady pace; each
    // slot holds one copy of a sample, so more would only hold memory.
    enum { kDepth = 4 };

    explicit CEncoderQueue(CWriter* writer);
    CEncoderQueue(const CEncoderQueue&) = delete;
    CEncoderQueue& operator=(const CEncoderQueue&) = delete;
    ~CEncoderQueue();

    // Starts the encoding thread with an empty queue and no failure; without
    // it (or with the serial road asked for) Push writes at once.
    bool Start();
    // Drops what is still queued and ends the thread.
    void Stop();
    // Queues a copy, waiting while the queue is full; false once a write failed.
    bool Push(const BYTE* data, DWORD size, double start, double duration);
    // Waits until everything pushed is written; false when a write failed.
    bool Drain();

    // QV_SERIAL_ROAD=1 in the environment writes on the streaming thread, as
    // a reference for the threaded road's output.
    static bool SerialRoadAsked();

private:
    struct SSlot {
        std::vector<BYTE> data;
        double start = 0, duration = 0;
    };

    static DWORD WINAPI ThreadProc(LPVOID self);
    void Run();

    CWriter* const mWriter;
    HANDLE mThread;
    std::mutex mMutex;
    std::condition_variable mChanged;
    SSlot mSlots[kDepth];
    int mFirst; // the oldest queued slot
    int mCount; // queued slots, the one being written among them
    bool mStopping;
    bool mFailed;
};
