/*
 * Passes blocks from a producer to a consumer through two buffers, so one can be filled while the
 * other is being consumed. WriteData fills a free buffer and ReallyWriteData makes it current;
 * ReachEnd picks the finished buffer and EndWrite frees it. With one block in flight, EndWrite
 * also starts the block that was waiting.
 */
#include "basicutils/framework/CBufferController.h"

#include <cstring>

CDataBuffer::CDataBuffer() : mAvailable(true) {}

CDataBuffer::CDataBuffer(const CDataBuffer& other)
    : mData(other.mData), mAvailable(other.mAvailable.load()) {}

CDataBuffer& CDataBuffer::operator=(const CDataBuffer& other) {
    if (this == &other)
        return *this;
    mData = other.mData;
    mAvailable = other.mAvailable.load();
    return *this;
}

CDataBuffer::~CDataBuffer() {}

bool CDataBuffer::SetData(const void* bytes, DWORD len) {
    if (!mAvailable)
        return false;
    mData.Allocate(len, false);
    if (len != 0 && bytes)
        std::memcpy(mData.GetBuffer(), bytes, len);
    // Set after the copy, so a thread that sees the buffer as taken also finds the whole block in
    // it.
    mAvailable = false;
    return true;
}

CBufferController::CBufferController()
    : mFirstBuffer(nullptr), mSecondBuffer(nullptr), mCurrentBuffer(nullptr), mBothInFlight(false) {}

// During destruction IsOpen is the base version, which returns false, so CloseSelf is not reached
// from here; a subclass has to close in its own destructor.
CBufferController::~CBufferController() { CBufferController::Release(); }

void CBufferController::SetBuffers(CDataBuffer* first, CDataBuffer* second) {
    mFirstBuffer = first;
    mSecondBuffer = second;
}

void CBufferController::Release() {
    // Closes before the deletes, while CloseSelf can still use the buffers.
    Close();
    delete mFirstBuffer;
    delete mSecondBuffer;
    mFirstBuffer = nullptr;
    mSecondBuffer = nullptr;
    mCurrentBuffer = nullptr;
}

bool CBufferController::Open() { return IsOpen() ? true : OpenSelf(); }

void CBufferController::Close() {
    if (IsOpen())
        CloseSelf();
}

bool CBufferController::WriteData(const void* bytes, DWORD len) {
    if (!mFirstBuffer || !mSecondBuffer)
        return true;
    for (;;) {
        CDataBuffer* current = mCurrentBuffer;
        if (!current) {
            mFirstBuffer->SetData(bytes, len);
            ReallyWriteData(mFirstBuffer);
            return true;
        }
        CDataBuffer* other = GetOtherBuffer(current);
        if (other->IsAvailable()) {
            other->SetData(bytes, len);
            // With one block in flight at a time the second waits for EndWrite.
            if (mBothInFlight)
                ReallyWriteData(other);
            return true;
        }
        // The waiting block, or the second one in flight, holds the other
        // buffer: look again once the consumer may have moved on.
        Sleep(kWaitStep);
    }
}

bool CBufferController::ReallyWriteData(CDataBuffer* buffer) {
    mCurrentBuffer = buffer;
    return true;
}

void CBufferController::ReachEnd() {
    CDataBuffer* current = mCurrentBuffer;
    if (!current)
        return;
    if (mBothInFlight) {
        // The older of two blocks in flight is the one in the other buffer.
        CDataBuffer* other = GetOtherBuffer(current);
        // Example: A goes into the first buffer and B into the second, which becomes current. The
        // first ReachEnd finds A's buffer still taken and ends A; the next finds it free and ends
        // B.
        EndWrite(other && !other->IsAvailable() ? other : current);
        return;
    }
    // Cleared before EndWrite, which may make the waiting buffer current; clearing afterwards
    // would lose that.
    mCurrentBuffer = nullptr;
    EndWrite(current);
}

void CBufferController::EndWrite(CDataBuffer* buffer) {
    if (!buffer)
        return;
    buffer->ReleaseData();
    if (mBothInFlight)
        return;
    CDataBuffer* other = GetOtherBuffer(buffer);
    if (other && !other->IsAvailable())
        ReallyWriteData(other);
}
