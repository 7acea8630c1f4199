/*
 * Runs a CDxLoop2 as a task: StartSelf builds and starts it, and the progress dialog's Cancel and
 * Skip are passed to it. The loop's kLoopEnded, also sent after a cancel, is what stops the task.
 */
#include "graphengine/admin/CDxLoopTask.h"

#include "graphengine/admin/CDxLoop2.h"

CDxLoopTask::CDxLoopTask() : mLoop(nullptr) {}

CDxLoopTask::~CDxLoopTask() {
    // Must happen here, since the base destructor can no longer reach this class's StopSelf.
    Stop(false);
    delete mLoop;
}

CDxLoop2* CDxLoopTask::CreateLoop() { return CreateLoopSelf(); }

bool CDxLoopTask::StartSelf() {
    delete mLoop;
    mLoop = CreateLoop();
    if (!mLoop)
        return false;
    mLoop->AddListener(this);
    mLoop->SetVideoWindow(mVideoWindow);
    if (!mLoop->Start())
        return false;
    // The dialog opens only after an item has started, so an empty batch shows none.
    mProgress.SetAction(mLoop, true);
    mProgress.Start(mTitle);
    return true;
}

void CDxLoopTask::StopSelf() {
    if (mLoop) {
        mLoop->SetVideoWindow(nullptr);
        // Unregistered before Reset, so nothing sent from here on comes back into this task.
        mLoop->RemoveListener(this);
        // The loop stays until the next start: this may run inside its broadcast.
        mLoop->Reset();
    }
    mProgress.End();
}

void CDxLoopTask::OnItemEnd() {}

bool CDxLoopTask::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CDxLoop2::kLoopEnded:
        Stop(true);
        return true;
    case CDxLoop2::kItemDone:
        OnItemEnd();
        return true;
    case CProgressDialog::kProgressCancel:
        if (mLoop)
            mLoop->Cancel();
        return true;
    case CProgressDialog::kProgressSkip:
        if (mLoop)
            mLoop->Skip();
        return true;
    default:
        return CDxTask::ListenToMessage(message, p, q);
    }
}
