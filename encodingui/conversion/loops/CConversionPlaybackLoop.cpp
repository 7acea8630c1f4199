/*
 * Steps through the items of a conversion list and sums their slice lengths, so that the time done
 * can be set against the total. Start decides whether the walk resumes at the remembered item and
 * works out the total; each NextItem then moves on, adds the finished item's length and broadcasts
 * the new current item. The two share mAdvance, which is false only between a resuming Start and
 * the NextItem after it. Items for which IsLeftOut is true count neither in the total nor in the
 * time done.
 */
#include "encodingui/conversion/loops/CConversionPlaybackLoop.h"

#include "basicutils/framework/UStringBuffer.h"
#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "mediadata/CConversionBatch.h"

#include <cstdio>

CConversionPlaybackLoop::CConversionPlaybackLoop()
    : mList(nullptr), mCurrentItem(nullptr), mTotalTime(0), mDoneTime(0), mAdvance(true), mWrap(true) {}

CConversionPlaybackLoop::CConversionPlaybackLoop(const CConversionPlaybackLoop& other)
    : CDxLoop2(other), mList(other.mList), mCurrentItem(other.mCurrentItem), mTotalTime(other.mTotalTime),
      mDoneTime(other.mDoneTime), mAdvance(other.mAdvance), mWrap(other.mWrap) {}

CConversionPlaybackLoop& CConversionPlaybackLoop::operator=(const CConversionPlaybackLoop& other) {
    if (this != &other) {
        CDxLoop2::operator=(other);
        mList = other.mList;
        mCurrentItem = other.mCurrentItem;
        mTotalTime = other.mTotalTime;
        mDoneTime = other.mDoneTime;
        mAdvance = other.mAdvance;
        mWrap = other.mWrap;
    }
    return *this;
}

CConversionPlaybackLoop::~CConversionPlaybackLoop() {}

// Keeps only the address of the batch's list. The current item is left as it is; Start drops it if
// the new list does not hold it.
void CConversionPlaybackLoop::SetBatch(CConversionBatch* batch) {
    mList = batch ? &batch->GetConversionList() : nullptr;
}

double CConversionPlaybackLoop::SliceLength(CMediaConversionData* item) {
    if (!item)
        return 0;
    CSliceDuration2* slice = item->GetInput().GetSlice();
    return slice ? slice->GetDuration() : 0;
}

double CConversionPlaybackLoop::CalculateTotalTime() {
    double total = 0;
    if (mList)
        for (int i = 0; i < mList->GetFileCount(); ++i)
            if (!IsLeftOut(mList->GetFile(i)))
                total += SliceLength(mList->GetFile(i));
    return total;
}

bool CConversionPlaybackLoop::IsLeftOut(CMediaConversionData*) { return false; }

// Goes by the place in the whole list, left-out items included.
bool CConversionPlaybackLoop::IsLastItem() {
    if (!mList || !mCurrentItem)
        return false;
    return mList->GetFileIndex(mCurrentItem) == mList->GetFileCount() - 1;
}

void CConversionPlaybackLoop::Reset() {
    CDxLoop2::Reset();
    mList = nullptr;
    mCurrentItem = nullptr;
}

bool CConversionPlaybackLoop::Start() {
    if (mCurrentItem) {
        if (!mList || mList->GetFileIndex(mCurrentItem) < 0) {
            mCurrentItem = nullptr;
            mAdvance = true;
        } else {
            // The walk resumes at the remembered item.
            mAdvance = false;
        }
    }
    // Time done restarts at 0 even when the walk resumes in the middle of the list.
    mDoneTime = 0;
    mTotalTime = CalculateTotalTime();
    if (CDirectShowAdministrator2* administrator = GetAdministrator())
        administrator->Reset();
    return CDxLoop2::Start();
}

bool CConversionPlaybackLoop::NextItem() {
    if (!mList)
        return false;
    if (mCurrentItem) {
        // With mAdvance false the remembered item stays current and adds no time, since it has yet
        // to run.
        if (mAdvance) {
            mDoneTime += SliceLength(mCurrentItem);
            int index = mList->GetFileIndex(mCurrentItem);
            // Past the last item the walk relies on GetFile giving null, which the wrap below
            // turns into the first item.
            mCurrentItem = index < 0 ? nullptr : mList->GetFile(index + 1);
        }
        if (!mCurrentItem && mWrap)
            mCurrentItem = mList->GetFile(0);
    } else {
        mCurrentItem = mList->GetFile(0);
    }
    // At most one round, so that a wrapping walk over items all left out ends.
    for (int passed = 0; mCurrentItem && IsLeftOut(mCurrentItem); ++passed) {
        int index = mList->GetFileIndex(mCurrentItem);
        mCurrentItem = index < 0 ? nullptr : mList->GetFile(index + 1);
        if (!mCurrentItem && mWrap)
            mCurrentItem = mList->GetFile(0);
        // With three items all left out, passed reaches 3 on the fourth turn and the walk ends
        // with null.
        if (passed >= mList->GetFileCount())
            mCurrentItem = nullptr;
    }
    mAdvance = true;
    Broadcast(kCurrentItemChanged, this, mCurrentItem);
    return mCurrentItem != nullptr;
}

const char* CConversionPlaybackLoop::FormatText(const char* format) {
    if (!mList || !mCurrentItem)
        return UStringBuffer::Text("");
    // Left-out items count here too: the third of five gives "Playing 3 out of 5 files...".
    int count = mList->GetFileCount();
    int position = mList->GetFileIndex(mCurrentItem) + 1;
    size_t size = 128;
    char* text = UStringBuffer::Reserve(size);
    std::snprintf(text, size, format, position, count, count > 1 ? "s" : "");
    return text;
}

const char* CConversionPlaybackLoop::GetText() { return FormatText(kPlayingFormat); }

double CConversionPlaybackLoop::GetEstimateTime() {
    // On the last item nothing follows, so the running child's own estimate is the loop's.
    if (IsLastItem())
        if (CWindowsProgressAction* child = dynamic_cast<CWindowsProgressAction*>(GetChildAction()))
            return child->GetEstimateTime();
    return CDxLoop2::GetEstimateTime();
}
