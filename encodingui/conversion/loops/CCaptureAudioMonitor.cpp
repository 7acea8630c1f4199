#include "encodingui/conversion/loops/CCaptureAudioMonitor.h"

#include "basicutils/framework/CPersistObject.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/COutputType2.h"

CCaptureAudioMonitor::CCaptureAudioMonitor() : mOutput(nullptr), mRecorder(nullptr) {}

CCaptureAudioMonitor::CCaptureAudioMonitor(const CCaptureAudioMonitor& other)
    : CListener(other), mOutput(nullptr), mRecorder(nullptr) {
    UListenerUtils::Relisten(this, mOutput, other.mOutput);
    UListenerUtils::Relisten(this, mRecorder, other.mRecorder);
}

CCaptureAudioMonitor& CCaptureAudioMonitor::operator=(const CCaptureAudioMonitor& other) {
    if (this == &other)
        return *this;
    CListener::operator=(other);
    UListenerUtils::Relisten(this, mOutput, other.mOutput);
    UListenerUtils::Relisten(this, mRecorder, other.mRecorder);
    return *this;
}

CCaptureAudioMonitor::~CCaptureAudioMonitor() {
    UListenerUtils::Relisten(this, mOutput, static_cast<CMediaOutput2*>(nullptr));
    UListenerUtils::Relisten(this, mRecorder, static_cast<CLiveRecorder2*>(nullptr));
}

void CCaptureAudioMonitor::SetOutput(CMediaOutput2* output) {
    UListenerUtils::Relisten(this, mOutput, output);
    UpdateCaptureAudio();
}

void CCaptureAudioMonitor::SetRecorder(CLiveRecorder2* recorder) {
    UListenerUtils::Relisten(this, mRecorder, recorder);
    UpdateCaptureAudio();
}

bool CCaptureAudioMonitor::SwitchOffWhereNoAudio() {
    if (!mOutput || !mRecorder)
        return false;
    CFormatType* format = CFormatTypes::sFormatTypes().FindFileType(mOutput->GetSplitterType());
    if (!format)
        return false;
    if (!format->MayHaveAudio())
        mRecorder->SetCaptureAudio(false);
    return true;
}

void CCaptureAudioMonitor::UpdateFileType() { SwitchOffWhereNoAudio(); }

void CCaptureAudioMonitor::UpdateCaptureAudio() {
    // The switch-off can end either object's life through its listeners.
    if (SwitchOffWhereNoAudio() && mOutput && mRecorder)
        mOutput->SetWantsAudio(mRecorder->GetCaptureAudio());
}

bool CCaptureAudioMonitor::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied) {
        UListenerUtils::Forget(mOutput, p);
        UListenerUtils::Forget(mRecorder, p);
    }
    return CListener::ListenToMessage(message, p, q);
}

bool CCaptureAudioMonitor::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    switch (code) {
    case COutputType2::kOutputTypeSplitterTypeChanged:
        UpdateFileType();
        UpdateCaptureAudio();
        return true;
    case CPersistObject::kPersistObjectLoaded:
    case CLiveRecorder2::kLiveRecorderCaptureAudioChanged:
        UpdateCaptureAudio();
        return true;
    default:
        return CListener::Respond(code, sender, p1, p2);
    }
}
