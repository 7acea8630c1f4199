#pragma once

#include "graphengine/inputs/CFileInputFilters2.h"

class CAudioTrackFilter;
class CDvdNavigatorFilter;

// An audio CD track: every attempt of the file input's search opens the
// track reader, whatever source the registry names.
class CAudioCdInputFilters2 : public CFileInputFilters2 {
public:
    explicit CAudioCdInputFilters2(CDirectShowGraph* graph);
    CAudioCdInputFilters2(const CAudioCdInputFilters2& other);
    CAudioCdInputFilters2& operator=(const CAudioCdInputFilters2& other);
    ~CAudioCdInputFilters2() override;

    bool CreateInput() override;

    void SetAdapterId(BYTE id) { mAdapterId = id; }
    void SetScsiId(BYTE id) { mScsiId = id; }
    void SetTrackNumber(BYTE track) { mTrackNumber = track; }

private:
    BYTE mAdapterId;
    BYTE mScsiId;
    BYTE mTrackNumber;
};

// A DVD through the platform's navigator, opened on the disc's video folder.
// Without the navigator the navigation answers 0, false or an empty text.
class CDvdInputFilters2 : public CFileInputFilters2 {
public:
    explicit CDvdInputFilters2(CDirectShowGraph* graph);
    CDvdInputFilters2(const CDvdInputFilters2& other);
    CDvdInputFilters2& operator=(const CDvdInputFilters2& other);
    ~CDvdInputFilters2() override;

    bool CreateInput() override;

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

private:
    CDvdNavigatorFilter* Navigator() const;
};
