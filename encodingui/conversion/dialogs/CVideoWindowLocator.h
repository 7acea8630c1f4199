#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CWindowLocator.h"

class CAspectRatioInfo2;

// Places a video window by its anchors, then fits it into that place at the
// output aspect ratio of the record it follows, centred, so the bars fall on
// the long side. It moves the window again when that ratio changes.
class CVideoWindowLocator : public CWindowLocator, public CListener {
public:
    CVideoWindowLocator();
    CVideoWindowLocator(const CVideoWindowLocator& other);
    CVideoWindowLocator& operator=(const CVideoWindowLocator& other);
    ~CVideoWindowLocator() override;

    void MoveWindow(CRect& rect) override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    // Follows that record (null: none) and places the window at once.
    void SetAspectRatio(CAspectRatioInfo2* record);
    CAspectRatioInfo2* GetAspectRatio() const { return mAspectRatio; }

    // The part of the rectangle that the ratio fills, centred.
    static CRect Fit(const CRect& rect, double ratio);

private:
    CAspectRatioInfo2* mAspectRatio;
};
