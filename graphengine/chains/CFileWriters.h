#pragma once

#include "graphengine/chains/COutputFilter.h"

// A writer that takes its output path through the filter's file sink.
class CMediaFileWriter : public COutputFilter {
public:
    CMediaFileWriter(CDirectShowGraph* graph, const char* name);
    ~CMediaFileWriter() override;

    // False when the filter has no file sink or refuses the path; then
    // ConfigureFilter.
    bool Create() override;
    void Release() override;
    void SetFilePath(const char* path) override { mFilePath = path ? path : ""; }
    virtual bool ConfigureFilter() { return true; }
    const CString& GetFilePath() const { return mFilePath; }

protected:
    // The file sink step alone.
    bool CreateFileSink();

    CString mFilePath;
    IFileSinkFilter* mFileSink;
};

// The platform's file writer, which writes over an old file in place: the
// old file is deleted first.
class CStandardFileWriter : public CMediaFileWriter {
public:
    CStandardFileWriter(CDirectShowGraph* graph, const char* name);
    bool Create() override;
};

// The flash writer: created like the media writer.
class CFlashFileWriter : public CMediaFileWriter {
public:
    CFlashFileWriter(CDirectShowGraph* graph, const char* name);
};

// The image-sequence writer: its path names the folder of the pictures,
// made (with its parents) once the filter exists.
class CImageFileWriter : public CMediaFileWriter {
public:
    CImageFileWriter(CDirectShowGraph* graph, const char* name);
    bool Create() override;
};

// The FFmpeg export writers: one filter that encodes and writes, with a
// "Video" and an "Audio" input.
class CffWriter : public CMediaFileWriter {
public:
    CffWriter(CDirectShowGraph* graph, const char* name);
    ~CffWriter() override;

    void Release() override;
    CFilterPin* GetVideoInPin() override { return mVideoPin; }
    CFilterPin* GetAudioInPin() override { return mAudioPin; }

    // A rate set here reaches the filter's encoders when the filter takes
    // bit rates; a rate never set (or 0) leaves the filter's own.
    void SetVideoBitRate(LONG rate) {
        mVideoBitRate = rate;
        mVideoBitRateSet = true;
    }
    void SetAudioBitRate(LONG rate) {
        mAudioBitRate = rate;
        mAudioBitRateSet = true;
    }
    LONG GetVideoBitRate() const { return mVideoBitRate; }
    LONG GetAudioBitRate() const { return mAudioBitRate; }
    // Hands the rates set to the filter; true also for a filter that takes
    // none (an outside export keeps its own settings).
    bool ConfigureFilter() override;

protected:
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
    LONG mVideoBitRate;
    LONG mAudioBitRate;
    bool mVideoBitRateSet;
    bool mAudioBitRateSet;
};

class CffMpeg1Writer : public CffWriter {
public:
    CffMpeg1Writer(CDirectShowGraph* graph, const char* name);
};

// The handheld's MPEG-4 export filter.
class CffPspWriter : public CffWriter {
public:
    CffPspWriter(CDirectShowGraph* graph, const char* name);
};
