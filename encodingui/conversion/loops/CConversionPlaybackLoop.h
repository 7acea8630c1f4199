#pragma once

#include "graphengine/admin/CDxLoop2.h"

class CConversionBatch;
class CConversionList;
class CMediaConversionData;

// Walks the items of a conversion list one after the other, adding up the
// lengths of their slices for the progress; at the end of the list it starts
// again at the first item.
class CConversionPlaybackLoop : public CDxLoop2 {
public:
    // Broadcast when the current item changes; p: the loop, q: the new item (null at the end).
    enum : LONG { kCurrentItemChanged = 592310 };
    static constexpr const char* kPlayingFormat = "Playing %d out of %d file%s...";

    CConversionPlaybackLoop();
    CConversionPlaybackLoop(const CConversionPlaybackLoop& other);
    CConversionPlaybackLoop& operator=(const CConversionPlaybackLoop& other);
    ~CConversionPlaybackLoop() override;

    void Reset() override;
    bool Start() override;
    bool NextItem() override;
    virtual void SetBatch(CConversionBatch* batch);

    CConversionList* GetList() const { return mList; }
    CMediaConversionData* GetCurrentFile() const { return mCurrentItem; }
    // The sum of the slice lengths of the items the walk reaches.
    double CalculateTotalTime();
    bool IsLastItem();

    const char* GetText() override;
    double GetEstimateTime() override;

    // The length of the item's slice; 0 when it has none.
    static double SliceLength(CMediaConversionData* item);

protected:
    // An item the walk passes over: it is never current and counts for no time.
    virtual bool IsLeftOut(CMediaConversionData* item);
    // The progress text of the current item, from a format with %d, %d and %s.
    const char* FormatText(const char* format);

    CConversionList* mList;
    CMediaConversionData* mCurrentItem;
    double mTotalTime;
    double mDoneTime;
    bool mAdvance;
    bool mWrap;
};
