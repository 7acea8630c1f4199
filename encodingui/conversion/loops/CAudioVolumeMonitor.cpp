#include "encodingui/conversion/loops/CAudioVolumeMonitor.h"

#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/admin/CDxTasks.h"
#include "mediadata/CCaptureSource2.h"

CAudioVolumeMonitor::CAudioVolumeMonitor() : mSource(nullptr), mRecorder(nullptr) {}

CAudioVolumeMonitor::CAudioVolumeMonitor(const CAudioVolumeMonitor& other)
    : CListener(), mSource(nullptr), mRecorder(other.mRecorder) {
    SetSource(other.mSource);
}

CAudioVolumeMonitor& CAudioVolumeMonitor::operator=(const CAudioVolumeMonitor& other) {
    if (this != &other) {
        SetSource(other.mSource);
        mRecorder = other.mRecorder;
    }
    return *this;
}

CAudioVolumeMonitor::~CAudioVolumeMonitor() { SetSource(nullptr); }

bool CAudioVolumeMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied)
        UListenerUtils::Forget(mSource, p);
    return CListener::ListenToMessage(message, p, q);
}

void CAudioVolumeMonitor::SetSource(CAudioSource2* source) {
    UListenerUtils::Relisten(this, mSource, source);
}

bool CAudioVolumeMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code != CAudioSource2::kAudioSourceAutoVolumeChanged &&
        code != CAudioSource2::kAudioSourceVolumeChanged)
        return CListener::Respond(code, sender, p1, p2);
    if (mRecorder && mSource)
        mRecorder->SetVolume(mSource->GetAutoVolume(), mSource->GetVolume());
    return true;
}
