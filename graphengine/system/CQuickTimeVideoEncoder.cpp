/*
 * Compresses raw frames into a video track of the movie. Open makes the track if there is none,
 * then a bitmap and a graphics world that share the same pixels. Encode copies a frame into them,
 * starts the compressor when no sequence is running, and passes the compressed bytes to the base
 * class as a sample. The compressor takes its settings from the members when it is opened, so
 * later changes wait until it is opened again. Close ends the compression and frees the picture
 * but keeps the track, which CloseTrack completes.
 */
#include "graphengine/system/CQuickTimeVideoEncoder.h"

#include "basicutils/video/UColorSpace.h"
#include "graphengine/system/UQuickTimeUtils.h"

#include <cmath>
#include <cstring>

CQuickTimeVideoEncoder::CQuickTimeVideoEncoder()
    : mFrameRate(0.0), mColor(kColorArgb32), mTopDown(true), mWidth(0), mHeight(0), mQuality(512),
      mBitrate(128000), mKeyFrame(15), mBitmap(nullptr), mOldBitmap(nullptr), mDC(nullptr), mBits(nullptr),
      mStride(0), mWorld(nullptr), mPixMap(nullptr), mCompressor(nullptr), mImageDescription(nullptr) {}

CQuickTimeVideoEncoder::~CQuickTimeVideoEncoder() {
    // Close leaves the track alone, so CloseTrack must follow to place the media; the base
    // destructor does neither.
    Close();
    CloseTrack();
}

DWORD CQuickTimeVideoEncoder::GetLineSize() const {
    SHORT size = UColorSpace::GetLineSize(mColor, static_cast<USHORT>(mWidth));
    // A size of zero or less becomes 0, which CopyVideo refuses.
    return size > 0 ? static_cast<DWORD>(size) : 0;
}

bool CQuickTimeVideoEncoder::SupportColor() const {
    return UQuickTimeUtils::SupportColor(mTrack, UQuickTimeUtils::GetPixelFormat(mColor));
}

bool CQuickTimeVideoEncoder::OpenTrack() {
    if (!mMovie || mWidth <= 0 || mHeight <= 0)
        return false;
    // Track dimensions are 16.16 fixed point: a width of 320 is passed as 0x01400000.
    mTrack = NewMovieTrack(mMovie, static_cast<Fixed>(mWidth) << 16, static_cast<Fixed>(mHeight) << 16, 0);
    // CalculateTimeScale also stores the scale in mTimeScale, so the media and the conversions in
    // AddSample use the same units.
    mMedia = mTrack ? NewTrackMedia(mTrack, VideoMediaType, CalculateTimeScale(), nullptr, 0) : nullptr;
    if (!mMedia || BeginMediaEdits(mMedia) != noErr) {
        CloseTrack();
        return false;
    }
    return true;
}

bool CQuickTimeVideoEncoder::Open() {
    // Reopening rebuilds the picture with the current size and color, while an existing track is
    // kept and goes on collecting samples.
    if (IsOpen())
        Close();
    if (!mTrack && !OpenTrack())
        return false;
    return OpenGraphPort();
}

void CQuickTimeVideoEncoder::Close() {
    // The sequence reads from the pixel map, so it ends before the graphics world is disposed.
    EndCompression();
    CloseGraphPort();
}

bool CQuickTimeVideoEncoder::OpenGraphPort() {
    if (mWorld)
        return true;
    int bits = UColorSpace::GetPixelSize(mColor) * 8;
    if (mWidth <= 0 || mHeight <= 0 || bits <= 0)
        return false;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = mWidth;
    info.bmiHeader.biHeight = -mHeight; // rows in the picture's order
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    mDC = CreateCompatibleDC(screen);
    if (mDC)
        SetMapMode(mDC, GetMapMode(screen));
    mBitmap = mDC ? CreateDIBSection(mDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0) : nullptr;
    ReleaseDC(nullptr, screen);
    if (!mBitmap || !pixels) {
        // CloseGraphPort tests each handle, so it can clean up a picture that is only partly
        // built.
        CloseGraphPort();
        return false;
    }
    mOldBitmap = SelectObject(mDC, mBitmap);
    mBits = static_cast<BYTE*>(pixels);
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, giving
    // (120 + 31) / 32 = 4 words, or 16 bytes for 15 bytes of pixels.
    mStride = ((static_cast<DWORD>(mWidth) * bits + 31) / 32) * 4;
    Rect bounds = {0, 0, static_cast<short>(mHeight), static_cast<short>(mWidth)};
    // The graphics world is laid over the bitmap's own memory, so whatever CopyVideo writes to
    // mBits is what the compressor sees.
    if (QTNewGWorldFromPtr(&mWorld, UQuickTimeUtils::GetPixelFormat(mColor), &bounds, nullptr, nullptr, 0,
                           mBits, static_cast<LONG>(mStride)) != noErr) {
        mWorld = nullptr;
        CloseGraphPort();
        return false;
    }
    mPixMap = GetGWorldPixMap(mWorld);
    return true;
}

void CQuickTimeVideoEncoder::CloseGraphPort() {
    // The graphics world goes before the bitmap whose pixels it uses. The old bitmap is then
    // selected back, because GDI does not delete a bitmap that is still selected into a device
    // context.
    if (mWorld)
        DisposeGWorld(mWorld);
    mWorld = nullptr;
    mPixMap = nullptr;
    if (mDC && mOldBitmap)
        SelectObject(mDC, mOldBitmap);
    mOldBitmap = nullptr;
    if (mBitmap)
        DeleteObject(mBitmap);
    mBitmap = nullptr;
    if (mDC)
        DeleteDC(mDC);
    mDC = nullptr;
    mBits = nullptr;
}

bool CQuickTimeVideoEncoder::OpenCompressor() {
    // An open compressor counts as failure here, so StartCompression checks mCompressor before
    // calling.
    if (mCompressor)
        return false;
    mCompressor = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
    if (!mCompressor)
        return false;
    // A compressor the services lack leaves theirs chosen.
    SCSpatialSettings spatial = {mFormat, 0, 0, mQuality};
    SCSetInfo(mCompressor, scSpatialSettingsType, &spatial);
    // Reading the settings back picks up the codec actually in force; only the quality is then put
    // back to the wanted value.
    SCGetInfo(mCompressor, scSpatialSettingsType, &spatial);
    spatial.spatialQuality = mQuality;
    SCSetInfo(mCompressor, scSpatialSettingsType, &spatial);
    // A key frame interval of 0 also sets the temporal quality to 0.
    SCTemporalSettings temporal = {mKeyFrame ? CodecQ(mQuality) : 0,
                                   UQuickTimeUtils::DoubleToFixed(mFrameRate), mKeyFrame};
    SCSetInfo(mCompressor, scTemporalSettingsType, &temporal);
    // The data rate is in bytes per second and the frame duration in milliseconds: 128000 bits
    // become 16000 bytes, and 25 frames per second become 40 ms. Without a frame rate the duration
    // is 0.
    SCDataRateSettings rate = {
        static_cast<int32_t>(mBitrate / 8),
        mFrameRate > 0 ? static_cast<int32_t>(std::trunc(1000.0 / mFrameRate + 0.5)) : 0, mQuality, mQuality};
    SCSetInfo(mCompressor, scDataRateSettingsType, &rate);
    // The state saved by Prompt or SetSettings is applied last, so it takes precedence over the
    // single values set above.
    if (mSettings.GetSize() > 0) {
        Handle state = NewHandle(static_cast<LONG>(mSettings.GetSize()));
        if (state) {
            std::memcpy(*state, mSettings.GetBuffer(), mSettings.GetSize());
            SCSetInfo(mCompressor, scSettingsStateType, &state);
            DisposeHandle(state);
        }
    }
    return true;
}

void CQuickTimeVideoEncoder::CloseCompressor() {
    if (mCompressor)
        CloseComponent(mCompressor);
    mCompressor = nullptr;
    mImageDescription = nullptr;
}

bool CQuickTimeVideoEncoder::StartSequence() {
    if (!mCompressor || !mPixMap)
        return false;
    Rect bounds = {0, 0, static_cast<short>(mHeight), static_cast<short>(mWidth)};
    if (SCCompressSequenceBegin(mCompressor, mPixMap, &bounds, &mImageDescription) != noErr) {
        // A non-null description marks a running sequence for StartCompression and EndSequence, so
        // it must be null after a failed start.
        mImageDescription = nullptr;
        return false;
    }
    return true;
}

void CQuickTimeVideoEncoder::EndSequence() {
    if (mCompressor && mImageDescription)
        SCCompressSequenceEnd(mCompressor);
    mImageDescription = nullptr;
}

bool CQuickTimeVideoEncoder::StartCompression() {
    if (mImageDescription)
        return true;
    // A compressor the caller opened earlier, for instance to call Prompt, is reused with the
    // settings it has.
    if (!mCompressor && !OpenCompressor())
        return false;
    return StartSequence();
}

void CQuickTimeVideoEncoder::EndCompression() {
    EndSequence();
    CloseCompressor();
}

bool CQuickTimeVideoEncoder::Prompt() {
    // The compressor must already be open. The members change only after all four settings have
    // been read, so a cancelled dialog leaves them as they were.
    if (!mCompressor || SCRequestSequenceSettings(mCompressor) != noErr)
        return false;
    SCTemporalSettings temporal;
    SCSpatialSettings spatial;
    SCDataRateSettings rate;
    Handle state = nullptr;
    if (SCGetInfo(mCompressor, scTemporalSettingsType, &temporal) != noErr ||
        SCGetInfo(mCompressor, scSpatialSettingsType, &spatial) != noErr ||
        SCGetInfo(mCompressor, scDataRateSettingsType, &rate) != noErr ||
        SCGetInfo(mCompressor, scSettingsStateType, &state) != noErr)
        return false;
    mFrameRate = UQuickTimeUtils::FixedToDouble3(temporal.frameRate);
    mKeyFrame = temporal.keyFrameRate;
    mFormat = spatial.codecType;
    mQuality = static_cast<USHORT>(spatial.spatialQuality);
    // Reverses the division in OpenCompressor: 16000 bytes per second are kept as 128000 bits.
    mBitrate = static_cast<ULONG>(rate.dataRate) * 8;
    mSettings.Clean();
    mSettings.Append(*state, static_cast<DWORD>(GetHandleSize(state)));
    DisposeHandle(state);
    return true;
}

bool CQuickTimeVideoEncoder::CopyVideo(const BYTE* data, DWORD length) {
    DWORD line = GetLineSize();
    // The source must hold every row in full, and a row may not exceed the stride, or the copy
    // would run past the buffers.
    if (!mBits || !data || line == 0 || line > mStride || length < line * static_cast<DWORD>(mHeight))
        return false;
    for (int row = 0; row < mHeight; ++row) {
        // With three rows of bottom-up data, rows 0, 1 and 2 are taken from source rows 2, 1 and
        // 0.
        int from = mTopDown ? row : mHeight - 1 - row;
        // Source rows are packed without padding while bitmap rows are mStride apart, so one copy
        // of the whole block would not do.
        std::memcpy(mBits + static_cast<size_t>(row) * mStride, data + static_cast<size_t>(from) * line,
                    line);
    }
    return true;
}

bool CQuickTimeVideoEncoder::Encode(const BYTE* data, DWORD length, double start, double duration) {
    if (!IsOpen() || !CopyVideo(data, length) || !StartCompression())
        return false;
    Rect bounds = {0, 0, static_cast<short>(mHeight), static_cast<short>(mWidth)};
    Handle compressed = nullptr;
    LONG size = 0;
    short notSync = 0;
    if (SCCompressSequenceFrame(mCompressor, mPixMap, &bounds, &compressed, &size, &notSync) != noErr)
        return false;
    // Frames that depend on earlier ones are flagged as not sync, so that playback does not start
    // at them. The sequence's own description goes with each sample.
    return AddSample(compressed, start, duration, notSync ? mediaSampleNotSync : 0,
                     reinterpret_cast<SampleDescriptionHandle>(mImageDescription));
}
