/*
 * Captures from one or two DV camcorders and controls their tape transport. Each camcorder is a
 * video capture device paired with a transport object that works on it: the device supplies the
 * stream pin, the transport carries out play, stop and winding. The base class handles one
 * camcorder, a second class adds another, and a third feeds the stream into a splitter to offer
 * its audio. CreateSelf creates the filters and releases all of them if one fails; for the audio
 * class Connect must follow, as it joins camcorder, splitter and video renderer.
 */
#include "graphengine/inputs/CDvCaptureInputFilters2.h"

#include "graphengine/chains/CFilterInterfaces.h"
#include "graphengine/chains/CRenderers.h"
#include "graphengine/inputs/CCaptureDevices2.h"

namespace {

const GUID kDvSplitter = {0x4EB31670, 0x9FC6, 0x11CF, {0xAF, 0x6E, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

} // namespace

// The transport is given the camcorder pointer, so mCamcorder must be initialised first. C++
// follows the order of declaration in the class, not the order written here.
CDvCaptureInputFilters2::CDvCaptureInputFilters2(CDirectShowGraph* graph)
    : CInputFilters2(graph), mCamcorder(new CVideoCapture2(graph, "DV Capture")),
      mTransport(new CDvTransportInterface(mCamcorder)) {}

CDvCaptureInputFilters2::~CDvCaptureInputFilters2() {
    CDvCaptureInputFilters2::Release();
    // The transport was built on the camcorder and goes before it.
    delete mTransport;
    delete mCamcorder;
}

bool CDvCaptureInputFilters2::CreateSelf() {
    if (mCamcorder->Create())
        return true;
    SetErrorText("Unable to load camcorder.");
    Release();
    return false;
}

void CDvCaptureInputFilters2::Release() {
    // The transport is released while the camcorder it works on still has its filter.
    mTransport->Release();
    mCamcorder->Release();
}

int CDvCaptureInputFilters2::GetStreamPinCount() { return mCamcorder->GetFilter() ? 1 : 0; }

// The index goes to the device unchanged; the count above tells whether there is a filter to ask.
CFilterPin* CDvCaptureInputFilters2::GetStreamPin(int index) { return mCamcorder->GetStreamPin(index); }

void CDvCaptureInputFilters2::SetVideoDevice(const char* name) { mCamcorder->SetDisplayName(name); }

bool CDvCaptureInputFilters2::HasCamcorderControl() { return mTransport->IsVcr(); }

void CDvCaptureInputFilters2::CamcorderPlay() { mTransport->Play(); }

void CDvCaptureInputFilters2::CamcorderPause() { mTransport->Pause(); }

void CDvCaptureInputFilters2::CamcorderStop() { mTransport->Stop(); }

void CDvCaptureInputFilters2::CamcorderStepBackward() { mTransport->StepBackward(); }

void CDvCaptureInputFilters2::CamcorderStepForward() { mTransport->StepForward(); }

void CDvCaptureInputFilters2::CamcorderRewind() { mTransport->Rewind(); }

void CDvCaptureInputFilters2::CamcorderFastForward() { mTransport->FastForward(); }

CDv3dCaptureInputFilters2::CDv3dCaptureInputFilters2(CDirectShowGraph* graph)
    : CDvCaptureInputFilters2(graph), mCamcorder2(new CVideoCapture2(graph, "DV Capture 2")),
      mTransport2(new CDvTransportInterface(mCamcorder2)) {}

CDv3dCaptureInputFilters2::~CDv3dCaptureInputFilters2() {
    CDv3dCaptureInputFilters2::Release();
    delete mTransport2;
    delete mCamcorder2;
}

bool CDv3dCaptureInputFilters2::CreateSelf() {
    // On failure the base class has already called the virtual Release, which covers both
    // camcorders, so returning is enough.
    if (!CDvCaptureInputFilters2::CreateSelf())
        return false;
    if (!mCamcorder2->Create()) {
        SetErrorText("Unable to load the second camcorder.");
        // The first camcorder is already loaded at this point and is given up as well.
        Release();
        return false;
    }
    ResetErrorText();
    return true;
}

void CDv3dCaptureInputFilters2::Release() {
    mTransport2->Release();
    mCamcorder2->Release();
    CDvCaptureInputFilters2::Release();
}

int CDv3dCaptureInputFilters2::GetStreamPinCount() {
    // Both camcorders or nothing: with only one of them loaded the count is 0, never 1.
    return mCamcorder->GetFilter() && mCamcorder2->GetFilter() ? 2 : 0;
}

CFilterPin* CDv3dCaptureInputFilters2::GetStreamPin(int index) {
    // The index chooses the camcorder; each one supplies its stream pin 0.
    if (index == 0)
        return mCamcorder->GetStreamPin(0);
    return index == 1 ? mCamcorder2->GetStreamPin(0) : nullptr;
}

void CDv3dCaptureInputFilters2::SetVideoDevice2(const char* name) { mCamcorder2->SetDisplayName(name); }

bool CDv3dCaptureInputFilters2::HasCamcorderControl2() { return mTransport2->IsVcr(); }

CDvAudioCaptureInputFilters2::CDvAudioCaptureInputFilters2(CDirectShowGraph* graph)
    : CDvCaptureInputFilters2(graph), mSplitter(new CSplitterFilter(graph, "DV Splitter")),
      mVideoBlock(new CUntimedRenderer(graph, "Video Block")) {
    // The id is set once here, ahead of any Create.
    mSplitter->SetId(kDvSplitter, false, false, false);
}

CDvAudioCaptureInputFilters2::~CDvAudioCaptureInputFilters2() {
    CDvAudioCaptureInputFilters2::Release();
    delete mVideoBlock;
    delete mSplitter;
}

bool CDvAudioCaptureInputFilters2::CreateSelf() {
    if (!CDvCaptureInputFilters2::CreateSelf())
        return false;
    const char* failure = nullptr;
    // The renderer is tried only if the splitter was created, so the text names the first filter
    // that failed.
    if (!mSplitter->Create())
        failure = "Unable to load DV splitter.";
    else if (!mVideoBlock->Create())
        failure = "Unable to load video block.";
    if (!failure)
        return true;
    SetErrorText(failure);
    Release();
    return false;
}

// Releases from the end of the chain back to the camcorder.
void CDvAudioCaptureInputFilters2::Release() {
    mVideoBlock->Release();
    mSplitter->Release();
    CDvCaptureInputFilters2::Release();
}

int CDvAudioCaptureInputFilters2::GetAudioPinCount(EOutputType kind) {
    return kind == kOutputProcessing && mSplitter->GetFilter() ? 1 : 0;
}

// The audio comes from the splitter, not from the camcorder, whose own output is the combined
// stream.
CFilterPin* CDvAudioCaptureInputFilters2::GetAudioPin(EOutputType kind, int index) {
    return kind == kOutputProcessing && index == 0 ? mSplitter->GetAudioPin(0) : nullptr;
}

bool CDvAudioCaptureInputFilters2::Connect() {
    // With any of the three filters absent there is nothing to join, and that counts as success:
    // no link is made and no error text is set.
    if (!mSplitter->GetFilter() || !mVideoBlock->GetFilter() || !mCamcorder->GetFilter())
        return true;
    // The splitter is fed first, since its video output is the source of the second link.
    if (!mSplitter->GetInputPin()->Connect(mCamcorder->GetStreamPin(0), nullptr)) {
        SetErrorText("Unable to connect the splitter.");
        return false;
    }
    // The picture ends in this renderer, while the splitter's audio pin stays free for
    // GetAudioPin.
    if (!mVideoBlock->GetInputPin()->Connect(mSplitter->GetVideoPin(0), nullptr)) {
        SetErrorText("Unable to connect video block.");
        return false;
    }
    return true;
}
