/*
 * Builds the source end of a capture graph from audio, video and screen capture devices and offers
 * their output pins for further connection. Setters pass values to device objects, CreateSelf
 * creates the filters, the pin getters expose them, and Release gives the filters up while the
 * objects stay. The video and screen classes extend the audio class, so its device sits beside
 * theirs and is created only when audio is wanted. The indicator class also needs Prepare before
 * CreateSelf and Connect after it, because its sound runs through further filters. A failed
 * CreateSelf sets an error text and releases what was already created.
 */
#include "graphengine/inputs/CCaptureInputFilters2.h"

#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/inputs/CCaptureDevices2.h"
#include "graphengine/inputs/CScreenCaptureFilter.h"
#include "graphengine/inputs/CTeeFilters.h"
#include "platform/dshowbase/CMediaType.h"

#include <mmreg.h>
#include <uuids.h>

CAudioCaptureInputFilters2::CAudioCaptureInputFilters2(CDirectShowGraph* graph)
    : CInputFilters2(graph), mAudioDevice(new CAudioCapture2(graph, "Audio Capture")) {}

CAudioCaptureInputFilters2::~CAudioCaptureInputFilters2() {
    // The qualified name shows which version runs: during destruction a virtual call no longer
    // reaches derived classes. Derived destructors release this device too, so its Release has to
    // bear repeated calls.
    CAudioCaptureInputFilters2::Release();
    delete mAudioDevice;
}

bool CAudioCaptureInputFilters2::CreateSelf() {
    if (mAudioDevice->Create()) {
        ResetErrorText();
        return true;
    }
    SetErrorText("Unable to load the audio device.");
    // Release is virtual, so when a derived class has called this method, its own filters are
    // released here as well.
    Release();
    return false;
}

void CAudioCaptureInputFilters2::Release() { mAudioDevice->Release(); }

// The processing kind alone has a pin, and only while the device has a filter.
int CAudioCaptureInputFilters2::GetAudioPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mAudioDevice->GetFilter() ? 1 : 0;
}

// Checks kind and index but not the filter; GetAudioPinCount is what tells whether the device is
// loaded.
CFilterPin* CAudioCaptureInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return kind == kOutputProcessing && index == 0 ? mAudioDevice->GetAudioPin(0) : nullptr;
}

void CAudioCaptureInputFilters2::SetAudioSource(const char* name) { mAudioDevice->SetDisplayName(name); }

void CAudioCaptureInputFilters2::SetAudioConnector(const char* connector) {
    mAudioDevice->SetConnector(connector);
}

void CAudioCaptureInputFilters2::SetVolume(bool automatic, BYTE level) {
    mAudioDevice->SetLevel(automatic, level);
}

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
    // With audio unwanted the audio device is not touched and the video device alone decides the
    // result. If audio fails, the video device created above is given up too, so no half-built
    // input remains. The text set here replaces the one from the audio class.
    if (mWantsAudio && !CAudioCaptureInputFilters2::CreateSelf()) {
        SetErrorText("Unable to load audio device.");
        Release();
        return false;
    }
    return true;
}

void CVideoCaptureInputFilters2::Release() {
    mVideoDevice->Release();
    // Done whether or not audio is wanted, so that changing mWantsAudio after CreateSelf cannot
    // leave the audio device loaded.
    CAudioCaptureInputFilters2::Release();
}

int CVideoCaptureInputFilters2::GetVideoPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mVideoDevice->GetFilter() ? 1 : 0;
}

CFilterPin* CVideoCaptureInputFilters2::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputProcessing && index == 0 ? mVideoDevice->GetVideoPin(0) : nullptr;
}

// The flag is read on each call: SetWantsAudio(false) after a successful CreateSelf hides the
// audio pin at once, although the device keeps its filter.
int CVideoCaptureInputFilters2::GetAudioPinCount(EOutputType kind) {
    return mWantsAudio ? CAudioCaptureInputFilters2::GetAudioPinCount(kind) : 0;
}

CFilterPin* CVideoCaptureInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return mWantsAudio ? CAudioCaptureInputFilters2::GetAudioPin(kind, index) : nullptr;
}

// The size and rate setters only store values in the device object; no filter is changed here.
void CVideoCaptureInputFilters2::SetWidth(WORD width) { mVideoDevice->SetWidth(width); }

void CVideoCaptureInputFilters2::SetHeight(WORD height) { mVideoDevice->SetHeight(height); }

void CVideoCaptureInputFilters2::SetFrameRate(double rate) { mVideoDevice->SetFrameRate(rate); }

void CVideoCaptureInputFilters2::SetVideoDevice(const char* name) { mVideoDevice->SetDisplayName(name); }

bool CVideoCaptureInputFilters2::HasSettings() {
    // The filter check comes first, so a device that is not loaded answers false without being
    // asked.
    return mVideoDevice->GetFilter() && mVideoDevice->HasSettings();
}

void CVideoCaptureInputFilters2::ShowSettings() {
    if (mVideoDevice->GetFilter())
        mVideoDevice->ShowSettings();
}

CVideoCapture3dInputFilters2::CVideoCapture3dInputFilters2(CDirectShowGraph* graph)
    : CVideoCaptureInputFilters2(graph), mVideoDevice2(new CVideoCapture2(graph, "Video Capture 2")),
      mHasDevice2(false) {}

CVideoCapture3dInputFilters2::~CVideoCapture3dInputFilters2() {
    CVideoCapture3dInputFilters2::Release();
    delete mVideoDevice2;
}

// Overrides the virtual setter so that one call keeps both devices at the same width; height and
// frame rate work the same way.
void CVideoCapture3dInputFilters2::SetWidth(WORD width) {
    CVideoCaptureInputFilters2::SetWidth(width);
    mVideoDevice2->SetWidth(width);
}

void CVideoCapture3dInputFilters2::SetHeight(WORD height) {
    CVideoCaptureInputFilters2::SetHeight(height);
    mVideoDevice2->SetHeight(height);
}

void CVideoCapture3dInputFilters2::SetFrameRate(double rate) {
    CVideoCaptureInputFilters2::SetFrameRate(rate);
    mVideoDevice2->SetFrameRate(rate);
}

bool CVideoCapture3dInputFilters2::CreateSelf() {
    // The second device is tried only after the first video device and any wanted audio have
    // succeeded, and only if it was named. Without a name the result rests on the base class
    // alone.
    if (!CVideoCaptureInputFilters2::CreateSelf() || (mHasDevice2 && !mVideoDevice2->Create())) {
        SetErrorText("Unable to load the second video device.");
        Release();
        return false;
    }
    return true;
}

void CVideoCapture3dInputFilters2::Release() {
    mVideoDevice2->Release();
    CVideoCaptureInputFilters2::Release();
}

int CVideoCapture3dInputFilters2::GetVideoPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mVideoDevice->GetFilter() ? 2 : 0;
}

CFilterPin* CVideoCapture3dInputFilters2::GetVideoPin(EOutputType kind, int index) {
    if (kind != kOutputProcessing)
        return nullptr;
    // The index chooses the device, not one of its pins: 0 is pin 0 of the first device, 1 is pin
    // 0 of the second, and other values give null.
    if (index == 0)
        return mVideoDevice->GetVideoPin(0);
    return index == 1 ? mVideoDevice2->GetVideoPin(0) : nullptr;
}

void CVideoCapture3dInputFilters2::SetVideoDevice2(const char* name) {
    mVideoDevice2->SetDisplayName(name);
    // Null and "" both mean no second device, so passing "" after a real name makes the next
    // CreateSelf leave it out. The null test must stay in front of the dereference.
    mHasDevice2 = name && *name;
}

bool CVideoCapture3dInputFilters2::HasSettings2() {
    return mVideoDevice2->GetFilter() && mVideoDevice2->HasSettings();
}

void CVideoCapture3dInputFilters2::ShowSettings2() {
    if (mVideoDevice2->GetFilter())
        mVideoDevice2->ShowSettings();
}

// The default format is 22050 samples a second, 2 channels and 16 bits, which is 22050 * 2 * 2 =
// 88200 bytes a second. The three helper filters stay null until Prepare.
CAudioCaptureWithIndicatorInputFilters2::CAudioCaptureWithIndicatorInputFilters2(CDirectShowGraph* graph)
    : CAudioCaptureInputFilters2(graph), mSampleRate(22050), mChannelCount(2), mBitsPerSample(16),
      mUseDoubleBuffer(true), mDoubleBuffer(nullptr), mTee(nullptr), mIndicator(nullptr) {}

CAudioCaptureWithIndicatorInputFilters2::~CAudioCaptureWithIndicatorInputFilters2() {
    CAudioCaptureWithIndicatorInputFilters2::Release();
    delete mDoubleBuffer;
    delete mTee;
    delete mIndicator;
}

// Makes each helper object once and keeps it on later calls. It has to run before CreateSelf,
// which passes over null helpers, and before Connect, which fails without a tee and an indicator.
bool CAudioCaptureWithIndicatorInputFilters2::Prepare() {
    if (!CAudioCaptureInputFilters2::Prepare())
        return false;
    if (mUseDoubleBuffer && !mDoubleBuffer)
        mDoubleBuffer = new CDoubleBuffer(mGraph, "Double Buffer");
    if (!mTee)
        mTee = new CTeeFilter(mGraph, "Tee");
    if (!mIndicator)
        mIndicator = new CAudioIndicatorFilter(mGraph, "Audio Indicator");
    return true;
}

bool CAudioCaptureWithIndicatorInputFilters2::CreateSelf() {
    // On failure the base class has already called the virtual Release, which is this class's own,
    // so nothing is left to undo.
    if (!CAudioCaptureInputFilters2::CreateSelf())
        return false;
    const char* failure = nullptr;
    // The chain stops at the first failure: if the tee fails, the indicator is not tried and the
    // text names the tee. A null helper counts as no failure.
    if (mDoubleBuffer && !mDoubleBuffer->Create())
        failure = "Unable to create double buffer.";
    else if (mTee && !mTee->Create())
        failure = "Unable to create Tee.";
    else if (mIndicator && !mIndicator->Create())
        failure = "Unable to create audio indicator.";
    if (!failure)
        return true;
    SetErrorText(failure);
    Release();
    return false;
}

// Only the filters are given up. The helper objects stay for another CreateSelf and are deleted in
// the destructor.
void CAudioCaptureWithIndicatorInputFilters2::Release() {
    if (mDoubleBuffer)
        mDoubleBuffer->Release();
    if (mTee)
        mTee->Release();
    if (mIndicator)
        mIndicator->Release();
    CAudioCaptureInputFilters2::Release();
}

// Tests the indicator object, not its filter, so the count is 1 from Prepare on, for each kind and
// even after Release.
int CAudioCaptureWithIndicatorInputFilters2::GetVideoPinCount(EOutputType) { return mIndicator ? 1 : 0; }

CFilterPin* CAudioCaptureWithIndicatorInputFilters2::GetVideoPin(EOutputType, int index) {
    return mIndicator && index == 0 ? mIndicator->GetOutPin() : nullptr;
}

CFilterPin* CAudioCaptureWithIndicatorInputFilters2::GetAudioPin(EOutputType, int index) {
    if (index != 0)
        return nullptr;
    // Picks the point furthest down the chain that has a real pin: the tee's capture output, then
    // the double buffer's output, then the device itself. The kind is ignored here, but the
    // inherited GetAudioPinCount still counts the processing kind only.
    if (mTee && mTee->GetCapturePin()->GetPin())
        return mTee->GetCapturePin();
    if (mDoubleBuffer && mDoubleBuffer->GetOutPin()->GetPin())
        return mDoubleBuffer->GetOutPin();
    return mAudioDevice->GetAudioPin(0);
}

bool CAudioCaptureWithIndicatorInputFilters2::Connect() {
    if (!mTee || !mIndicator)
        return false;
    CFilterPin* device = mAudioDevice->GetAudioPin(0);
    // The type belongs to this method and may be null. Failures below are collected rather than
    // returned, so that every path from here reaches DeleteMediaType.
    AM_MEDIA_TYPE* type = GetProperMediaType(device ? device->GetPin() : nullptr);
    const char* failure = nullptr;
    // Only the link that leaves the device carries the wanted type; later links pass null. The
    // double buffer is optional, and without it the tee takes the device's place in the chain
    // directly and gets the type.
    if (mDoubleBuffer) {
        if (!mDoubleBuffer->GetInPin()->Connect(device, type))
            failure = "Unable to connect double buffer.";
        else if (!mTee->GetInputPin()->Connect(mDoubleBuffer->GetOutPin(), nullptr))
            failure = "Unable to connect Tee.";
    } else if (!mTee->GetInputPin()->Connect(device, type)) {
        failure = "Unable to connect Tee.";
    }
    // The indicator hangs on the preview output, which leaves the capture output free for
    // GetAudioPin to hand out.
    if (!failure && !mIndicator->GetInPin()->Connect(mTee->GetPreviewPin(), nullptr))
        failure = "Unable to connect audio indicator.";
    DeleteMediaType(type);
    if (failure)
        SetErrorText(failure);
    return !failure;
}

// Takes the links apart from the far end, the indicator before the tee that feeds it.
void CAudioCaptureWithIndicatorInputFilters2::Disconnect() {
    if (mIndicator)
        mIndicator->GetInPin()->Disconnect();
    if (mTee)
        mTee->GetInputPin()->Disconnect();
}

AM_MEDIA_TYPE* CAudioCaptureWithIndicatorInputFilters2::GetProperMediaType(IPin* pin) {
    // If 22050 is wanted and the pin has only 44100 at this channel count and depth, the 44100
    // type is returned, being twice the wanted rate.
    return FindWaveMediaTypeAtMultiple(pin, mSampleRate, mChannelCount, mBitsPerSample);
}

AM_MEDIA_TYPE* CAudioCaptureWithIndicatorInputFilters2::GetParticularMediaType(IPin* pin, ULONG rate) {
    // Looks for the given rate alone and leaves mSampleRate aside; channel count and depth still
    // come from the fields.
    return FindWaveMediaType(pin, rate, mChannelCount, mBitsPerSample);
}

// Audio starts unwanted here, while the video capture class starts with it wanted.
CScreenCaptureInputFilters2::CScreenCaptureInputFilters2(CDirectShowGraph* graph)
    : CAudioCaptureInputFilters2(graph), mScreen(new CScreenCaptureFilter(graph, "Screen Capture")),
      mWantsAudio(false) {}

CScreenCaptureInputFilters2::~CScreenCaptureInputFilters2() {
    CScreenCaptureInputFilters2::Release();
    delete mScreen;
}

bool CScreenCaptureInputFilters2::CreateSelf() {
    if (!mScreen->Create()) {
        SetErrorText("Unable to load screen capture.");
        Release();
        return false;
    }
    // A failure of wanted audio also gives up the screen filter created above.
    if (mWantsAudio && !CAudioCaptureInputFilters2::CreateSelf()) {
        SetErrorText("Unable to load audio devices.");
        Release();
        return false;
    }
    return true;
}

void CScreenCaptureInputFilters2::Release() {
    mScreen->Release();
    CAudioCaptureInputFilters2::Release();
}

int CScreenCaptureInputFilters2::GetVideoPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mScreen->GetFilter() ? 1 : 0;
}

CFilterPin* CScreenCaptureInputFilters2::GetVideoPin(EOutputType kind, int index) {
    return kind == kOutputProcessing && index == 0 ? mScreen->GetVideoPin(0) : nullptr;
}

int CScreenCaptureInputFilters2::GetAudioPinCount(EOutputType kind) {
    return mWantsAudio ? CAudioCaptureInputFilters2::GetAudioPinCount(kind) : 0;
}

CFilterPin* CScreenCaptureInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return mWantsAudio ? CAudioCaptureInputFilters2::GetAudioPin(kind, index) : nullptr;
}

void CScreenCaptureInputFilters2::SetCapture(EScreenCapture capture) { mScreen->SetCapture(capture); }

void CScreenCaptureInputFilters2::SetX(WORD x) { mScreen->SetX(x); }

void CScreenCaptureInputFilters2::SetY(WORD y) { mScreen->SetY(y); }

void CScreenCaptureInputFilters2::SetWidth(WORD width) { mScreen->SetWidth(width); }

void CScreenCaptureInputFilters2::SetHeight(WORD height) { mScreen->SetHeight(height); }

void CScreenCaptureInputFilters2::SetWindow(HWND window) { mScreen->SetWindow(window); }

void CScreenCaptureInputFilters2::SetCaptureCursor(bool capture) { mScreen->SetCaptureCursor(capture); }

void CScreenCaptureInputFilters2::SetBlockSize(WORD size) { mScreen->SetBlockSize(size); }

void CScreenCaptureInputFilters2::SetFrameRate(double rate) { mScreen->SetFrameRate(rate); }
