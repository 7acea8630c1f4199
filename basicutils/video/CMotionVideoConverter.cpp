/*
 * Makes the converter's input area follow movement in the picture. Before a frame is scaled
 * without a bridge, the detector compares it with its half-size reference, and a box around the
 * changes is stored as a record with the frame's time. The records still within the motion
 * duration are merged, widened by a margin and handed to the camera as a target, toward which its
 * edges move by one damped step. The resulting view is fitted to the aspect ratios and copied to
 * the built scaler, so it already applies to the same frame. Without records the last view stays.
 */
#include "basicutils/video/CMotionVideoConverter.h"

#include "basicutils/video/CAspectRatioConverter.h"
#include "basicutils/video/UColorSpace.h"

#include <cstdlib>
#include <cstring>

// CMotionDetector

CMotionDetector::CMotionDetector(const CMotionDetector& other) : CVideoScaler(other) { *this = other; }

// The copy gets its own reference frame, so both detectors can go on independently and each frees
// its own memory. The copy constructor also comes through here, where mReference is still null and
// the delete does nothing.
CMotionDetector& CMotionDetector::operator=(const CMotionDetector& other) {
    if (this == &other)
        return *this;
    CVideoScaler::operator=(other);
    mColumnMap = other.mColumnMap;
    mRowMap = other.mRowMap;
    mSampleStep = other.mSampleStep;
    mRowStep = other.mRowStep;
    mSampleOffset = other.mSampleOffset;
    mFirstFrame = other.mFirstFrame;
    mMotionInFrame = other.mMotionInFrame;
    mSensitivity = other.mSensitivity;
    mFramesSinceMotion = other.mFramesSinceMotion;
    mLeft = other.mLeft, mRight = other.mRight, mTop = other.mTop, mBottom = other.mBottom;
    delete[] mReference;
    mReference = nullptr;
    mReferenceSize = other.mReferenceSize;
    if (other.mReference) {
        mReference = new BYTE[mReferenceSize ? mReferenceSize : 1];
        std::memcpy(mReference, other.mReference, mReferenceSize);
    }
    mOutputData = mReference; // the copy's output is its own reference frame
    return *this;
}

CMotionDetector::~CMotionDetector() { delete[] mReference; }

// Marks the next frame as the first, so it fills a new reference instead of being compared with a
// missing one.
void CMotionDetector::Reset() {
    delete[] mReference;
    mReference = nullptr;
    mReferenceSize = 0;
    mOutputData = nullptr;
    mFirstFrame = true;
}

// Detection samples one byte per pixel at a fixed offset. The 16-bit RGB formats, for example, are
// refused: none of their bytes holds just one whole channel.
bool CMotionDetector::CanScale() const {
    switch (GetInputColor()) {
    case kColorRgb24:
    case kColorRgbx32:
    case kColorXbgr32:
    case kColorArgb32:
    case kColorRgb32:
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
    case kColorYv12:
    case kColorI420:
        return true;
    default:
        return false;
    }
}

// The old reference goes first, then the output size is set, because the column and row maps are
// computed from mOutputWidth and mOutputHeight.
void CMotionDetector::Initialize() {
    Reset();
    InitializeOutput();
    CVideoScaler::Initialize();
}

// The output is half the original size, rounded down: 641 x 480 gives 320 x 240 and a reference of
// 76800 bytes. An empty picture still allocates one byte, so mReference is not null afterwards.
void CMotionDetector::InitializeOutput() {
    const WORD w = static_cast<WORD>(GetOriginalWidth() / 2), h = static_cast<WORD>(GetOriginalHeight() / 2);
    mTargetWidth = mOutputWidth = w;
    mTargetHeight = mOutputHeight = h;
    mOutputX = mOutputY = 0;
    mReferenceSize = static_cast<size_t>(w) * h;
    mReference = new BYTE[mReferenceSize ? mReferenceSize : 1];
    std::memset(mReference, 0, mReferenceSize);
    mOutputData = mReference;
}

// Chooses which byte of a pixel is compared. ColorScaleSelf adds it to the start address, so the
// maps need not know about it.
void CMotionDetector::InitializeInputOffset() {
    switch (GetInputColor()) {
    case kColorXbgr32:
        mSampleOffset = 2;
        break;
    case kColorYuy2:
    case kColorYvyu:
    case kColorYv12:
    case kColorI420:
        mSampleOffset = 0;
        break;
    default: // green of RGB, the first Y of UYVY
        mSampleOffset = 1;
        break;
    }
}

// These steps become the gaps of the two maps and must be set before the maps are built.
void CMotionDetector::InitializeTempData() {
    if (UColorSpace::IsRgb(GetInputColor())) {
        mSampleStep = GetInputBytePerPixel();
        mRowStep = GetInputLineSize();
    } else {
        mSampleStep = GetInputYBytePerPixel();
        mRowStep = GetInputYLineSize();
    }
}

// With 640 input columns, 320 output columns and a step of 2, entry 10 is 10 * 640 / 320 * 2 = 40,
// the byte offset of input column 20.
void CMotionDetector::InitializeXMaps() {
    CVideoScaler::InitializeXMaps();
    mColumnMap.Set(mInputWidth, mOutputWidth, mSampleStep);
}

void CMotionDetector::InitializeYMaps() {
    CVideoScaler::InitializeYMaps();
    mRowMap.Set(mInputHeight, mOutputHeight, mRowStep);
}

// The difference is taken as int, so it cannot wrap. At a sensitivity of 60, a change from 100 to
// 160 counts and one to 159 does not.
bool CMotionDetector::CompareForMotion(BYTE now, BYTE before) const {
    return std::abs(static_cast<int>(now) - before) >= mSensitivity;
}

// The first changed sample of a frame starts the box as a single point; later ones can only
// enlarge it.
void CMotionDetector::DetectMotion(WORD c, WORD r, BYTE now, BYTE before) {
    if (!mMotionInFrame) {
        if (CompareForMotion(now, before)) {
            mLeft = mRight = c;
            mTop = mBottom = r;
            mMotionInFrame = true;
        }
        return;
    }
    // A sample strictly inside the box cannot enlarge it, so the comparison is skipped.
    if (c > mLeft && c < mRight && r > mTop && r < mBottom)
        return;
    if (!CompareForMotion(now, before))
        return;
    if (c < mLeft)
        mLeft = c;
    else if (c > mRight)
        mRight = c;
    if (r < mTop)
        mTop = r;
    else if (r > mBottom)
        mBottom = r;
}

// Fills the whole reference, border included, without looking for motion, as there is no earlier
// frame to compare with.
void CMotionDetector::FirstScale() {
    const WORD w = mOutputWidth, h = mOutputHeight;
    for (WORD r = 0; r < h; ++r) {
        const BYTE* row = mRowMap.GetDataPtr(r);
        const LONG* cols = mColumnMap.GetTable();
        for (WORD c = 0; c < w; ++c)
            mReference[static_cast<size_t>(r) * w + c] = row[cols[c]];
    }
    mFramesSinceMotion = 0;
    mFirstFrame = false;
}

// Leaves out a border of 4 samples on each side: at a width of 320, columns 4 to 315 are compared.
// The signed bounds matter, since a width or height below 9 then gives an empty loop instead of a
// wrapped limit.
void CMotionDetector::ScaleAndDetect() {
    const WORD w = mOutputWidth, h = mOutputHeight;
    for (LONG r = 4; r <= static_cast<LONG>(h) - 5; ++r) {
        const BYTE* row = mRowMap.GetDataPtr(static_cast<WORD>(r));
        const LONG* cols = mColumnMap.GetTable();
        BYTE* ref = mReference + static_cast<size_t>(r) * w;
        for (LONG c = 4; c <= static_cast<LONG>(w) - 5; ++c) {
            const BYTE now = row[cols[c]];
            DetectMotion(static_cast<WORD>(c), static_cast<WORD>(r), now, ref[c]);
            // Stored only after the comparison, so the next frame is measured against this one.
            ref[c] = now;
        }
    }
    // The count starts with a motion; until then it stays 0, which keeps "never moved" apart from
    // "moved some frames ago".
    if (mMotionInFrame)
        mFramesSinceMotion = 1;
    else if (mFramesSinceMotion != 0)
        ++mFramesSinceMotion;
}

// The maps hold offsets only, so a new frame buffer needs just a new start address. The motion
// flag is cleared for each frame, which makes the box describe this frame alone.
void CMotionDetector::ColorScaleSelf() {
    mMotionInFrame = false;
    const bool rgb = UColorSpace::IsRgb(GetInputColor());
    mRowMap.SetStart((rgb ? GetInputDataStart() : GetInputYDataStart()) + mSampleOffset);
    if (mFirstFrame)
        FirstScale();
    else
        ScaleAndDetect();
}

// Converts inclusive half-size edges to original pixels. Columns 10 to 14 become x = 20 and width
// = 2 * 4 + 2 = 10, which covers pixels 20 to 29.
void CMotionDetector::GetMotionRect(WORD& x, WORD& y, WORD& width, WORD& height) const {
    x = static_cast<WORD>(2 * mLeft);
    y = static_cast<WORD>(2 * mTop);
    width = static_cast<WORD>(2 * (mRight - mLeft) + 2);
    height = static_cast<WORD>(2 * (mBottom - mTop) + 2);
}

// CCameraVelocity

void CCameraVelocity::SetOriginalWidth(WORD w) {
    mOriginalWidth = w;
    SetWidth(w);
}

void CCameraVelocity::SetOriginalHeight(WORD h) {
    mOriginalHeight = h;
    SetHeight(h);
}

// A damped spring: the distance to the target speeds the edge up and 8 * v slows it down, both
// divided by 32. From rest at 0 with target 320, v becomes 10 and the edge 10; the next step adds
// (320 - 10 - 80) >> 5 = 7, so v is 17 and the edge 27. From rest, a positive distance below 32
// gives no movement.
LONG CCameraVelocity::Step(SHORT& v, LONG e, LONG t) {
    v = static_cast<SHORT>(v + (static_cast<SHORT>(t - e - 8 * v) >> 5));
    return static_cast<SHORT>(e + v);
}

LONG CCameraVelocity::MoveX1(LONG t) { return Step(mLeftVelocity, GetLeft(), t); }
LONG CCameraVelocity::MoveX2(LONG t) { return Step(mRightVelocity, GetRight(), t); }
LONG CCameraVelocity::MoveY1(LONG t) { return Step(mTopVelocity, GetTop(), t); }
LONG CCameraVelocity::MoveY2(LONG t) { return Step(mBottomVelocity, GetBottom(), t); }

// The left edge is held in the left half and the right edge in the right half, and likewise top
// and bottom. At a width of 640 that means 0 to 319 and 320 to 639, so the edges cannot cross and
// the view keeps the middle of the picture.
void CCameraVelocity::ZoomTo(LONG& left, LONG& right, LONG& top, LONG& bottom) {
    const LONG W = mOriginalWidth, H = mOriginalHeight;
    LONG l = MoveX1(left), r = MoveX2(right), t = MoveY1(top), b = MoveY2(bottom);
    if (l < 0)
        l = 0;
    if (l > W / 2 - 1)
        l = W / 2 - 1;
    if (r > W - 1)
        r = W - 1;
    if (r < W / 2)
        r = W / 2;
    if (t < 0)
        t = 0;
    if (t > H / 2 - 1)
        t = H / 2 - 1;
    if (b > H - 1)
        b = H - 1;
    if (b < H / 2)
        b = H / 2;
    // The caller's targets are replaced by the edges reached, which are also stored as the
    // starting point of the next step.
    left = l, right = r, top = t, bottom = b;
    SetLeft(static_cast<WORD>(l));
    SetTop(static_cast<WORD>(t));
    SetWidth(static_cast<WORD>(r - l + 1));
    SetHeight(static_cast<WORD>(b - t + 1));
}

// CMotionVideoConverter

CMotionVideoConverter::CMotionVideoConverter(const CMotionVideoConverter& other)
    : CAutoVideoConverter(other), mDetector(other.mDetector), mCamera(other.mCamera),
      mSensitivity(other.mSensitivity), mMotionDuration(other.mMotionDuration),
      mCurrentTime(other.mCurrentTime) {
    CopyRecords(other);
}

// Records are owned through raw pointers, so the old ones are deleted and those of the other
// converter cloned; sharing them would delete each twice.
CMotionVideoConverter& CMotionVideoConverter::operator=(const CMotionVideoConverter& other) {
    if (this == &other)
        return *this;
    CAutoVideoConverter::operator=(other);
    mDetector = other.mDetector;
    mCamera = other.mCamera;
    mSensitivity = other.mSensitivity;
    mMotionDuration = other.mMotionDuration;
    mCurrentTime = other.mCurrentTime;
    DeleteRecords();
    CopyRecords(other);
    return *this;
}

CMotionVideoConverter::~CMotionVideoConverter() { DeleteRecords(); }

void CMotionVideoConverter::CopyRecords(const CMotionVideoConverter& other) {
    for (int i = 0; i < other.mRecords.GetItemCount(); ++i)
        mRecords.Add(new CMotionRecord(*other.Record(i)));
}

void CMotionVideoConverter::DeleteRecords() {
    for (int i = 0; i < mRecords.GetItemCount(); ++i)
        delete Record(i);
    mRecords.RemoveAll();
}

// Values of 0.1 or less are ignored and the earlier duration stays.
void CMotionVideoConverter::SetMotionDuration(double seconds) {
    if (seconds > 0.1)
        mMotionDuration = seconds;
}

// The records hold coordinates of the old picture and would steer the camera wrongly in a new one.
void CMotionVideoConverter::Reset() {
    DeleteRecords();
    // Scalers built for other formats or sizes would write a picture of the
    // old geometry into a buffer sized for the new one: they go as well. The
    // tracked areas reach built scalers without a reset.
    CAutoVideoConverter::Reset();
}

// The time is stored first because ScaleWithoutBridge, where records are stamped and aged, does
// not receive it.
bool CMotionVideoConverter::Convert(BYTE* input, BYTE* output, double time) {
    mCurrentTime = time;
    return CAutoVideoConverter::Convert(input, output, time);
}

void CMotionVideoConverter::Initialize() {
    mDetector.SetInputColor(mInputColor);
    mDetector.SetOriginalWidth(mOriginalWidth);
    mDetector.SetOriginalHeight(mOriginalHeight);
    // The camera keeps its view from frame to frame; only a new picture size resets it.
    if (mCamera.GetOriginalWidth() != mOriginalWidth)
        mCamera.SetOriginalWidth(mOriginalWidth);
    if (mCamera.GetOriginalHeight() != mOriginalHeight)
        mCamera.SetOriginalHeight(mOriginalHeight);
    CAutoVideoConverter::Initialize();
}

bool CMotionVideoConverter::ScaleWithoutBridge(BYTE* input, BYTE* output) {
    MotionInput(input);
    return CAutoVideoConverter::ScaleWithoutBridge(input, output);
}

// The order matters: the new record is added before old ones are dropped, and the scaler is
// updated only when a new view was computed.
void CMotionVideoConverter::MotionInput(BYTE* input) {
    DetectMotionArea(input);
    RemoveOldMotionRecords();
    if (AdjustLensPosition())
        AdjustScalingInfo();
}

// A last motion of 1 means this very frame; larger counts belong to a box that was recorded
// earlier.
void CMotionVideoConverter::DetectMotionArea(BYTE* input) {
    mDetector.SetInputData(input);
    if (!mDetector.Scale() || mDetector.GetLastMotion() != 1)
        return;
    WORD x, y, w, h;
    mDetector.GetMotionRect(x, y, w, h);
    CMotionRecord* r = new CMotionRecord;
    r->SetLeft(x);
    r->SetTop(y);
    r->SetWidth(w);
    r->SetHeight(h);
    r->SetTime(mCurrentTime);
    mRecords.Add(r);
}

void CMotionVideoConverter::RemoveOldMotionRecords() {
    for (int i = mRecords.GetItemCount() - 1; i >= 0; --i) {
        CMotionRecord* r = Record(i);
        if (r->GetTime() < mCurrentTime - mMotionDuration) {
            mRecords.RemoveAt(i);
            delete r;
        }
    }
}

// Merges the boxes into one with inclusive edges: 20 to 29 and 50 to 69 give 20 to 69. The first
// record sets the start values; with none the arguments stay untouched, so AdjustLensPosition
// checks for that first.
void CMotionVideoConverter::GetMotionArea(LONG& left, LONG& right, LONG& top, LONG& bottom) const {
    for (int i = 0; i < mRecords.GetItemCount(); ++i) {
        const CMotionRecord* r = Record(i);
        const LONG l = r->GetLeft(), t = r->GetTop();
        const LONG rr = l + r->GetWidth() - 1, b = t + r->GetHeight() - 1;
        if (i == 0 || l < left)
            left = l;
        if (i == 0 || rr > right)
            right = rr;
        if (i == 0 || t < top)
            top = t;
        if (i == 0 || b > bottom)
            bottom = b;
    }
}

// Adds an eighth of the extent on each side, cut at the picture edges. In a 640 wide picture, 40
// to 200 becomes 20 to 220, and 470 to 630 becomes 450 to 639.
void CMotionVideoConverter::DetermineVisibleArea(LONG& left, LONG& right, LONG& top, LONG& bottom) const {
    const LONG mx = (right - left) / 8, my = (bottom - top) / 8;
    left = left - mx < 0 ? 0 : left - mx;
    right = right + mx > mOriginalWidth - 1 ? mOriginalWidth - 1 : right + mx;
    top = top - my < 0 ? 0 : top - my;
    bottom = bottom + my > mOriginalHeight - 1 ? mOriginalHeight - 1 : bottom + my;
}

void CMotionVideoConverter::AdjustForSlowMotion(LONG& left, LONG& right, LONG& top, LONG& bottom) {
    mCamera.ZoomTo(left, right, top, bottom);
}

// If no matching pair of areas is found, the previous areas stay in use.
void CMotionVideoConverter::CalculateResizingInfo(WORD left, WORD top, WORD width, WORD height) {
    CAspectRatioConverter arc;
    arc.SetOriginalRect(mInputAspectRatio, mOriginalWidth, mOriginalHeight);
    arc.SetTargetRect(mOutputAspectRatio, mTargetWidth, mTargetHeight);
    CArea in, out;
    if (!arc.GetInclusiveIoRect(CArea(left, top, width, height), in, out))
        return;
    SetAreas(in, out);
}

// Each call moves the camera one step, so it travels only while records are held and rests once
// the last has expired. Edges are inclusive, hence the + 1 for the sizes.
bool CMotionVideoConverter::AdjustLensPosition() {
    if (mRecords.GetItemCount() == 0)
        return false;
    LONG left = 0, right = 0, top = 0, bottom = 0;
    GetMotionArea(left, right, top, bottom);
    DetermineVisibleArea(left, right, top, bottom);
    AdjustForSlowMotion(left, right, top, bottom);
    CalculateResizingInfo(static_cast<WORD>(left), static_cast<WORD>(top),
                          static_cast<WORD>(right - left + 1), static_cast<WORD>(bottom - top + 1));
    return true;
}

// Only mFirst is updated, since without a bridge it does the whole conversion.
void CMotionVideoConverter::AdjustScalingInfo() {
    if (!mFirst)
        return;
    CopyInputInfo(mFirst);
    CopyOutputInfo(mFirst);
}
