#pragma once

// A byte buffer between two inaccessible pages: a read or write outside it
// faults at once, either right after its end or right before its start.

#include <windows.h>

#include <cstring>

class CGuardedBuffer {
public:
    enum TAlign { kAlignEnd, kAlignStart };

    CGuardedBuffer(size_t size, TAlign align, BYTE fill) : mSize(size) {
        const size_t page = 4096, pages = (size + page - 1) / page;
        mTotal = (pages + 2) * page;
        mBase = static_cast<BYTE*>(VirtualAlloc(nullptr, mTotal, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(mBase, page, PAGE_NOACCESS, &old);
        VirtualProtect(mBase + (pages + 1) * page, page, PAGE_NOACCESS, &old);
        mData = align == kAlignEnd ? mBase + (pages + 1) * page - size : mBase + page;
        std::memset(mData, fill, size);
    }
    ~CGuardedBuffer() { VirtualFree(mBase, 0, MEM_RELEASE); }
    CGuardedBuffer(const CGuardedBuffer&) = delete;
    CGuardedBuffer& operator=(const CGuardedBuffer&) = delete;

    BYTE* Data() const { return mData; }
    size_t Size() const { return mSize; }

private:
    BYTE* mBase;
    BYTE* mData;
    size_t mSize;
    size_t mTotal;
};
