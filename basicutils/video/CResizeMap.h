#pragma once

#include <windows.h>

// Nearest-neighbour index table: for each output index the byte offset of the
// input sample it takes, aligned at the left or top edge.
class CResizeMap {
public:
    CResizeMap() = default;
    CResizeMap(const CResizeMap& other);
    CResizeMap& operator=(const CResizeMap& other);
    virtual ~CResizeMap();

    void SetInputLength(WORD v);
    void SetOutputLength(WORD v);
    void SetGap(SHORT v);
    WORD GetInputLength() const { return mInputLength; }
    WORD GetOutputLength() const { return mOutputLength; }
    SHORT GetGap() const { return mGap; }

    void Initialize();
    void Reset();
    // Offset of an output index; 0 (the first sample) without a table or past the end.
    LONG Map(WORD index) const { return (mTable && index < mOutputLength) ? mTable[index] : 0; }
    // The whole table, one entry per output index (none before Initialize).
    const LONG* GetTable() const { return mTable; }

private:
    WORD mInputLength = 0;
    WORD mOutputLength = 0;
    SHORT mGap = 0;
    LONG* mTable = nullptr;
};

// A resize map with the address of input sample 0.
class CMemoryMap : public CResizeMap {
public:
    CMemoryMap() = default;
    CMemoryMap(const CMemoryMap& other) = default;
    CMemoryMap& operator=(const CMemoryMap& other) = default;
    ~CMemoryMap() override = default;

    void SetStart(BYTE* start) { mStart = start; }
    BYTE* GetStart() const { return mStart; }
    BYTE* GetDataPtr(WORD index) const { return mStart + Map(index); }
    BYTE GetData(WORD index) const { return *GetDataPtr(index); }

    // Sets the length pair and gap in one call.
    void Set(WORD input, WORD output, SHORT gap) {
        SetInputLength(input);
        SetOutputLength(output);
        SetGap(gap);
        Initialize();
    }

private:
    BYTE* mStart = nullptr;
};
