/*
 * Carries the key-frame and latency numbers between two entry fields and a video track. A
 * committed entry arrives in ListenToMessage and is written to the track, while a change in the
 * track arrives in Respond and is written to the matching field. The track holds the values; with
 * no track the fields are left as they are.
 */
#include "encodingui/settings/output/CVideoKeyFrameController.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CVideoOutput2.h"

CVideoKeyFrameController::CVideoKeyFrameController() : mKeyFrameField(nullptr), mLatencyField(nullptr) {
    // GetObjectA's result is cast to CVideoOutput2 without a further check, so this type must be
    // set first.
    SetExpectedType(CVideoOutput2::kVideoOutputType);
}

CVideoKeyFrameController::~CVideoKeyFrameController() { SetControls(nullptr, nullptr); }

void CVideoKeyFrameController::SetControls(CEntryField* keyFrameField, CEntryField* latencyField) {
    // The helper gets the present field as well as the new one, so a second call can replace a
    // field.
    UControlUtils::FollowEntry(this, mKeyFrameField, keyFrameField);
    UControlUtils::FollowEntry(this, mLatencyField, latencyField);
}

bool CVideoKeyFrameController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mKeyFrameField)) {
            EnterKeyFrame();
            return true;
        }
        if (UControlUtils::IsSender(p, mLatencyField)) {
            EnterLatency();
            return true;
        }
    }
    // There is no return here: both fields are compared with the dead object, and the base class
    // still gets the message.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mKeyFrameField);
        UControlUtils::ForgetEntry(p, mLatencyField);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

void CVideoKeyFrameController::ReflectKeyFrame() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    if (track)
        UControlUtils::SetNumber(mKeyFrameField, static_cast<LONG>(track->GetKeyFrame()));
}

void CVideoKeyFrameController::ReflectLatency() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    if (track)
        UControlUtils::SetNumber(mLatencyField, track->GetLatency());
}

void CVideoKeyFrameController::EnterKeyFrame() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    if (!track || !UControlUtils::HasWindow(mKeyFrameField))
        return;
    // A refused number is replaced in the field by the track's current one.
    if (!track->SetKeyFrame(static_cast<ULONG>(UControlUtils::GetNumber(mKeyFrameField))))
        ReflectKeyFrame();
}

void CVideoKeyFrameController::EnterLatency() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    if (!track || !UControlUtils::HasWindow(mLatencyField))
        return;
    // The cast keeps the low 16 bits, so an entry of 70000 reaches SetLatency as 4464.
    if (!track->SetLatency(static_cast<unsigned short>(UControlUtils::GetNumber(mLatencyField))))
        ReflectLatency();
}

void CVideoKeyFrameController::Refresh() {
    ReflectKeyFrame();
    ReflectLatency();
}

const char* CVideoKeyFrameController::GetText() {
    CVideoOutput2* track = static_cast<CVideoOutput2*>(GetObjectA());
    if (!track)
        return CObjectController2::GetText();
    CString text;
    text.Format("Key Frame: %d, Latency: %d", static_cast<int>(track->GetKeyFrame()), track->GetLatency());
    // The local CString frees its buffer on return, so its own pointer cannot be the result. A
    // track with 10 and 4 gives "Key Frame: 10, Latency: 4".
    return UStringBuffer::Text(text);
}

bool CVideoKeyFrameController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Codes from other senders, and codes not listed here, go on to the base class.
    if (sender && sender == GetObjectA()) {
        if (code == CVideoOutput2::kVideoOutputKeyFrameChanged) {
            ReflectKeyFrame();
            return true;
        }
        if (code == CVideoOutput2::kVideoOutputLatencyChanged) {
            ReflectLatency();
            return true;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
