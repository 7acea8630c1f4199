/*
 * Feeds a capture graph from recording devices by wrapping each device object and offering its
 * pins to the next stage. CreateSelf loads the devices, after which the pin counts become 1 and
 * the pins can be fetched; Release unloads the devices but keeps their objects, so CreateSelf can
 * run again. Pins are offered for processing only, so the other output kinds see a source without
 * pins. The video class builds on the audio class and switches its sound on or off with one flag.
 */
#include "graphengine/CCaptureInputFilters2.h"

#include "graphengine/CCaptureDevices2.h"

CAudioCaptureInputFilters2::CAudioCaptureInputFilters2(CDirectShowGraph* graph)
    : CInputFilters2(graph), mAudioDevice(new CAudioCapture2(graph, "Audio Capture")) {}

CAudioCaptureInputFilters2::~CAudioCaptureInputFilters2() {
    // The device is released before it is deleted. In a video object this is the second release of
    // the audio device, since the derived destructor has already called this method.
    CAudioCaptureInputFilters2::Release();
    delete mAudioDevice;
}

bool CAudioCaptureInputFilters2::CreateSelf() {
    if (mAudioDevice->Create()) {
        ResetErrorText();
        return true;
    }
    SetErrorText("Unable to load the audio device.");
    // Release is virtual, so in a video object this call unloads the video device too.
    Release();
    return false;
}

void CAudioCaptureInputFilters2::Release() { mAudioDevice->Release(); }

int CAudioCaptureInputFilters2::GetAudioPinCount(EOutputType kind) {
    // Without a loaded filter the count is 0, so callers that count first never ask for a pin too
    // early.
    return kind == kOutputProcessing && mAudioDevice->GetFilter() ? 1 : 0;
}

CFilterPin* CAudioCaptureInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return kind == kOutputProcessing && index == 0 ? mAudioDevice->GetAudioPin(0) : nullptr;
}

void CAudioCaptureInputFilters2::SetAudioSource(const char* name) { mAudioDevice->SetDisplayName(name); }

void CAudioCaptureInputFilters2::SetAudioConnector(const char* connector) { mAudioDevice->SetConnector(connector); }

void CAudioCaptureInputFilters2::SetVolume(bool automatic, BYTE level) { mAudioDevice->SetLevel(automatic, level); }

CVideoCaptureInputFilters2::CVideoCaptureInputFilters2(CDirectShowGraph* graph)
    : CAudioCaptureInputFilters2(graph), mVideoDevice(new CVideoCapture2(graph, "Video Capture")),
      mWantsAudio(true) {}

CVideoCaptureInputFilters2::~CVideoCaptureInputFilters2() {
    CVideoCaptureInputFilters2::Release();
    delete mVideoDevice;
}

bool CVideoCaptureInputFilters2::CreateSelf() {
    if (!mVideoDevice->Create()) {
        SetErrorText("Unable to load video device.");
        Release();
        return false;
    }
    // The video device comes first. With mWantsAudio false the audio device is not touched, so a
    // machine without one can still record the picture.
    if (mWantsAudio && !CAudioCaptureInputFilters2::CreateSelf()) {
        SetErrorText("Unable to load audio device.");
        Release();
        return false;
    }
    return true;
}

void CVideoCaptureInputFilters2::Release() {
    mVideoDevice->Release();
    CAudioCaptureInputFilters2::Release();
}

int CVideoCaptureInputFilters2::GetVideoPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mVideoDevice->GetFilter() ? 1 : 0;
}

CFilterPin* CVideoCaptureInputFilters2::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputProcessing && index == 0 ? mVideoDevice->GetVideoPin(0) : nullptr;
}

int CVideoCaptureInputFilters2::GetAudioPinCount(EOutputType kind) {
    // The flag hides the sound even while the audio device is loaded.
    return mWantsAudio ? CAudioCaptureInputFilters2::GetAudioPinCount(kind) : 0;
}

CFilterPin* CVideoCaptureInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return mWantsAudio ? CAudioCaptureInputFilters2::GetAudioPin(kind, index) : nullptr;
}

void CVideoCaptureInputFilters2::SetWidth(WORD width) { mVideoDevice->SetWidth(width); }

void CVideoCaptureInputFilters2::SetHeight(WORD height) { mVideoDevice->SetHeight(height); }

void CVideoCaptureInputFilters2::SetFrameRate(double rate) { mVideoDevice->SetFrameRate(rate); }

void CVideoCaptureInputFilters2::SetVideoDevice(const char* name) { mVideoDevice->SetDisplayName(name); }

// The filter is tested first, so an unloaded device is not asked and the answer is false.
bool CVideoCaptureInputFilters2::HasSettings() { return mVideoDevice->GetFilter() && mVideoDevice->HasSettings(); }

void CVideoCaptureInputFilters2::ShowSettings() {
    if (mVideoDevice->GetFilter())
        mVideoDevice->ShowSettings();
}
