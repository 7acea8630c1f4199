#include "basicutils/framework/CHandle.h"

#include <cstdlib>
#include <cstring>

CHandle::CHandle() : mBuffer(nullptr), mSize(0), mAllocated(0) {}

CHandle::CHandle(const CHandle& other) : CHandle() {
    if (other.mSize != 0)
        Append(other.mBuffer, other.mSize);
}

CHandle& CHandle::operator=(const CHandle& other) {
    if (this == &other)
        return *this;
    Clean();
    if (other.mSize != 0)
        Append(other.mBuffer, other.mSize);
    return *this;
}

CHandle::~CHandle() { Clean(); }

void CHandle::Clean() {
    std::free(mBuffer);
    mBuffer = nullptr;
    mSize = 0;
    mAllocated = 0;
}

DWORD CHandle::GetAllocationSize(DWORD n) {
    // The last granule of the 32-bit range would wrap to 0: give the whole range.
    ULONGLONG needed = (static_cast<ULONGLONG>(n) / 128 + 1) * 128;
    return needed > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(needed);
}

void CHandle::Allocate(DWORD n, bool keep) {
    DWORD needed = GetAllocationSize(n);
    if (mAllocated < needed) {
        // Past a large block, grow by half at least: a stream, list or file
        // text built by many small appends is then copied a bounded number of
        // times per byte instead of once per granule.
        if (mAllocated >= kGeometricGrowth) {
            ULONGLONG grown = static_cast<ULONGLONG>(mAllocated) + mAllocated / 2;
            if (grown > needed)
                needed =
                    GetAllocationSize(grown > 0xFFFFFF00ull ? 0xFFFFFF00u : static_cast<DWORD>(grown) - 1);
        }
        BYTE* block = static_cast<BYTE*>(std::malloc(needed));
        if (!block)
            std::abort();
        if (keep && mSize != 0)
            std::memcpy(block, mBuffer, mSize);
        std::free(mBuffer);
        mBuffer = block;
        mAllocated = needed;
    }
    mSize = n;
}

void CHandle::Append(const void* bytes, DWORD len) {
    DWORD old = mSize;
    if (len > 0xFFFFFFFFu - old)
        std::abort(); // as for a failed allocation: the block cannot hold that much
    Allocate(mSize + len, true);
    if (len != 0)
        std::memcpy(mBuffer + old, bytes, len);
}

void CHandle::Insert(const void* bytes, DWORD len, DWORD pos) {
    DWORD old = mSize;
    if (len > 0xFFFFFFFFu - old)
        std::abort();
    Allocate(mSize + len, true);
    if (len == 0)
        return;
    std::memmove(mBuffer + pos + len, mBuffer + pos, old - pos);
    std::memcpy(mBuffer + pos, bytes, len);
}

CTimedData::CTimedData() : mStart(0.0), mEnd(0.0), mMediaStart(0.0), mMediaEnd(0.0) {}
