#pragma once

#include "basicutils/framework/CBroadcaster.h"

class CAudioInfo2;
class CAudioOutput2;
class CFileBatch2;
class CMediaFile2;
class CMediaOutput2;
class CPersistList;
class CVideoInfo2;
class CVideoOutput2;
class CWmOutput2;

// Keeps the estimated size of every file of a list current while the
// output settings they share are edited. Watches borrowed objects only.
class CMediaBatchEstimateSizeMonitor : public CListener {
public:
    CMediaBatchEstimateSizeMonitor();
    CMediaBatchEstimateSizeMonitor(const CMediaBatchEstimateSizeMonitor& other);
    CMediaBatchEstimateSizeMonitor& operator=(const CMediaBatchEstimateSizeMonitor& other);
    ~CMediaBatchEstimateSizeMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    void SetMediaOutput(CMediaOutput2* output);
    void SetAudioOutput(CAudioOutput2* output);
    void SetAudioInfo(CAudioInfo2* info);
    void SetVideoOutput(CVideoOutput2* output);
    void SetVideoInfo(CVideoInfo2* info);
    void SetWmOutput(CWmOutput2* output);
    void SetFileList(CPersistList* files);

    CMediaOutput2* GetMediaOutput() const { return mMediaOutput; }
    CPersistList* GetFileList() const { return mFileList; }

    void Update();
    // A bit rate of 0 is worked out for the file itself.
    void UpdateFile(CMediaFile2* file, ULONG bitrate);

private:
    void CopyFrom(const CMediaBatchEstimateSizeMonitor& other);
    void ReleaseAll();

    CMediaOutput2* mMediaOutput;
    CAudioOutput2* mAudioOutput;
    CAudioInfo2* mAudioInfo;
    CVideoOutput2* mVideoOutput;
    CVideoInfo2* mVideoInfo;
    CWmOutput2* mWmOutput;
    CPersistList* mFileList;
};

// The same over a file batch: its media output and its media list.
class CFileBatchEstimateSizeMonitor : public CMediaBatchEstimateSizeMonitor {
public:
    void SetFileBatch(CFileBatch2* batch);
};
