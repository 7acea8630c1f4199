#pragma once

#include "graphengine/inputs/CFileSourceFilter.h"

struct IDvdInfo2;
struct IDvdControl2;

// The platform's DVD navigator, opened on the video folder of a file of the
// disc. Titles and chapters count from 0 here and from 1 on the navigator;
// without the navigator every operation answers 0, false or an empty text.
class CDvdNavigatorFilter : public CFileSourceFilter {
public:
    CDvdNavigatorFilter(CDirectShowGraph* graph, const char* name);
    ~CDvdNavigatorFilter() override;

    bool Create() override;
    void Release() override;

    ULONG GetTitleCount();
    ULONG GetChapterCount(ULONG title);
    WORD GetAngleCount();
    WORD GetAngle();
    WORD GetAudioStreamCount();
    WORD GetAudioStream();
    CString GetAudioStream(WORD stream);
    WORD GetSubpicStreamCount();
    WORD GetSubpicStream();
    CString GetSubpicStream(WORD stream);
    bool GetSupicOn();
    void SelectAngle(WORD angle);
    void SelectAudioStream(WORD stream);
    void SelectSubpicStream(WORD stream);
    void SetSubpicOn(bool on);
    void PlayTitle(ULONG title, ULONG chapters);
    void PlayChapter(ULONG title, ULONG chapter);
    void SlowPlay();

private:
    IDvdInfo2* mInfo;
    IDvdControl2* mControl;
};
