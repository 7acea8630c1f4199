#pragma once

#include "graphengine/admin/CDxTasks.h"
#include "graphengine/admin/CRecordingWindow2.h"

#include <afxwin.h>

class CPreviewRecordingAdministrator2;

// Runs a preview recording administrator: the preview first, the recording
// on demand, the record and pause buttons flashing while it records.
// Subclasses make the administrator with its input.
class CPreviewRecordingTask : public CDxRecordingTask {
public:
    CPreviewRecordingTask();
    ~CPreviewRecordingTask() override;

    bool Start() override;
    // The preview needs no settings check; the recording does.
    bool PrepareToStart() override;
    void FlashButtons() override;
    void SetVolume(bool automatic, BYTE volume) override;
    virtual bool PrepareToRecord();
    virtual bool StartRecording();
    virtual bool PauseRecording();
    virtual bool StopRecording();

    // Borrowed; shows the upload's state while recording web images.
    void SetFtpText(CStatic* text) { mFtpText = text; }
    bool IsRecording();
    CPreviewRecordingAdministrator2* GetPreviewAdministrator() const;

protected:
    CStatic* mFtpText;
};

// The state of a preview recording: the recording window's while it
// records, else "Ready" at "00:00:00".
class CPreviewRecordingWindow : public CRecordingWindow2 {
public:
    static constexpr const char* kReadyText = "Ready";
    static constexpr const char* kZeroTimecode = "00:00:00";

    CPreviewRecordingWindow();
    ~CPreviewRecordingWindow() override;

    void Refresh() override;
    CString CalculateStatus() override;
    CString CalculateTimecode() override;

private:
    bool IsRecording();
};
