#pragma once

#include "basicutils/framework/CBroadcaster.h"

class CLiveRecorder2;
class CMediaOutput2;

// Keeps a recorder's sound capture and an output's wanted audio in step with
// the output type: a type that cannot hold audio switches the capture off,
// and the output wants audio exactly when the recorder takes sound. Both
// objects are borrowed and listened to while held.
class CCaptureAudioMonitor : public CListener {
public:
    CCaptureAudioMonitor();
    // A copy watches the same objects.
    CCaptureAudioMonitor(const CCaptureAudioMonitor& other);
    CCaptureAudioMonitor& operator=(const CCaptureAudioMonitor& other);
    ~CCaptureAudioMonitor() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    void SetOutput(CMediaOutput2* output);
    void SetRecorder(CLiveRecorder2* recorder);
    CMediaOutput2* GetOutput() const { return mOutput; }
    CLiveRecorder2* GetRecorder() const { return mRecorder; }

    void UpdateFileType();
    void UpdateCaptureAudio();

private:
    // False without both objects or without a format for the output type.
    bool SwitchOffWhereNoAudio();

    CMediaOutput2* mOutput;
    CLiveRecorder2* mRecorder;
};
