/*
 * Runs a preview and, on demand, a recording on one and the same administrator, and shows the
 * recording's state. Start brings up the preview; StartRecording, PauseRecording and StopRecording
 * then act on the administrator that is already there. It is cast to its preview type at each use,
 * so a missing one or one of another kind counts as not recording and makes these three return
 * false.
 */
#include "encodingui/conversion/loops/CPreviewRecordingTask.h"

#include "encodingui/conversion/loops/CRecordingAdministrators.h"
#include "mfcutils/dialogs/CIconButtonFlasher.h"

CPreviewRecordingTask::CPreviewRecordingTask() : mFtpText(nullptr) {}

CPreviewRecordingTask::~CPreviewRecordingTask() {}

CPreviewRecordingAdministrator2* CPreviewRecordingTask::GetPreviewAdministrator() const {
    return dynamic_cast<CPreviewRecordingAdministrator2*>(mAdministrator);
}

bool CPreviewRecordingTask::IsRecording() {
    CPreviewRecordingAdministrator2* administrator = GetPreviewAdministrator();
    return administrator && administrator->IsRecording();
}

bool CPreviewRecordingTask::Start() {
    // The window's own preview gives way to this task's.
    if (mPreviewAdministrator) {
        // This comes before the steps that can fail, so the window's preview stays stopped even
        // when the start below does not succeed.
        mPreviewAdministrator->Stop();
        mPreviewAdministrator->Release();
        mPreviewAdministrator->SetVideoWindow(nullptr);
    }
    if (!PrepareToStart() || !StartSelf())
        return false;
    mRunning = true;
    return true;
}

// Start reaches this override through the virtual call. PrepareToRecord names CDxTask's version
// explicitly to get the real check.
bool CPreviewRecordingTask::PrepareToStart() { return true; }

bool CPreviewRecordingTask::PrepareToRecord() {
    // The recording task's own check passes while the preview plays: the
    // settings are checked here, before anything is written.
    if (!CDxTask::PrepareToStart())
        return false;
    // Handed over at each recording, so SetFtpText takes effect if called at any time before that.
    if (CPreviewRecordingAdministrator2* administrator = GetPreviewAdministrator())
        administrator->SetFtpText(mFtpText);
    return true;
}

bool CPreviewRecordingTask::StartRecording() {
    CPreviewRecordingAdministrator2* administrator = GetPreviewAdministrator();
    // A paused recording just plays on, without a second settings check.
    if (administrator && administrator->IsRecording() && administrator->IsPaused()) {
        administrator->Play();
        return true;
    }
    if (!PrepareToRecord())
        return false;
    // Fetched again because PrepareToRecord is virtual and a subclass may change the administrator
    // there.
    administrator = GetPreviewAdministrator();
    if (!administrator)
        return false;
    CWaitCursor wait;
    return administrator->StartRecording();
}

bool CPreviewRecordingTask::PauseRecording() {
    CPreviewRecordingAdministrator2* administrator = GetPreviewAdministrator();
    if (!administrator)
        return false;
    // Pause while paused resumes.
    if (administrator->IsRecording() && administrator->IsPaused()) {
        administrator->Play();
        // False says that the recording is not paused now, so callers cannot read it as a failure
        // alone.
        return false;
    }
    return administrator->PauseRecording();
}

bool CPreviewRecordingTask::StopRecording() {
    CPreviewRecordingAdministrator2* administrator = GetPreviewAdministrator();
    if (!administrator)
        return false;
    CWaitCursor wait;
    return administrator->StopRecording();
}

void CPreviewRecordingTask::FlashButtons() {
    CPreviewRecordingAdministrator2* administrator = GetPreviewAdministrator();
    // False without an administrator, which keeps the calls below from using a null pointer. Both
    // buttons are still told to stop flashing then.
    bool recording = administrator && administrator->IsRecording();
    if (mRecordButton)
        mRecordButton->Activate(recording && administrator->IsPlaying());
    if (mPauseButton)
        mPauseButton->Activate(recording && administrator->IsPaused());
}

// The automatic flag is ignored. The volume goes to the administrator whatever its type, so no
// cast is needed.
void CPreviewRecordingTask::SetVolume(bool, BYTE volume) {
    if (mAdministrator)
        mAdministrator->SetVolume(volume);
}

// ---------------------------------------------------------------------------

CPreviewRecordingWindow::CPreviewRecordingWindow() {}

CPreviewRecordingWindow::~CPreviewRecordingWindow() {}

bool CPreviewRecordingWindow::IsRecording() {
    CPreviewRecordingAdministrator2* administrator =
        dynamic_cast<CPreviewRecordingAdministrator2*>(mAdministrator);
    return administrator && administrator->IsRecording();
}

// Outside a recording, Stop is called at each refresh in place of the base class's update.
void CPreviewRecordingWindow::Refresh() {
    if (IsRecording())
        CRecordingWindow2::Refresh();
    else
        Stop();
}

CString CPreviewRecordingWindow::CalculateStatus() {
    return IsRecording() ? CRecordingWindow2::CalculateStatus() : CString(kReadyText);
}

CString CPreviewRecordingWindow::CalculateTimecode() {
    return IsRecording() ? CRecordingWindow2::CalculateTimecode() : CString(kZeroTimecode);
}
