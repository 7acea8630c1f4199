#pragma once

#include "graphengine/chains/CFileWriters.h"
#include "mfcutils/persist/CFtpUploader.h"

struct IOutsideSlots;

// A writer filter that hands every written block to the wrapper's uploader.
class CFtpFileWriter : public COutputFilter {
public:
    CFtpFileWriter(CDirectShowGraph* graph, const char* name);
    ~CFtpFileWriter() override;

    // False when the filter lacks the callback interface or refuses the
    // uploader or the write function.
    bool Create() override;
    // The interface, the uploader's connection, then the filter.
    void Release() override;
    CString GetStatus() override { return mUploader.GetStatus(); }
    // The remote path is the uploader's.
    void SetFilePath(const char* path) override { (void)path; }

    void SetServer(const char* server) { mUploader.SetServer(server); }
    void SetPath(const char* path) { mUploader.SetPath(path); }
    void SetUserName(const char* name) { mUploader.SetUserName(name); }
    void SetPassword(const char* password) { mUploader.SetPassword(password); }
    void SetPort(int port) { mUploader.SetPort(port); }
    void SetPassive(bool passive) { mUploader.SetPassive(passive); }
    CFtpUploader& GetUploader() { return mUploader; }

private:
    CFtpUploader mUploader;
    IOutsideSlots* mCallback;
};

// An outside MPEG writer: the settings are kept, the filter runs with its own.
class CDornelMpegWriter : public CMediaFileWriter {
public:
    CDornelMpegWriter(CDirectShowGraph* graph, const char* name);
    ~CDornelMpegWriter() override;

    // Deletes an old file at the path first.
    bool Create() override;
    void Release() override;
    CFilterPin* GetVideoInPin() override { return mVideoPin; }
    CFilterPin* GetAudioInPin() override { return mAudioPin; }

    int mFormatId;
    int mTvType;
    int mVideoOff;
    unsigned short mWidth;
    unsigned short mHeight;
    int mVideoQualityMode;
    BYTE mVideoQuality;
    LONG mVideoBitRate;
    LONG mAudioSampleRate;
    LONG mAudioBitRate;

private:
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
};

// The outside RealMedia writer; needs the movie services started.
class CRealFileWriter : public CMediaFileWriter {
public:
    CRealFileWriter(CDirectShowGraph* graph, const char* name);
    ~CRealFileWriter() override;

    bool Create() override;
    void Release() override;
    bool ConfigureFilter() override;
    CFilterPin* GetVideoInPin() override { return mVideoPin; }
    CFilterPin* GetAudioInPin() override { return mAudioPin; }

    CString mTargetAudience;
    int mVideoMode;
    int mVideoComplexity;
    int mKeyFrameInterval;
    short mLatency;
    int mAudioMode;
    int mAudioComplexity;

private:
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
    IOutsideSlots* mTarget;
    IOutsideSlots* mVideo;
    IOutsideSlots* mAudio;
};

// An input pin of a writer, found by its name.
CFilterPin* CreateWriterInputPin(CDirectShowFilter* owner, const char* name, const GUID& major);
