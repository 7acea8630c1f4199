#pragma once

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "mfcutils/app/CTimer.h"

class CDvdInputFilters2;

// Plays one audio CD track through the preview bridge into the audio renderer.
class CAudioCdPlaybackAdministrator2 : public CDirectShowAdministrator2 {
public:
    enum : BYTE { kNoAdapter = 255 };

    CAudioCdPlaybackAdministrator2();
    CAudioCdPlaybackAdministrator2(const CAudioCdPlaybackAdministrator2& other);
    CAudioCdPlaybackAdministrator2& operator=(const CAudioCdPlaybackAdministrator2& other);
    ~CAudioCdPlaybackAdministrator2() override;

    bool CreateInputFilters() override;
    bool CreateBridgeFilters() override;
    bool CreateRenderOutputFilters() override;
    bool Play() override;
    bool Pause() override;
    // Keeps the position.
    bool Stop() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

    void SetAdapterId(BYTE id) { mAdapterId = id; }
    BYTE GetAdapterId() const { return mAdapterId; }
    void SetScsiId(BYTE id) { mScsiId = id; }
    void SetTrackNumber(BYTE track) { mTrackNumber = track; }
    double GetPosition();
    void SetPosition(double seconds);
    // Broadcasts the position (CFilePlaybackAdministrator2::kPositionChanged).
    void ChangePosition();

protected:
    BYTE mAdapterId;
    BYTE mScsiId;
    BYTE mTrackNumber;
    CTimer mPositionTimer;
};

// Plays a DVD through the navigator, with title, chapter, angle, audio and
// subpicture navigation.
class CDvdPlaybackAdministrator2 : public CDirectShowAdministrator2 {
public:
    // Broadcast with the administrator and null.
    enum : LONG { kTitleStarted = 899723 };

    CDvdPlaybackAdministrator2();
    CDvdPlaybackAdministrator2(const CDvdPlaybackAdministrator2& other);
    CDvdPlaybackAdministrator2& operator=(const CDvdPlaybackAdministrator2& other);
    ~CDvdPlaybackAdministrator2() override;

    bool CreateInputFilters() override;
    bool CreateBridgeFilters() override;
    bool CreateRenderOutputFilters() override;
    bool Play() override;
    bool Pause() override;
    // Rewinds to the start.
    bool Stop() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

    void SetFilePath(const char* path) { mFilePath = path ? path : ""; }
    CString& GetFilePath() { return mFilePath; }
    double GetDuration();
    double GetPosition();
    // A graph that is not running is paused there.
    void SetPosition(double seconds);
    void ChangePosition();

    // Each answers 0, an empty text or nothing without the DVD input.
    ULONG GetTitleCount();
    ULONG GetChapterCount(ULONG title);
    WORD GetAngleCount();
    WORD GetAudioStreamCount();
    WORD GetSubpicStreamCount();
    CString GetAudioStream(WORD stream);
    CString GetSubpicStream(WORD stream);
    WORD GetAngle();
    WORD GetAudioStream();
    WORD GetSubpicStream();
    bool GetSupicOn();
    void SelectAngle(WORD angle);
    void SelectAudioStream(WORD stream);
    void SelectSubpicStream(WORD stream);
    void SetSubpicOn(bool on);
    void PlayTitle(ULONG title, ULONG chapters);
    void PlayChapter(ULONG title, ULONG chapter);
    void SlowPlay();

protected:
    CDvdInputFilters2* Dvd() const;

    CString mFilePath;
    CTimer mPositionTimer;
};
