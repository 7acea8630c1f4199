/*
 * Keeps a crop rectangle inside the picture and derives the aspect ratio from it. A new left or
 * top edge is limited by the picture size, then the opposite edge is validated again so that the
 * rectangle keeps at least one column and row, and then the ratio is recomputed. The getters fill
 * in an unset crop first, while the Validate methods and the ratio code read the raw fields. The
 * picture size should therefore be known before the crop is first read.
 */
#include "mediadata/CVideoTrack.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Comes before sInitialized, whose initializer needs this object to be constructed.
CMetaClass CVideoTrack::sMetaClass;
bool CVideoTrack::sInitialized = CVideoTrack::Initialize();

bool CVideoTrack::Initialize() { return InitializeMetaClass<CVideoTrack>(sMetaClass, kVideoTrackType); }

// Right and bottom at 0 mark the crop as unset, which InitCrop looks for.
CVideoTrack::CVideoTrack() : mCropLeft(0), mCropTop(0), mCropRight(0), mCropBottom(0) {}

CVideoTrack::CVideoTrack(const CVideoTrack& other)
    : CMediaTrack(other), mVideoInfo(other.mVideoInfo), mAspectRatio(other.mAspectRatio),
      mCropLeft(other.mCropLeft), mCropTop(other.mCropTop), mCropRight(other.mCropRight),
      mCropBottom(other.mCropBottom) {}

CVideoTrack& CVideoTrack::operator=(const CVideoTrack& other) {
    CMediaTrack::operator=(other);
    mVideoInfo = other.mVideoInfo;
    mAspectRatio = other.mAspectRatio;
    mCropLeft = other.mCropLeft;
    mCropTop = other.mCropTop;
    mCropRight = other.mCropRight;
    mCropBottom = other.mCropBottom;
    return *this;
}

CVideoTrack::~CVideoTrack() {}

bool CVideoTrack::IsInstanceOf(LONG type) const {
    return type == kVideoTrackType || CMediaTrack::IsInstanceOf(type);
}

CPersistObject* CVideoTrack::Clone() const { return ClonePersistObject(*this); }

CString CVideoTrack::GetSummary() {
    CString text;
    text.Format("%dx%d, %.2ffps", static_cast<int>(mVideoInfo.GetWidth()),
                static_cast<int>(mVideoInfo.GetHeight()), mVideoInfo.GetFrameRate());
    return text;
}

namespace {

// The first edge: at most the last line of a known size.
unsigned short FirstEdge(unsigned short value, unsigned short size) {
    // A width of 320 turns 400 into 319. The test for size 0 matters: without it size - 1 would be
    // -1 and the cast would give 65535.
    return size != 0 && value > size - 1 ? static_cast<unsigned short>(size - 1) : value;
}

// The edge past the end: right of the first edge, at most a known size.
unsigned short EndEdge(unsigned short value, unsigned short first, unsigned short size) {
    // A value of 50 with a first edge of 100 becomes 101. At 0xFFFF adding 1 would wrap to 0, so
    // the edge stays equal to the first one.
    if (value <= first)
        return first == 0xFFFF ? first : static_cast<unsigned short>(first + 1);
    return size != 0 && value > size ? size : value;
}

} // namespace

unsigned short CVideoTrack::ValidateCropLeft(unsigned short left) {
    return FirstEdge(left, mVideoInfo.GetWidth());
}

unsigned short CVideoTrack::ValidateCropTop(unsigned short top) {
    return FirstEdge(top, mVideoInfo.GetHeight());
}

unsigned short CVideoTrack::ValidateCropRight(unsigned short right) {
    // Reads mCropLeft itself, not GetCropLeft: on an unset crop the getter would start ResetCrop,
    // which comes back here through SetCropRight without end.
    return EndEdge(right, mCropLeft, mVideoInfo.GetWidth());
}

unsigned short CVideoTrack::ValidateCropBottom(unsigned short bottom) {
    return EndEdge(bottom, mCropTop, mVideoInfo.GetHeight());
}

void CVideoTrack::SideEffectCropLeftChanged() {
    // Sends the right edge through validation again: with right at 150, a new left of 200 moves it
    // to 201. The ratio is adjusted here as well, because the crop width changes even when the
    // right edge stays.
    SetCropRight(mCropRight);
    AdjustAspectRatio();
}

void CVideoTrack::SideEffectCropTopChanged() {
    SetCropBottom(mCropBottom);
    AdjustAspectRatio();
}

bool CVideoTrack::SetCropLeft(unsigned short left) {
    return UDataCommon::Change(*this, mCropLeft, ValidateCropLeft(left), kVideoTrackCropLeftChanged,
                               &CVideoTrack::SideEffectCropLeftChanged);
}

bool CVideoTrack::SetCropTop(unsigned short top) {
    return UDataCommon::Change(*this, mCropTop, ValidateCropTop(top), kVideoTrackCropTopChanged,
                               &CVideoTrack::SideEffectCropTopChanged);
}

bool CVideoTrack::SetCropRight(unsigned short right) {
    return UDataCommon::Change(*this, mCropRight, ValidateCropRight(right), kVideoTrackCropRightChanged,
                               &CVideoTrack::SideEffectCropRightChanged);
}

bool CVideoTrack::SetCropBottom(unsigned short bottom) {
    return UDataCommon::Change(*this, mCropBottom, ValidateCropBottom(bottom), kVideoTrackCropBottomChanged,
                               &CVideoTrack::SideEffectCropBottomChanged);
}

unsigned short CVideoTrack::GetCropLeft() {
    InitCrop();
    return mCropLeft;
}

unsigned short CVideoTrack::GetCropTop() {
    InitCrop();
    return mCropTop;
}

unsigned short CVideoTrack::GetCropRight() {
    InitCrop();
    return mCropRight;
}

unsigned short CVideoTrack::GetCropBottom() {
    InitCrop();
    return mCropBottom;
}

// Left and top go first because the other two edges are validated against them.
void CVideoTrack::ResetCrop() {
    SetCropLeft(0);
    SetCropTop(0);
    SetCropRight(mVideoInfo.GetWidth());
    SetCropBottom(mVideoInfo.GetHeight());
}

void CVideoTrack::InitCrop() {
    // Both edges must be 0. Once either is set, the crop counts as chosen and is left alone.
    if (mCropRight == 0 && mCropBottom == 0)
        ResetCrop();
}

void CVideoTrack::AdjustAspectRatio() {
    double width = mVideoInfo.GetWidth(), height = mVideoInfo.GetHeight();
    double cw = static_cast<double>(mCropRight) - mCropLeft;
    double ch = static_cast<double>(mCropBottom) - mCropTop;
    // Avoids dividing by zero and keeps the old ratios. The crop height is 0, for example, when a
    // first ResetCrop has set the right edge but not yet the bottom one.
    if (width == 0 || height == 0 || ch == 0)
        return;
    // For a 320x240 picture with an original ratio of 1.333, a crop from 40 to 280 at full height
    // gives 1.333 * 0.75 / 1, about 1.0. Starting from the original ratio keeps repeated crops
    // from adding up.
    double ratio = mAspectRatio.GetOriginal() * (cw / width) / (ch / height);
    mAspectRatio.SetInput(ratio);
    mAspectRatio.SetOutput(ratio);
    mAspectRatio.SetScaling(CAspectRatioInfo2::kStretch);
}

void CVideoTrack::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaTrack::SaveSelf(key, storage);
    mVideoInfo.Save(kVideoTrackInfoTag, storage);
    mAspectRatio.Save(kVideoTrackAspectRatioTag, storage);
    storage.Save(kVideoTrackCropLeftTag, mCropLeft);
    storage.Save(kVideoTrackCropTopTag, mCropTop);
    storage.Save(kVideoTrackCropRightTag, mCropRight);
    storage.Save(kVideoTrackCropBottomTag, mCropBottom);
}

// Edges are loaded as stored, without validation or ratio changes, so the loaded aspect ratio is
// kept.
void CVideoTrack::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaTrack::LoadSelf(key, storage);
    mVideoInfo.Load(kVideoTrackInfoTag, storage);
    mAspectRatio.Load(kVideoTrackAspectRatioTag, storage);
    storage.Load(kVideoTrackCropLeftTag, mCropLeft);
    storage.Load(kVideoTrackCropTopTag, mCropTop);
    storage.Load(kVideoTrackCropRightTag, mCropRight);
    storage.Load(kVideoTrackCropBottomTag, mCropBottom);
}
