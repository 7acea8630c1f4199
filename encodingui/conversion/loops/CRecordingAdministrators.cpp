/*
 * Builds the filter chains for three kinds of capture job: sound from an audio device, a video
 * device with optional sound, and a live preview that can turn into a recording. The create
 * methods put a new chain into a base-class member and answer whether that worked, copying the
 * held source, recorder or server settings into it at that moment. The preview class runs one
 * graph at a time, and mRecording decides whether its processing side writes a file or discards
 * the data. Switching therefore means stopping, releasing, changing the flag, creating and
 * playing, in that order. A timer copies the upload state into a borrowed text control meanwhile.
 */
#include "encodingui/conversion/loops/CRecordingAdministrators.h"

#include "contracts/ESplitterType.h"
#include "graphengine/bridges/CCaptureBridges.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/inputs/CCaptureInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"

namespace {

bool IsKnownAudioDevice(const char* name) {
    // Without a device list no name is known, so the answer is false rather than a call through a
    // null pointer.
    return CAudioDevicesInfo::sInfo && CAudioDevicesInfo::sInfo->Find(name);
}

// A render side that shows what is recorded at any size, with or without stills.
CRenderOutputFilters2* MakeRenderOutput(CDirectShowGraph* graph, bool snapShot) {
    CRenderOutputFilters2* output = new CRenderOutputFilters2(graph);
    output->SetWantsSnapShot(snapShot);
    output->SetVideoFreeScale(true);
    return output;
}

} // namespace

// ---------------------------------------------------------------------------

CAudioRecordingAdministrator2::CAudioRecordingAdministrator2() {}

CAudioRecordingAdministrator2::CAudioRecordingAdministrator2(const CAudioRecordingAdministrator2& other)
    : CMediaWriterAdministrator2(other), mAudioSource(other.mAudioSource) {}

CAudioRecordingAdministrator2&
CAudioRecordingAdministrator2::operator=(const CAudioRecordingAdministrator2& other) {
    if (this != &other) {
        CMediaWriterAdministrator2::operator=(other);
        mAudioSource = other.mAudioSource;
    }
    return *this;
}

CAudioRecordingAdministrator2::~CAudioRecordingAdministrator2() {}

bool CAudioRecordingAdministrator2::CreateInputFilters() {
    // The name is checked before anything is allocated, so a refusal leaves mInputFilters as it
    // was and only sets the error text with the device's name.
    if (!IsKnownAudioDevice(mAudioSource.GetName())) {
        CString text;
        text.Format(kUnknownDeviceFormat, static_cast<const char*>(mAudioSource.GetName()));
        SetErrorText(text);
        return false;
    }
    CAudioCaptureInputFilters2* input = new CAudioCaptureInputFilters2(mGraph);
    // The source is read here, when the chain is built; a later SetAudioSource changes only the
    // stored copy and shows in the next chain. SetVolume is the one setter here that also reaches
    // an existing chain.
    input->SetAudioSource(mAudioSource.GetName());
    input->SetAudioConnector(mAudioSource.GetConnector());
    input->SetVolume(mAudioSource.GetAutoVolume(), mAudioSource.GetVolume());
    mInputFilters = input;
    return true;
}

bool CAudioRecordingAdministrator2::CreateBridgeFilters() {
    mBridgeFilters = new CAudioIndicatorBridge(mGraph);
    return true;
}

bool CAudioRecordingAdministrator2::CreateRenderOutputFilters() {
    mRenderOutputFilters = MakeRenderOutput(mGraph, false);
    return true;
}

void CAudioRecordingAdministrator2::SetVolume(bool automatic, BYTE level) {
    mAudioSource.SetAutoVolume(automatic);
    mAudioSource.SetVolume(level);
    // The cast holds because CreateInputFilters stores a CAudioCaptureInputFilters2; a derived
    // class that builds another input must override this too. Before the chain exists the stored
    // values suffice, as CreateInputFilters reads them.
    if (mInputFilters)
        static_cast<CAudioCaptureInputFilters2*>(mInputFilters)->SetVolume(automatic, level);
}

// ---------------------------------------------------------------------------

CCamRecordingAdministrator2::CCamRecordingAdministrator2() {}

CCamRecordingAdministrator2::CCamRecordingAdministrator2(const CCamRecordingAdministrator2& other)
    : CMediaWriterAdministrator2(other), mRecorder(other.mRecorder) {}

CCamRecordingAdministrator2&
CCamRecordingAdministrator2::operator=(const CCamRecordingAdministrator2& other) {
    if (this != &other) {
        CMediaWriterAdministrator2::operator=(other);
        mRecorder = other.mRecorder;
    }
    return *this;
}

CCamRecordingAdministrator2::~CCamRecordingAdministrator2() {}

bool CCamRecordingAdministrator2::CreateInputFilters() {
    CVideoCaptureInputFilters2* input = new CVideoCaptureInputFilters2(mGraph);
    // The device name is passed on without a lookup, so unlike the audio administrator this method
    // answers true for any name.
    input->SetVideoDevice(mRecorder.GetVideoSource().GetName());
    input->SetWidth(mRecorder.GetWidth());
    input->SetHeight(mRecorder.GetHeight());
    input->SetWantsAudio(mRecorder.GetCaptureAudio());
    CAudioSource2& audio = mRecorder.GetAudioSource();
    input->SetAudioSource(audio.GetName());
    input->SetAudioConnector(audio.GetConnector());
    input->SetVolume(audio.GetAutoVolume(), audio.GetVolume());
    mInputFilters = input;
    return true;
}

bool CCamRecordingAdministrator2::CreateBridgeFilters() {
    mBridgeFilters = new CVideoCaptureBridge(mGraph);
    return true;
}

// ---------------------------------------------------------------------------

CPreviewRecordingAdministrator2::CPreviewRecordingAdministrator2() : mRecording(false), mFtpText(nullptr) {
    mTimer.AddListener(this);
}

// A copy starts as a preview even when the other one is recording. It has a timer of its own, on
// which it must register itself, while the text control is shared because it is only borrowed.
CPreviewRecordingAdministrator2::CPreviewRecordingAdministrator2(const CPreviewRecordingAdministrator2& other)
    : CMediaWriterAdministrator2(other), mRecording(false), mFtpInfo(other.mFtpInfo),
      mFtpText(other.mFtpText) {
    mTimer.AddListener(this);
}

CPreviewRecordingAdministrator2&
CPreviewRecordingAdministrator2::operator=(const CPreviewRecordingAdministrator2& other) {
    if (this != &other) {
        CMediaWriterAdministrator2::operator=(other);
        // The recording flag and the timer stay the target's own, since they describe its graph
        // and not its settings. New server data is used when the next writer is created.
        mFtpInfo = other.mFtpInfo;
        mFtpText = other.mFtpText;
    }
    return *this;
}

CPreviewRecordingAdministrator2::~CPreviewRecordingAdministrator2() {
    // The timer is switched off before the listener goes, so no tick is left to reach an object
    // that is being destroyed.
    mTimer.Deactivate();
    mTimer.RemoveListener(this);
}

bool CPreviewRecordingAdministrator2::CreateRenderOutputFilters() {
    mRenderOutputFilters = MakeRenderOutput(mGraph, true);
    return true;
}

bool CPreviewRecordingAdministrator2::CreateProcessingOutputFilters() {
    // StartRecording and StopRecording set the flag before they call Create, and this is where it
    // takes effect.
    if (!mRecording) {
        CNilOutputFilters2* preview = new CNilOutputFilters2(mGraph);
        preview->SetOutputType(kOutputProcessing);
        mProcessingOutputFilters = preview;
        return true;
    }
    if (!CMediaWriterAdministrator2::CreateProcessingOutputFilters())
        return false;
    // The cast relies on the base having created a CFileOutputFilters2. The server settings are
    // handed over for every output type, not just for image uploads.
    CFileOutputFilters2* writer = static_cast<CFileOutputFilters2*>(mProcessingOutputFilters);
    writer->SetFtpServer(mFtpInfo.GetServer());
    writer->SetFtpPath(mFtpInfo.GetPath1());
    writer->SetFtpUserName(mFtpInfo.GetUserNameA());
    writer->SetFtpPassword(mFtpInfo.GetPassword());
    writer->SetFtpPort(mFtpInfo.GetPort());
    writer->SetFtpPassive(mFtpInfo.GetPassive());
    return true;
}

bool CPreviewRecordingAdministrator2::ListenToMessage(LONG message, void* p, void* q) {
    // Both the message and the sender are compared, so a tick from another timer goes on to the
    // base.
    if (message == CTimer::kTimerTick && p == &mTimer) {
        RefreshFtpText();
        return true;
    }
    return CMediaWriterAdministrator2::ListenToMessage(message, p, q);
}

bool CPreviewRecordingAdministrator2::StartRecording() {
    if (mRecording)
        return false;
    Stop();
    Release();
    // The flag must be set before Create, or the new graph would get the nil output again. It also
    // lets StopRecording below do its work after a failure: it releases the half-built graph and
    // brings back the preview.
    mRecording = true;
    if (!Create() || !Play()) {
        StopRecording();
        return false;
    }
    // The text control is looked at only here, so one that is set during a recording gets no timed
    // updates until the next start.
    if (mMediaOutput.GetSplitterType() == kSplitterImageUpload && mFtpText)
        mTimer.Activate(kFtpTextPeriod);
    return true;
}

bool CPreviewRecordingAdministrator2::PauseRecording() {
    if (!mRecording)
        return false;
    return Pause();
}

bool CPreviewRecordingAdministrator2::StopRecording() {
    // Switched off before the check, so the timer is idle after every call, whether or not a
    // recording was running.
    mTimer.Deactivate();
    if (!mRecording)
        return false;
    Stop();
    Release();
    // Cleared after the old graph is released and before the new one is created, so that the
    // rebuilt graph is a preview. A false answer can thus mean that nothing was recording or that
    // the preview did not come back.
    mRecording = false;
    return Create() && Play();
}

void CPreviewRecordingAdministrator2::RefreshFtpText() {
    if (!mFtpText || !mFtpText->GetSafeHwnd())
        return;
    // Stays empty when there is no processing chain, which clears an old text from the control.
    CString status;
    if (mProcessingOutputFilters)
        status = mProcessingOutputFilters->GetStatus();
    CString shown;
    mFtpText->GetWindowText(shown);
    // Ticks come often and the state changes seldom; writing only a different text spares the
    // control needless repainting.
    if (shown != status)
        mFtpText->SetWindowText(status);
}
