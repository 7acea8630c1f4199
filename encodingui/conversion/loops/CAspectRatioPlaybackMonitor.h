#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/app/CDelayedFunction.h"

class CAdjustedFilePlaybackAdministrator2;
class CAspectRatioInfo2;
class CVideoTrack;

// Keeps a preview in step with a video track's picture settings: size and
// crop of the track, aspect ratios and scaling of its aspect information go
// to the preview administrator, which is rebuilt once shortly after a change
// however many values changed together.
class CAspectRatioPlaybackMonitor : public CListener {
public:
    enum : DWORD { kRefreshDelay = 50 };

    // The administrator is borrowed and not listened to.
    explicit CAspectRatioPlaybackMonitor(CAdjustedFilePlaybackAdministrator2* administrator);
    CAspectRatioPlaybackMonitor(const CAspectRatioPlaybackMonitor& other);
    CAspectRatioPlaybackMonitor& operator=(const CAspectRatioPlaybackMonitor& other);
    ~CAspectRatioPlaybackMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    void SetVideoTrack(CVideoTrack* track);
    void SetAspectRatio(CAspectRatioInfo2* info);
    void Refresh();

    CVideoTrack* GetVideoTrack() const { return mTrack; }
    CAspectRatioInfo2* GetAspectRatio() const { return mAspectRatio; }

private:
    static int RefreshLater(LPARAM self, LPARAM);
    // One pending refresh at most: arming again only moves it.
    void ArmRefresh(DWORD delay);

    CAdjustedFilePlaybackAdministrator2* mAdministrator;
    CVideoTrack* mTrack;
    CAspectRatioInfo2* mAspectRatio;
    CDelayedFunction mRefresh;
};
