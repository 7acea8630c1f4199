#pragma once

#include <windows.h>

// A growable byte block. Capacity grows in 128-byte granules and never
// shrinks except through Clean, so small lists are copied once per granule;
// a block of kGeometricGrowth bytes or more grows by half its capacity at
// least, so that large ones are not copied once per granule.
class CHandle {
public:
    enum : DWORD { kGeometricGrowth = 65536 };

    CHandle();
    CHandle(const CHandle& other);
    CHandle& operator=(const CHandle& other);
    virtual ~CHandle();

    void Clean();
    static DWORD GetAllocationSize(DWORD n);
    void Allocate(DWORD n, bool keep);
    void Append(const void* bytes, DWORD len);
    void Insert(const void* bytes, DWORD len, DWORD pos);

    DWORD GetSize() const { return mSize; }
    DWORD GetAllocatedSize() const { return mAllocated; }
    BYTE* GetBuffer() const { return mBuffer; }
    BYTE* GetPtr(DWORD offset) const { return mBuffer + offset; }
    void SetSize(DWORD n) { mSize = n; }

private:
    BYTE* mBuffer;
    DWORD mSize;
    DWORD mAllocated;
};

// A byte block with the four times of a media sample.
class CTimedData : public CHandle {
public:
    CTimedData();

    void SetStart(double v) { mStart = v; }
    double GetStart() const { return mStart; }
    void SetEnd(double v) { mEnd = v; }
    double GetEnd() const { return mEnd; }
    void SetMediaStart(double v) { mMediaStart = v; }
    double GetMediaStart() const { return mMediaStart; }
    void SetMediaEnd(double v) { mMediaEnd = v; }
    double GetMediaEnd() const { return mMediaEnd; }

private:
    double mStart;
    double mEnd;
    double mMediaStart;
    double mMediaEnd;
};
