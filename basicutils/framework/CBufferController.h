#pragma once

#include "basicutils/framework/CHandle.h"

#include <atomic>

// One block of a two-buffer hand-off; not available while it holds a block
// that its consumer has not finished.
class CDataBuffer {
public:
    CDataBuffer();
    CDataBuffer(const CDataBuffer& other);
    CDataBuffer& operator=(const CDataBuffer& other);
    virtual ~CDataBuffer();

    // False, changing nothing, while the buffer is not available.
    virtual bool SetData(const void* bytes, DWORD len);
    virtual BYTE* GetBuffer() { return mData.GetBuffer(); }
    virtual DWORD GetBufferSize() { return mData.GetSize(); }
    // The block stays until it is overwritten.
    virtual void ReleaseData() { mAvailable = true; }

    bool IsAvailable() const { return mAvailable; }

private:
    CHandle mData;
    std::atomic<bool> mAvailable;
};

// The bookkeeping of a two-buffer hand-off between a producer and a consumer.
// The producer calls WriteData; the consumer's side calls ReachEnd from its
// own thread or callback when a block is done. The availability flags and the
// current buffer are atomic: they are the hand-off, and the producer polls
// them every 20 ms. The base takes no lock, so that a subclass whose consumer
// runs on a thread of its own can put its own lock around the bookkeeping
// without a second lock to order it against.
class CBufferController {
public:
    enum : DWORD {
        kWaitStep = 20 // ms between two looks at a buffer the producer waits for
    };

    CBufferController();
    virtual ~CBufferController();

    // A subclass makes its two buffers and returns true.
    virtual bool Create() { return false; }
    virtual void Release();
    virtual bool Open();
    virtual void Close();
    virtual bool IsOpen() { return false; }
    virtual bool OpenSelf() { return true; }
    virtual void CloseSelf() {}
    // Waits without limit while the consumer holds the buffer it needs.
    virtual bool WriteData(const void* bytes, DWORD len);
    // Hands a block to the consumer; a subclass calls the base once that worked.
    virtual bool ReallyWriteData(CDataBuffer* buffer);
    virtual void ReachEnd();
    virtual void EndWrite(CDataBuffer* buffer);

    CDataBuffer* GetOtherBuffer(CDataBuffer* buffer) const {
        return buffer == mFirstBuffer ? mSecondBuffer : mFirstBuffer;
    }
    CDataBuffer* GetFirstBuffer() const { return mFirstBuffer; }
    CDataBuffer* GetSecondBuffer() const { return mSecondBuffer; }
    CDataBuffer* GetCurrentBuffer() const { return mCurrentBuffer; }
    bool IsBothInFlight() const { return mBothInFlight; }

protected:
    // For Create: the controller owns the buffers.
    void SetBuffers(CDataBuffer* first, CDataBuffer* second);
    void SetBothInFlight(bool both) { mBothInFlight = both; }

private:
    // Nothing copies a controller; a copy would share its buffers.
    CBufferController(const CBufferController&) = delete;
    CBufferController& operator=(const CBufferController&) = delete;

    CDataBuffer* mFirstBuffer;
    CDataBuffer* mSecondBuffer;
    std::atomic<CDataBuffer*> mCurrentBuffer;
    std::atomic<bool> mBothInFlight;
};
