/*
 * Walks a list of jobs on one reused administrator. Start creates it and calls ProcessNext, which
 * asks NextItem and ProcessItem until a job starts or the list ends. When the administrator
 * reports kJobEnded, OnComplete releases it and moves on, so the walk advances from inside the
 * administrator's own broadcast. mMessageDepth marks that time, and an administrator dropped
 * during it is parked in mRetired.
 */
#include "graphengine/admin/CDxLoop2.h"

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "mfcutils/panels/StCursors.h"

CDxLoop2::CDxLoop2() : mAdministrator(nullptr), mVideoWindow(nullptr), mRetired(nullptr), mMessageDepth(0) {}

// The depth and the parked administrator belong to the object being copied, so the copy starts
// without them.
CDxLoop2::CDxLoop2(const CDxLoop2& other)
    : CListener(other), CBroadcaster(other), CWindowsProgressAction(other), mAdministrator(nullptr),
      mVideoWindow(other.mVideoWindow), mRetired(nullptr), mMessageDepth(0) {}

CDxLoop2& CDxLoop2::operator=(const CDxLoop2& other) {
    if (this != &other) {
        CWindowsProgressAction::operator=(other);
        mVideoWindow = other.mVideoWindow;
    }
    return *this;
}

CDxLoop2::~CDxLoop2() {
    CDxLoop2::Reset();
    delete mRetired;
}

void CDxLoop2::DeleteAdministrator() {
    if (!mAdministrator)
        return;
    CDirectShowAdministrator2* administrator = mAdministrator;
    mAdministrator = nullptr;
    administrator->RemoveListener(this);
    // Above 0 the caller is still inside this administrator's broadcast, and deleting it would
    // destroy the object whose code is running.
    if (mMessageDepth > 0) {
        administrator->Release();
        delete mRetired;
        mRetired = administrator;
    } else {
        delete administrator;
    }
}

void CDxLoop2::Reset() { DeleteAdministrator(); }

CDirectShowAdministrator2* CDxLoop2::CreateAdministrator() { return CreateAdministratorSelf(); }

bool CDxLoop2::Start() {
    if (mAdministrator && mAdministrator->IsPaused()) {
        mAdministrator->Play();
        return true;
    }
    StWaitCursor wait;
    // At depth 0 no broadcast is under way, so the parked administrator can go.
    if (mMessageDepth == 0) {
        delete mRetired;
        mRetired = nullptr;
    }
    if (!mAdministrator) {
        mAdministrator = CreateAdministrator();
        if (mAdministrator)
            mAdministrator->AddListener(this);
    }
    if (!mAdministrator)
        return false;
    mAdministrator->SetVideoWindow(mVideoWindow);
    return ProcessNext();
}

bool CDxLoop2::ProcessNext() {
    StWaitCursor wait;
    // Items that fail to start are passed over: if the first two fail and the third starts,
    // FailItem runs twice and kItemStarted goes out once.
    while (NextItem()) {
        if (ProcessItem()) {
            Broadcast(kItemStarted, this, nullptr);
            return true;
        }
        FailItem();
    }
    FinishLoop();
    Broadcast(kLoopEnded, this, nullptr);
    return false;
}

void CDxLoop2::OnComplete() {
    if (!mAdministrator)
        return;
    mAdministrator->Stop();
    mAdministrator->Release();
    Broadcast(kItemDone, this, nullptr);
    ProcessNext();
}

// Unlike OnComplete it sends no kItemDone, so skipped items do not count as finished.
void CDxLoop2::Skip() {
    if (!mAdministrator)
        return;
    mAdministrator->Stop();
    mAdministrator->Release();
    ProcessNext();
}

void CDxLoop2::Cancel() {
    if (!mAdministrator)
        return;
    mAdministrator->Stop();
    mAdministrator->Release();
    // Dropped before the broadcast; FinishLoop is not called on this path.
    DeleteAdministrator();
    Broadcast(kLoopEnded, this, nullptr);
}

void CDxLoop2::Pause() {
    if (!mAdministrator)
        return;
    if (mAdministrator->IsPaused())
        mAdministrator->Play();
    else
        mAdministrator->Pause();
}

bool CDxLoop2::NextItem() { return false; }

bool CDxLoop2::ProcessItem() { return false; }

void CDxLoop2::FailItem() {}

void CDxLoop2::FinishLoop() {}

void CDxLoop2::SetVideoWindow(CDirectShowWindow* window) {
    mVideoWindow = window;
    if (mAdministrator)
        mAdministrator->SetVideoWindow(window);
}

bool CDxLoop2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CDirectShowAdministrator2::kJobEnded) {
        ++mMessageDepth;
        OnComplete();
        --mMessageDepth;
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}
