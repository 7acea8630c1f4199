/*
 * Builds the offset table on request and drops it when a length or the gap changes, so Initialize
 * must follow the setters.
 */
#include "basicutils/video/CResizeMap.h"

CResizeMap::CResizeMap(const CResizeMap& other)
    : mInputLength(other.mInputLength), mOutputLength(other.mOutputLength), mGap(other.mGap) {
    Initialize();
}

CResizeMap& CResizeMap::operator=(const CResizeMap& other) {
    if (this == &other)
        return *this;
    Reset();
    mInputLength = other.mInputLength;
    mOutputLength = other.mOutputLength;
    mGap = other.mGap;
    Initialize();
    return *this;
}

CResizeMap::~CResizeMap() { Reset(); }

void CResizeMap::SetInputLength(WORD v) {
    if (v != mInputLength)
        Reset();
    mInputLength = v;
}

void CResizeMap::SetOutputLength(WORD v) {
    if (v != mOutputLength)
        Reset();
    mOutputLength = v;
}

void CResizeMap::SetGap(SHORT v) {
    if (v != mGap)
        Reset();
    mGap = v;
}

// For 4 inputs, 8 outputs and gap 3, index 5 gives 5 * 4 / 8 = 2, so offset 6. The DWORD product
// of two 16-bit values cannot overflow.
void CResizeMap::Initialize() {
    if (mTable)
        return;
    mTable = new LONG[mOutputLength ? mOutputLength : 1];
    for (DWORD i = 0; i < mOutputLength; ++i)
        mTable[i] = static_cast<LONG>((i * mInputLength) / mOutputLength) * mGap;
}

void CResizeMap::Reset() {
    delete[] mTable;
    mTable = nullptr;
}
