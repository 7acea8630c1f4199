#pragma once

#include "datacommon/CFtpInfo2.h"
#include "encodingui/conversion/loops/CMediaWriterAdministrator2.h"
#include "mediadata/CCaptureSource2.h"
#include "mediadata/CVideoRecorder2.h"
#include "mfcutils/app/CTimer.h"

#include <afxwin.h>

// Records an audio capture device's input into the output file, with a level
// indicator on the way.
class CAudioRecordingAdministrator2 : public CMediaWriterAdministrator2 {
public:
    // No chain here records a camcorder's sound: a source the device list
    // does not know cannot be recorded.
    static constexpr const char* kUnknownDeviceFormat = "Unable to find the audio device \"%s\".";

    CAudioRecordingAdministrator2();
    CAudioRecordingAdministrator2(const CAudioRecordingAdministrator2& other);
    CAudioRecordingAdministrator2& operator=(const CAudioRecordingAdministrator2& other);
    ~CAudioRecordingAdministrator2() override;

    bool CreateInputFilters() override;
    bool CreateBridgeFilters() override;
    bool CreateRenderOutputFilters() override;

    void SetAudioSource(const CAudioSource2& source) { mAudioSource = source; }
    CAudioSource2& GetAudioSource() { return mAudioSource; }
    // Kept on the source and passed to a running input.
    void SetVolume(bool automatic, BYTE level);

protected:
    CAudioSource2 mAudioSource;
};

// Records a video capture device, with its sound when the recorder asks.
class CCamRecordingAdministrator2 : public CMediaWriterAdministrator2 {
public:
    CCamRecordingAdministrator2();
    CCamRecordingAdministrator2(const CCamRecordingAdministrator2& other);
    CCamRecordingAdministrator2& operator=(const CCamRecordingAdministrator2& other);
    ~CCamRecordingAdministrator2() override;

    bool CreateInputFilters() override;
    bool CreateBridgeFilters() override;

    void SetVideoSource(const CVideoRecorder2& recorder) { mRecorder = recorder; }
    CVideoRecorder2& GetVideoSource() { return mRecorder; }

protected:
    CVideoRecorder2 mRecorder;
};

// A live preview that switches to recording and back: while previewing the
// processing side is a nil output, so the graph runs without writing. A
// derived class supplies the input.
class CPreviewRecordingAdministrator2 : public CMediaWriterAdministrator2 {
public:
    enum : DWORD { kFtpTextPeriod = 200 };

    CPreviewRecordingAdministrator2();
    CPreviewRecordingAdministrator2(const CPreviewRecordingAdministrator2& other);
    CPreviewRecordingAdministrator2& operator=(const CPreviewRecordingAdministrator2& other);
    ~CPreviewRecordingAdministrator2() override;

    bool CreateRenderOutputFilters() override;
    bool CreateProcessingOutputFilters() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

    void SetFtpInfo(const CFtpInfo2& info) { mFtpInfo = info; }
    CFtpInfo2& GetFtpInfo() { return mFtpInfo; }
    // Borrowed; shows the upload's state while images go to the server.
    void SetFtpText(CStatic* text) { mFtpText = text; }

    // The preview graph is rebuilt as a recording one; a recording that
    // cannot start goes back to the preview and answers false.
    bool StartRecording();
    bool PauseRecording();
    // Back to the preview; true when it runs again.
    bool StopRecording();
    bool IsRecording() const { return mRecording; }
    void RefreshFtpText();

    CTimer& GetTimer() { return mTimer; }

protected:
    bool mRecording;
    CFtpInfo2 mFtpInfo;
    CTimer mTimer;
    CStatic* mFtpText;
};
