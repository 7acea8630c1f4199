/*
 * Builds the playback end of a graph and takes it down again. A video chain is first fitted to the
 * renderer, by a colour converter or, in the adjusted stage, by a scaler; then it runs through the
 * optional snapshot filter into the video renderer. An audio chain goes to the audio renderer,
 * with a resampler if needed. The filters are created on first use, survive Disconnect for the
 * next connection, and are deleted by Release or the destructor.
 */
#include "graphengine/outputs/CRenderOutputFilters2.h"

#include "graphengine/chains/CRenderers.h"
#include "graphengine/chains/CSnapshotFilter.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/core/CFilterPin.h"

#include <cmath>

namespace {

// {6BC1CFFA-8FC1-4261-AC22-CFB4CC38DB50}: the system's default video renderer.
const GUID kDefaultVideoRenderer = {
    0x6BC1CFFA, 0x8FC1, 0x4261, {0xAC, 0x22, 0xCF, 0xB4, 0xCC, 0x38, 0xDB, 0x50}};
// {70E102B0-5556-11CE-97C0-00AA0055595A}: the classic renderer, which scales freely.
const GUID kClassicVideoRenderer = {
    0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

// Aspect ratios read from a stream are rounded sizes: 4:3 of 320 by 240 is
// not bit-equal to 4.0 / 3.0.
bool SameAspect(double a, double b) { return std::fabs(a - b) < 0.001; }

void DisconnectPin(CFilterPin* pin) {
    if (pin)
        pin->Disconnect();
}

// The pointer is taken by reference so that the member itself becomes null; a repeated release
// then does nothing, and the Create methods know to build a new wrapper.
template <typename T> void ReleaseWrapper(T*& wrapper) {
    if (!wrapper)
        return;
    wrapper->Release();
    delete wrapper;
    wrapper = nullptr;
}

} // namespace

CRenderOutputFilters2::CRenderOutputFilters2(CDirectShowGraph* graph)
    : CDecodingOutputFilters(graph), mWantsSnapShot(true), mVideoFreeScale(false), mSnapShot(nullptr),
      mVideoRenderer(nullptr), mAudioRenderer(nullptr) {
    mOutputType = kOutputRender;
}

// The filter pointers start as null because each object deletes its own; shared ones would be
// deleted twice.
CRenderOutputFilters2::CRenderOutputFilters2(const CRenderOutputFilters2& other)
    : CDecodingOutputFilters(other), mWantsSnapShot(other.mWantsSnapShot),
      mVideoFreeScale(other.mVideoFreeScale), mSnapShot(nullptr), mVideoRenderer(nullptr),
      mAudioRenderer(nullptr) {}

// The target keeps the filters it already has. A changed free-scale setting therefore reaches the
// video renderer only once that has been released and is created anew.
CRenderOutputFilters2& CRenderOutputFilters2::operator=(const CRenderOutputFilters2& other) {
    if (this != &other) {
        CDecodingOutputFilters::operator=(other);
        mWantsSnapShot = other.mWantsSnapShot;
        mVideoFreeScale = other.mVideoFreeScale;
    }
    return *this;
}

CRenderOutputFilters2::~CRenderOutputFilters2() {
    DisconnectPin(mVideoRenderer ? mVideoRenderer->GetInputPin() : nullptr);
    DisconnectSnapShotInput();
    DisconnectPin(mAudioRenderer ? mAudioRenderer->GetInputPin() : nullptr);
    ReleaseRenderers();
}

void CRenderOutputFilters2::DisconnectSnapShotInput() {
    DisconnectPin(mSnapShot ? mSnapShot->GetInPin() : nullptr);
}

void CRenderOutputFilters2::Disconnect() {
    DisconnectPin(mVideoRenderer ? mVideoRenderer->GetInputPin() : nullptr);
    DisconnectSnapShotInput();
    DisconnectPin(mAudioRenderer ? mAudioRenderer->GetInputPin() : nullptr);
    CDecodingOutputFilters::Disconnect();
}

void CRenderOutputFilters2::Release() {
    CDecodingOutputFilters::Release();
    ReleaseRenderers();
}

void CRenderOutputFilters2::ReleaseRenderers() {
    ReleaseWrapper(mVideoRenderer);
    ReleaseWrapper(mSnapShot);
    ReleaseWrapper(mAudioRenderer);
}

void CRenderOutputFilters2::Snap(unsigned short width, unsigned short height) {
    if (mSnapShot && mSnapShot->GetFilter())
        mSnapShot->Snap(width, height);
}

void CRenderOutputFilters2::Snap() { Snap(0, 0); }

// The order matters. TestColor may lengthen the chain and needs the renderer's input free, so it
// runs before the snapshot filter takes the chain's end and before the renderer is joined for
// good. The first failing step stops the rest, and the snapshot input is then parted again.
bool CRenderOutputFilters2::ConnectVideoChain(CVideoTransformChain* chain, int index) {
    bool connected = CDecodingOutputFilters::ConnectVideoChain(chain, index) && TestColor(chain) &&
                     (!mWantsSnapShot || ConnectSnapShot(chain)) && ConnectVideoRenderer(chain);
    if (!connected)
        DisconnectSnapShotInput();
    return connected;
}

bool CRenderOutputFilters2::ConnectAudioChain(CAudioTransformChain* chain) {
    return CDecodingOutputFilters::ConnectAudioChain(chain) && ConnectAudioRenderer(chain);
}

bool CRenderOutputFilters2::CreateSnapShot() {
    // Wrapper and filter are checked apart: after a failed Create the wrapper stays, and the next
    // call tries Create again.
    if (!mSnapShot)
        mSnapShot = new CSnapshotFilter(mGraph, "Snap Shot");
    if (!mSnapShot->GetFilter())
        mSnapShot->Create();
    return mSnapShot->GetFilter() != nullptr;
}

bool CRenderOutputFilters2::CreateVideoRenderer() {
    if (!mVideoRenderer)
        mVideoRenderer = new CVideoRenderer(mGraph, "Video Renderer");
    if (!mVideoRenderer->GetFilter()) {
        // The class id must be set before Create, which is why the free-scale choice is read only
        // while no filter exists.
        mVideoRenderer->SetId(mVideoFreeScale ? kClassicVideoRenderer : kDefaultVideoRenderer, false, false,
                              false);
        mVideoRenderer->Create();
    }
    return mVideoRenderer->GetFilter() != nullptr;
}

bool CRenderOutputFilters2::TestColor(CVideoTransformChain* chain) {
    if (!CreateVideoRenderer() || !mVideoRenderer->GetInputPin())
        return false;
    if (mVideoRenderer->GetInputPin()->Connect(chain->GetOutputPin(), nullptr)) {
        // This was only a trial. The input must be free again, since the snapshot filter may still
        // go between the chain and the renderer.
        mVideoRenderer->GetInputPin()->Disconnect();
        return true;
    }
    return chain->ConnectColorConverter(kColorUnknown, mVideoFreeScale);
}

bool CRenderOutputFilters2::ConnectSnapShot(CVideoTransformChain* chain) {
    return CreateSnapShot() && mSnapShot->GetInPin() &&
           mSnapShot->GetInPin()->Connect(chain->GetOutputPin(), nullptr);
}

bool CRenderOutputFilters2::ConnectVideoRenderer(CVideoTransformChain* chain) {
    if (!CreateVideoRenderer() || !mVideoRenderer->GetInputPin())
        return false;
    // When a snapshot is wanted, a missing snapshot filter gives a null end and the connection
    // fails; it does not fall back to the chain's own pin.
    CFilterPin* end = mWantsSnapShot ? (mSnapShot ? mSnapShot->GetOutPin() : nullptr) : chain->GetOutputPin();
    return end && mVideoRenderer->GetInputPin()->Connect(end, nullptr);
}

bool CRenderOutputFilters2::CreateAudioRenderer() {
    if (!mAudioRenderer)
        mAudioRenderer = new CAudioRendererFilter(mGraph, "Audio Renderer");
    if (!mAudioRenderer->GetFilter())
        mAudioRenderer->Create();
    return mAudioRenderer->GetFilter() != nullptr;
}

bool CRenderOutputFilters2::ConnectAudioRenderer(CAudioTransformChain* chain) {
    if (!CreateAudioRenderer() || !mAudioRenderer->GetInputPin())
        return false;
    if (mAudioRenderer->GetInputPin()->Connect(chain->GetOutputPin(), nullptr))
        return true;
    // The output pin is asked for again because the resampler gives the chain a new end.
    return chain->ConnectResampler() &&
           mAudioRenderer->GetInputPin()->Connect(chain->GetOutputPin(), nullptr);
}

// The default ratios differ, 1.333 against 1.778, so without further settings NeedScaler answers
// true for any chain that tells its size.
CAdjustedRenderOutputFilters2::CAdjustedRenderOutputFilters2(CDirectShowGraph* graph)
    : CRenderOutputFilters2(graph), mWidth(0), mHeight(0), mCropLeft(0), mCropTop(0), mCropRight(0),
      mCropBottom(0), mInputAspectRatio(4.0 / 3.0), mOutputAspectRatio(16.0 / 9.0),
      mScaling(kVideoScalingStretch) {}

CAdjustedRenderOutputFilters2::CAdjustedRenderOutputFilters2(const CAdjustedRenderOutputFilters2& other)
    : CRenderOutputFilters2(other) {
    CopySettings(other);
}

CAdjustedRenderOutputFilters2&
CAdjustedRenderOutputFilters2::operator=(const CAdjustedRenderOutputFilters2& other) {
    if (this != &other) {
        CRenderOutputFilters2::operator=(other);
        CopySettings(other);
    }
    return *this;
}

// Serves both copying and assignment; a new setting has to be added here or copies will lose it.
void CAdjustedRenderOutputFilters2::CopySettings(const CAdjustedRenderOutputFilters2& other) {
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mCropLeft = other.mCropLeft;
    mCropTop = other.mCropTop;
    mCropRight = other.mCropRight;
    mCropBottom = other.mCropBottom;
    mInputAspectRatio = other.mInputAspectRatio;
    mOutputAspectRatio = other.mOutputAspectRatio;
    mScaling = other.mScaling;
}

CAdjustedRenderOutputFilters2::~CAdjustedRenderOutputFilters2() {}

// Calls the decoding stage directly, past the parent's version, which would already join the
// renderer to the unscaled chain. ConnectVideoScaler stands where the parent has TestColor.
bool CAdjustedRenderOutputFilters2::ConnectVideoChain(CVideoTransformChain* chain, int index) {
    bool connected = CDecodingOutputFilters::ConnectVideoChain(chain, index) && ConnectVideoScaler(chain) &&
                     (!mWantsSnapShot || ConnectSnapShot(chain)) && ConnectVideoRenderer(chain);
    if (!connected)
        DisconnectSnapShotInput();
    return connected;
}

bool CAdjustedRenderOutputFilters2::NeedScaler(CVideoTransformChain* chain, unsigned short& width,
                                               unsigned short& height, bool& crop) {
    crop = false;
    unsigned short pictureWidth = 0;
    unsigned short pictureHeight = 0;
    double aspect = 0.0;
    if (!chain || !chain->GetVideoSize(pictureWidth, pictureHeight, aspect))
        return false;
    // Without a ratio from the stream the configured input ratio stands in, so only the difference
    // between input and output ratio can then ask for a scaler.
    if (aspect <= 0.0)
        aspect = mInputAspectRatio;
    // A right or bottom edge left of its start is no rectangle.
    int cropWidth = int(mCropRight) - int(mCropLeft);
    int cropHeight = int(mCropBottom) - int(mCropTop);
    // For a 720 by 480 picture, left 8, right 712, top 0 and bottom 480 give 704 by 480: one side
    // is smaller, so it is cropped. Edges left at zero give 0 by 0 and no crop.
    if (cropWidth > 0 && cropHeight > 0 && (cropWidth < pictureWidth || cropHeight < pictureHeight)) {
        width = static_cast<unsigned short>(cropWidth);
        height = static_cast<unsigned short>(cropHeight);
        crop = true;
        return true;
    }
    width = pictureWidth;
    height = pictureHeight;
    // A stream at 1.3333 with input 4:3 and output 4:3 needs no scaler; with output 16:9 the
    // ratios differ by 0.444, far over the 0.001 tolerance, and it does.
    return !SameAspect(mInputAspectRatio, aspect) || !SameAspect(mInputAspectRatio, mOutputAspectRatio);
}

bool CAdjustedRenderOutputFilters2::ConnectVideoScaler(CVideoTransformChain* chain) {
    unsigned short width = 0;
    unsigned short height = 0;
    bool crop = false;
    if (!NeedScaler(chain, width, height, crop))
        return TestColor(chain);
    // The edges are passed as left, right, top, bottom, not in the order of the fields. This form
    // takes neither the input ratio nor the scaling mode.
    if (crop)
        return chain->ConnectScaler(width, height, mCropLeft, mCropRight, mCropTop, mCropBottom,
                                    mOutputAspectRatio, kColorUnknown, false, false);
    return chain->ConnectScaler(width, height, mInputAspectRatio, mOutputAspectRatio, mScaling, kColorUnknown,
                                false, false);
}
