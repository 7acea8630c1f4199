/*
 * Turns audio blocks into queued levels and, later, into pictures of a meter. AddAudio measures a
 * block and appends a record that the list owns; GetPicture takes the oldest record, copies the
 * prepared full bar and blanks the rows above the level. The bar depends on colour, width and
 * direction, so a change to one of them rebuilds it, and GetPicture builds it when there is none.
 */
#include "basicutils/video/CAudioLevelRenderer.h"

#include "basicutils/video/UColorSpace.h"

#include <cstring>

void CAudioIndicator::SetBitsPerSample(BYTE bits) {
    mBitsPerSample = bits;
    // Rounds up to whole bytes: 12 bits take 2.
    mBytesPerSample = static_cast<BYTE>(bits / 8 + ((bits % 8) ? 1 : 0));
}

DWORD CAudioIndicator::GetSampleValue(const BYTE* sample) const {
    // Samples are scaled to 16 bits, so 12-bit values shift by 4. Depths above 16 bits count as
    // silence.
    const int shift = 16 - mBitsPerSample;
    if (shift < 0)
        return 0;
    if (mBytesPerSample == 1)
        return static_cast<DWORD>(sample[0]) << shift;
    if (mBytesPerSample == 2) {
        // LONG has room for the magnitude of -32768, which a SHORT does not.
        const LONG v = static_cast<SHORT>(sample[0] | (sample[1] << 8)) * (1L << shift);
        return static_cast<DWORD>(v < 0 ? -v : v);
    }
    return 0;
}

WORD CAudioIndicator::Process(const BYTE* data, DWORD length) const {
    const DWORD frame = static_cast<DWORD>(mBytesPerSample) * mChannelCount;
    if (!data || frame == 0)
        return 0;
    ULONGLONG sum = 0, count = 0;
    // One frame in 128 is read, so 16-bit stereo steps by 512 bytes. The 64-bit position cannot
    // wrap near the largest length, and a partial last frame is left out.
    for (ULONGLONG at = 0; at + frame <= length; at += 128ull * frame) {
        sum += static_cast<ULONGLONG>(GetSampleValue(data + at)) * mChannelCount;
        count += mChannelCount;
    }
    if (count == 0)
        return 0;
    const ULONGLONG mean = sum / count;
    return static_cast<WORD>(mean > 0xFFFF ? 0xFFFF : mean);
}

CAudioLevelRenderer::CAudioLevelRenderer(const CAudioLevelRenderer& other) : CAudioIndicator(other) {
    *this = other;
}

CAudioLevelRenderer& CAudioLevelRenderer::operator=(const CAudioLevelRenderer& other) {
    if (this == &other)
        return *this;
    CAudioIndicator::operator=(other);
    // Frees this object's own records and bar first; the records are then copied one by one,
    // because each object deletes its own.
    Clear();
    for (int i = 0; i < other.mRecords.GetItemCount(); ++i)
        mRecords.Add(new TLevel(*other.Record(i)));
    mColor = other.mColor;
    mWidth = other.mWidth;
    mTopDown = other.mTopDown;
    mTimeBaseSet = other.mTimeBaseSet;
    mTimeBase = other.mTimeBase;
    // Must follow the colour, width and direction above, since the bar is rebuilt from them rather
    // than copied.
    if (other.mBar)
        BuildBar();
    return *this;
}

CAudioLevelRenderer::~CAudioLevelRenderer() { Clear(); }

void CAudioLevelRenderer::SetColor(EColorFormat c) {
    if (c != mColor) {
        mColor = c;
        BuildBar();
    }
}

void CAudioLevelRenderer::SetWidth(WORD w) {
    if (w != mWidth) {
        mWidth = w;
        BuildBar();
    }
}

void CAudioLevelRenderer::SetTopDown(bool v) {
    if (v != mTopDown) {
        mTopDown = v;
        BuildBar();
    }
}

DWORD CAudioLevelRenderer::GetImageSize() const {
    return static_cast<DWORD>(UColorSpace::GetPixelSize(mColor)) * mWidth * 256;
}

void CAudioLevelRenderer::BuildBar() {
    delete[] mBar;
    mBarSize = GetImageSize();
    mBar = new BYTE[mBarSize ? mBarSize : 1];
    std::memset(mBar, 0, mBarSize); // formats without a layout here stay black
    const int pixel = UColorSpace::GetPixelSize(mColor);
    for (int i = 0; i < 256; ++i) {
        // Red marks the loud end. Top-down, row 0 is the top and pure red; otherwise row 0 is the
        // bottom and pure green.
        const BYTE red = static_cast<BYTE>(mTopDown ? 255 - i : i);
        const BYTE green = static_cast<BYTE>(mTopDown ? i : 255 - i);
        BYTE* p = mBar + static_cast<size_t>(i) * pixel * mWidth;
        for (WORD x = 0; x < mWidth; ++x, p += pixel) {
            switch (mColor) {
            case kColorRgb555: {
                const WORD w = UColorSpace::MakeRgb555(red, green, 0);
                std::memcpy(p, &w, 2);
                break;
            }
            case kColorRgb565: {
                const WORD w = UColorSpace::MakeRgb565(red, green, 0);
                std::memcpy(p, &w, 2);
                break;
            }
            case kColorRgb24:
            case kColorArgb32:
            case kColorRgb32:
                p[0] = 0;
                p[1] = green;
                p[2] = red;
                break;
            default:
                break;
            }
        }
    }
}

void CAudioLevelRenderer::AddAudio(const BYTE* data, DWORD length, double start, double end) {
    // Full scale (a mean of 32768 and more) shows a full bar, not an empty one.
    const WORD shifted = static_cast<WORD>(Process(data, length) >> 7);
    const BYTE level = static_cast<BYTE>(shifted > 255 ? 255 : shifted);
    // The first block's start becomes time zero: a first block from 10.0 to 10.5 is stored as 0 to
    // 0.5. Clear keeps this base.
    if (!mTimeBaseSet) {
        mTimeBase = start;
        mTimeBaseSet = true;
    }
    mRecords.Add(new TLevel{start - mTimeBase, end - mTimeBase, level});
}

bool CAudioLevelRenderer::GetPicture(BYTE* destination, double& start, double& end) {
    if (mRecords.GetItemCount() == 0 || !destination)
        return false;
    // Once off the list, the record belongs to this method, which deletes it at the end.
    TLevel* r = Record(0);
    mRecords.RemoveAt(0);
    start = r->start;
    end = r->end;
    if (!mBar)
        BuildBar();
    std::memcpy(destination, mBar, mBarSize);
    const size_t row = static_cast<size_t>(UColorSpace::GetPixelSize(mColor)) * mWidth;
    // level + 1 rows stay lit, so silence still shows one. Level 128 blanks 127 of the 256 rows,
    // at the start of the buffer when top-down and at its end otherwise.
    if (mTopDown)
        std::memset(destination, 0, row * (255 - r->level));
    else
        std::memset(destination + row * (r->level + 1), 0, row * (255 - r->level));
    delete r;
    return true;
}

void CAudioLevelRenderer::DeleteRecords() {
    for (int i = 0; i < mRecords.GetItemCount(); ++i)
        delete Record(i);
    mRecords.RemoveAll();
}

void CAudioLevelRenderer::Clear() {
    DeleteRecords();
    delete[] mBar;
    mBar = nullptr;
    mBarSize = 0;
}
