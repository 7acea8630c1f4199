#pragma once

#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "mfcutils/app/CTimer.h"

class CDecodingOutputFilters;

// Plays a file through chosen source and splitter filters into the render
// output, with the streams to show, a position clock and frame steps.
class CFilePlaybackAdministrator2 : public CFileCheckAdministrator2 {
public:
    // Broadcast with the administrator and a double* of seconds.
    enum : LONG { kPositionChanged = 899834 };
    enum : DWORD { kPositionPeriod = 100 };

    CFilePlaybackAdministrator2();
    CFilePlaybackAdministrator2(const CFilePlaybackAdministrator2& other);
    CFilePlaybackAdministrator2& operator=(const CFilePlaybackAdministrator2& other);
    ~CFilePlaybackAdministrator2() override;

    bool CreateInputFilters() override;
    bool CreateBridgeFilters() override;
    bool CreateRenderOutputFilters() override;
    bool Play() override;
    bool Pause() override;
    // Rewinds to the start.
    bool Stop() override;
    void Reset() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

    void SetWantsVideo(bool wants) { mWantsVideo = wants; }
    void SetWantsAudio(bool wants) { mWantsAudio = wants; }
    void SetWantsSubtitle(bool wants) { mWantsSubtitle = wants; }
    // Zero-based among the streams of that kind.
    void SetSelectVideo(int index) { mSelectVideo = index; }
    void SetSelectAudio(int index) { mSelectAudio = index; }
    void SetSelectSubtitle(int index) { mSelectSubtitle = index; }
    void SetInputId(GUID id) { mInputId = id; }
    GUID& GetInputId() { return mInputId; }
    // Indexes beyond 0 to 3 are ignored (set) or give the null id (get).
    void SetSplitterId(GUID id, int index);
    GUID& GetSplitterId(int index);
    void SetChainSplitter(bool chain) { mChainSplitter = chain; }
    bool GetChainSplitter() const { return mChainSplitter; }

    // Seconds; 0 without a graph.
    double GetPosition();
    // A graph that is not running is paused there, so the new frame shows.
    void SetPosition(double seconds);
    void ChangePosition();
    // Only while paused.
    void StepForward();
    void StepBackward();

    CTimer& GetPositionTimer() { return mPositionTimer; }

protected:
    void SetDefaults();
    // Hands the render stage the streams to show.
    void SetStreams(CDecodingOutputFilters* render);

    bool mWantsVideo;
    bool mWantsAudio;
    bool mWantsSubtitle;
    int mSelectVideo;
    int mSelectAudio;
    int mSelectSubtitle;
    GUID mInputId;
    GUID mSplitterIds[4];
    bool mChainSplitter;
    CTimer mPositionTimer;
};
