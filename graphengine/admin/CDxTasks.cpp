/*
 * Runs jobs that borrow the video window from a preview. Start takes the preview off the window
 * and calls PrepareToStart and StartSelf; Stop calls StopSelf and can give the window back.
 * CDxDirectTask fills these steps with one administrator, and CDxRecordingTask adds a recording
 * window, flashing buttons and pausing. Messages from the administrator and the progress dialog
 * arrive in ListenToMessage, where the end of a job stops the task.
 */
#include "graphengine/admin/CDxTasks.h"

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/admin/CRecordingWindow2.h"
#include "mfcutils/dialogs/CIconButtonFlasher.h"
#include "mfcutils/panels/StCursors.h"

CDxTask::CDxTask()
    : mProgress(kProgressInterval, nullptr), mRunning(false), mPreviewAdministrator(nullptr),
      mVideoWindow(nullptr) {
    mProgress.AddListener(this);
}

CDxTask::~CDxTask() {
    // Unregistered first, so the dialog cannot call into a task that is being destroyed. The Stop
    // below reaches only the empty CDxTask::StopSelf, which is why subclasses call Stop in their
    // own destructors.
    mProgress.RemoveListener(this);
    Stop(false);
}

void CDxTask::SetVideoWindow(CDirectShowAdministrator2* preview, CDirectShowWindow* window) {
    mPreviewAdministrator = preview;
    mVideoWindow = window;
}

bool CDxTask::Start() {
    StWaitCursor wait;
    if (mPreviewAdministrator) {
        // The task's own graph takes the window.
        mPreviewAdministrator->Stop();
        mPreviewAdministrator->Release();
        mPreviewAdministrator->SetVideoWindow(nullptr);
    }
    if (PrepareToStart() && StartSelf()) {
        mRunning = true;
        return true;
    }
    // Covers a refused check as well as a failed start. The preview has already lost the window by
    // then, so it must be restored here.
    Stop(true);
    return false;
}

bool CDxTask::PrepareToStart() {
    CString error = GetError();
    if (error.IsEmpty())
        return true;
    AfxMessageBox(error, MB_OK);
    return false;
}

CString CDxTask::GetError() { return CString(); }

bool CDxTask::StartSelf() { return false; }

void CDxTask::Stop(bool restorePreview) {
    // Cleared before StopSelf, so anything StopSelf triggers already sees the task as not running.
    mRunning = false;
    StopSelf();
    if (!restorePreview || !mPreviewAdministrator)
        return;
    StWaitCursor wait;
    mPreviewAdministrator->SetVideoWindow(mVideoWindow);
    if (mPreviewAdministrator->Create())
        mPreviewAdministrator->Pause();
}

void CDxTask::StopSelf() {}

bool CDxTask::IsRunning() { return mRunning; }

bool CDxTask::IsPaused() { return false; }

bool CDxTask::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CDirectShowAdministrator2::kStateChanged) {
        // Passed on with its original arguments, so listeners of the task can follow the
        // administrator without knowing it.
        Broadcast(message, p, q);
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

CDxDirectTask::CDxDirectTask() : mAdministrator(nullptr), mRetired(nullptr), mMessageDepth(0) {}

CDxDirectTask::~CDxDirectTask() {
    Stop(false);
    delete mRetired;
}

CDirectShowAdministrator2* CDxDirectTask::CreateAdministrator() { return CreateAdministratorSelf(); }

CDirectShowAdministrator2* CDxDirectTask::CreateAdministratorSelf() { return nullptr; }

void CDxDirectTask::DeleteAdministrator() {
    if (!mAdministrator)
        return;
    CDirectShowAdministrator2* administrator = mAdministrator;
    // Forgotten before it is stopped. If stopping it sends messages, this object is still
    // listening, and the handlers then find null and do not stop it a second time.
    mAdministrator = nullptr;
    administrator->Stop();
    administrator->Release();
    administrator->SetVideoWindow(nullptr);
    administrator->RemoveListener(this);
    // Its broadcast goes on to its other listeners after we return.
    if (mMessageDepth > 0) {
        delete mRetired;
        mRetired = administrator;
    } else {
        delete administrator;
    }
}

bool CDxDirectTask::StartSelf() {
    DeleteAdministrator();
    // Started from within a broadcast, the parked administrator may still be in use and waits for
    // a later start or the destructor.
    if (mMessageDepth == 0) {
        delete mRetired;
        mRetired = nullptr;
    }
    mAdministrator = CreateAdministrator();
    if (!mAdministrator)
        return false;
    // Registered before Create and Play, so state changes during the start are not missed. If
    // either fails, the administrator stays until the Stop in CDxTask::Start removes it.
    mAdministrator->AddListener(this);
    mAdministrator->SetVideoWindow(mVideoWindow);
    if (!mAdministrator->Create())
        return false;
    return mAdministrator->Play();
}

void CDxDirectTask::StopSelf() {
    DeleteAdministrator();
    mProgress.End();
}

// Asks the administrator instead of mRunning, so a paused job counts as running only if IsPlaying
// says so.
bool CDxDirectTask::IsRunning() { return mAdministrator && mAdministrator->IsPlaying(); }

bool CDxDirectTask::IsPaused() { return mAdministrator && mAdministrator->IsPaused(); }

bool CDxDirectTask::ListenToMessage(LONG message, void* p, void* q) {
    // Counts nested deliveries. On kJobEnded the depth goes from 0 to 1, Stop reaches
    // DeleteAdministrator, which sees 1 and parks the administrator, and the depth returns to 0
    // for the next start to delete it.
    ++mMessageDepth;
    bool handled = true;
    if (message == CDirectShowAdministrator2::kJobEnded || message == CProgressDialog::kProgressCancel) {
        if (mAdministrator)
            Stop(true);
    } else {
        handled = CDxTask::ListenToMessage(message, p, q);
    }
    --mMessageDepth;
    return handled;
}

void CDxDirectTask::Snap() {
    if (mAdministrator)
        mAdministrator->Snap();
}

bool CDxDirectTask::IsFullScreen() { return mAdministrator && mAdministrator->IsFullScreen(); }

void CDxDirectTask::ShowFullScreen(bool fullScreen) {
    if (mAdministrator)
        mAdministrator->ShowFullScreen(fullScreen);
}

CDxRecordingTask::CDxRecordingTask()
    : mRecordButton(nullptr), mPauseButton(nullptr), mRecordingWindow(nullptr) {}

// Stops while this class's StopSelf can still be called, so the recording window lets go of the
// administrator before it is deleted.
CDxRecordingTask::~CDxRecordingTask() { Stop(false); }

void CDxRecordingTask::SetButtons(CIconButtonFlasher* record, CIconButtonFlasher* pause) {
    mRecordButton = record;
    mPauseButton = pause;
}

CDirectShowAdministrator2* CDxRecordingTask::CreateAdministrator() {
    CDirectShowAdministrator2* administrator = CDxDirectTask::CreateAdministrator();
    // Also passes on a null administrator, so the window does not keep pointing at an earlier one.
    if (mRecordingWindow)
        mRecordingWindow->SetAdministrator(administrator);
    return administrator;
}

void CDxRecordingTask::StopSelf() {
    // Must come before the base call, which may delete the administrator the window points to.
    if (mRecordingWindow)
        mRecordingWindow->SetAdministrator(nullptr);
    CDxDirectTask::StopSelf();
}

bool CDxRecordingTask::PrepareToStart() {
    if (mAdministrator && mAdministrator->IsPlaying())
        return true;
    return CDxDirectTask::PrepareToStart();
}

bool CDxRecordingTask::StartSelf() {
    // Resumes on the same administrator; the base version would delete it and begin a new job.
    if (mAdministrator && mAdministrator->IsPaused()) {
        mAdministrator->Play();
        return true;
    }
    return CDxDirectTask::StartSelf();
}

void CDxRecordingTask::Pause() {
    if (!mAdministrator)
        return;
    if (mAdministrator->IsPaused())
        mAdministrator->Play();
    else
        mAdministrator->Pause();
}

// Each button is set on every call, so one that no longer applies is switched off. Without an
// administrator both go off.
void CDxRecordingTask::FlashButtons() {
    if (mRecordButton)
        mRecordButton->Activate(mAdministrator && mAdministrator->IsPlaying());
    if (mPauseButton)
        mPauseButton->Activate(mAdministrator && mAdministrator->IsPaused());
}

bool CDxRecordingTask::ListenToMessage(LONG message, void* p, void* q) {
    // Buttons are updated before the message is passed on, so listeners of the task find them
    // already in step.
    if (message == CDirectShowAdministrator2::kStateChanged)
        FlashButtons();
    return CDxDirectTask::ListenToMessage(message, p, q);
}
