#pragma once

#include "basicutils/framework/CBroadcaster.h"

class CAudioSource2;
class CDxRecordingTask;

// Passes an audio source's volume settings to the recording task that
// records from it, as the user changes them.
class CAudioVolumeMonitor : public CListener {
public:
    CAudioVolumeMonitor();
    CAudioVolumeMonitor(const CAudioVolumeMonitor& other);
    CAudioVolumeMonitor& operator=(const CAudioVolumeMonitor& other);
    ~CAudioVolumeMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    // Listened to.
    void SetSource(CAudioSource2* source);
    // Borrowed, not listened to.
    void SetRecorder(CDxRecordingTask* recorder) { mRecorder = recorder; }
    CAudioSource2* GetSource() const { return mSource; }
    CDxRecordingTask* GetRecorder() const { return mRecorder; }

private:
    CAudioSource2* mSource;
    CDxRecordingTask* mRecorder;
};
