/*
 * Declares two families of movie file writers on top of CMediaFileWriter: one set up by bit rates
 * and a quality, the other by codec names as well. The classes derived from these bases add a
 * constructor and, for the audio-only and video-only writers, a pin getter that returns null. They
 * inherit Create, Release and ConfigureFilter unchanged, so an edit to a base's version reaches
 * its whole family.
 */
#pragma once

#include "basicutils/framework/CHandle.h"
#include "graphengine/chains/CFileWriters.h"

// The writers hold only pointers to this type, so the declaration is enough here; a source file
// that calls through them needs the full definition.
struct IOutsideSlots;

// The movie export writers. Each needs the movie services started; those
// of this base also need a recent enough version of them.
class CQuickTimeExportWriter : public CMediaFileWriter {
public:
    CQuickTimeExportWriter(CDirectShowGraph* graph, const char* name);
    ~CQuickTimeExportWriter() override;

    bool Create() override;
    void Release() override;
    bool ConfigureFilter() override;
    CFilterPin* GetVideoInPin() override { return mVideoPin; }
    CFilterPin* GetAudioInPin() override { return mAudioPin; }

    DWORD mFileType;
    LONG mVideoBitRate;
    // A BYTE holds 0 to 255, and a larger number assigned to it wraps: 300 would be kept as 44.
    BYTE mQuality;
    LONG mAudioBitRate;
    CHandle mExportSettings;

protected:
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
    IOutsideSlots* mSettings;
    IOutsideSlots* mSettingsData;
    IOutsideSlots* mSettings2;
    IOutsideSlots* mRates;
};

class CQuickTime3gpExportWriter : public CQuickTimeExportWriter {
public:
    CQuickTime3gpExportWriter(CDirectShowGraph* graph, const char* name);
};

class CQuickTimeDvExportWriter : public CQuickTimeExportWriter {
public:
    CQuickTimeDvExportWriter(CDirectShowGraph* graph, const char* name);
};

class CQuickTimeMp4ExportWriter : public CQuickTimeExportWriter {
public:
    CQuickTimeMp4ExportWriter(CDirectShowGraph* graph, const char* name);
};

// The movie writer with codecs chosen by name from the file type's tables.
class CQuickTimeFileWriter : public CMediaFileWriter {
public:
    CQuickTimeFileWriter(CDirectShowGraph* graph, const char* name);
    ~CQuickTimeFileWriter() override;

    bool Create() override;
    void Release() override;
    bool ConfigureFilter() override;
    CFilterPin* GetVideoInPin() override { return mVideoPin; }
    CFilterPin* GetAudioInPin() override { return mAudioPin; }

    DWORD mFileType;
    CString mVideoCodecName;
    CString mAudioCodecName;
    BYTE mQuality;
    LONG mVideoBitRate;
    LONG mKeyFrameRate;
    CHandle mCodecSettings;

protected:
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
    IOutsideSlots* mVideo;
    IOutsideSlots* mVideo2;
    IOutsideSlots* mVideo3;
    IOutsideSlots* mAudio;
    IOutsideSlots* mSettings2;
};

class CQuickTimeMovieExportWriter : public CQuickTimeFileWriter {
public:
    CQuickTimeMovieExportWriter(CDirectShowGraph* graph, const char* name);
};

// Audio only: no video pin.
class CQuickTimeAifExportWriter : public CQuickTimeMovieExportWriter {
public:
    CQuickTimeAifExportWriter(CDirectShowGraph* graph, const char* name);
    // Only the getter changes. The field mVideoPin is still inherited, so code in this hierarchy
    // has to ask the getter, not the field, to learn whether there is a video input.
    CFilterPin* GetVideoInPin() override { return nullptr; }
};

// Video only: no audio pin.
class CQuickTimeFlcExportWriter : public CQuickTimeMovieExportWriter {
public:
    CQuickTimeFlcExportWriter(CDirectShowGraph* graph, const char* name);
    CFilterPin* GetAudioInPin() override { return nullptr; }
};
