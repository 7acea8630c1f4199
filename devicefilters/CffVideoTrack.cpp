/*
 * Encodes pictures of a fixed size and rate into one video stream. SetUpCodec fills in the encoder
 * settings, ChooseEncoderFormat may then replace the pixel format, and PrepareBuffers compares the
 * result with the input colour to decide whether a scaler is needed. Encode relies on that choice:
 * without a scaler the frame points straight at the caller's picture, otherwise at the conversion
 * buffer. Time is counted in pictures, not taken from the samples.
 */
#include "devicefilters/CffVideoTrack.h"

#include "devicefilters/CffMuxer.h"

#include <cstring>

namespace {

// Searched in both directions, first match wins: I420 and IYUV both map to YUV420P, and YUV420P
// maps back to I420 because that row comes first.
const struct {
    EColorFormat colour;
    AVPixelFormat format;
} kPixelFormats[] = {
    {kColorI420, AV_PIX_FMT_YUV420P},    {kColorIyuv, AV_PIX_FMT_YUV420P},
    {kColorYuy2, AV_PIX_FMT_YUYV422},    {kColorRgb24, AV_PIX_FMT_BGR24},
    {kColorRgbx32, AV_PIX_FMT_RGB0},     {kColorRgb565, AV_PIX_FMT_RGB565LE},
    {kColorRgb555, AV_PIX_FMT_RGB555LE}, {kColorUyvy, AV_PIX_FMT_UYVY422},
};

// Encoder settings that FFmpeg keeps as private options of its MPEG-family
// encoders; an encoder that does not know one leaves it unused. The frame
// quantiser may range as widely as the macroblock one (2 to 31, times 118):
// pinned to 2 the rate control could never come down to the bit rate.
const struct {
    const char* key;
    const char* value;
} kPrivateOptions[] = {
    {"mepre", "0"},        {"lmin", "236"},         {"lmax", "3658"},
    {"qsquish", "0"},      {"rc_eq", "tex^qComp"},  {"rc_buf_aggressivity", "1"},
    {"rc_init_cplx", "0"}, {"error_rate", "0"},     {"sc_threshold", "0"},
    {"mepc", "256"},       {"skip_threshold", "0"}, {"skip_factor", "0"},
    {"skip_exp", "0"},     {"motion_est", "epzs"},
};

// These containers keep the codec headers once in the file's own header rather than in the stream.
// The name must match exactly; a missing context or name counts as no.
bool NeedsGlobalHeader(const AVFormatContext* context) {
    const char* names[] = {"mp4", "mov", "3gp", "psp"};
    if (!context || !context->oformat || !context->oformat->name)
        return false;
    for (const char* name : names)
        if (std::strcmp(context->oformat->name, name) == 0)
            return true;
    return false;
}

} // namespace

CffVideoTrack::CffVideoTrack(CMediaMuxer* owner, AVFormatContext* context, AVCodecID codecId)
    : CMuxerVideoTrack(owner), CffStream(owner, context, codecId), mEncoderColor(kColorI420), mFrame(nullptr),
      mScaler(nullptr), mFrameCount(0) {}

CffVideoTrack::~CffVideoTrack() { CffVideoTrack::Close(); }

AVPixelFormat CffVideoTrack::ColorToPixelFormat(EColorFormat colour) {
    for (const auto& entry : kPixelFormats)
        if (entry.colour == colour)
            return entry.format;
    return AV_PIX_FMT_NONE;
}

EColorFormat CffVideoTrack::PixelFormatToColor(AVPixelFormat format) {
    for (const auto& entry : kPixelFormats)
        if (entry.format == format)
            return entry.colour;
    return kColorUnknown;
}

// Turns a rate into the length of one picture, counted in 1/90000 second. For 29.97 fps, 90000 /
// 29.97 rounds to 3003, and 3003/90000 reduces to 1001/30000; 25 fps gives 3600 and so 1/25. The
// answer 0/1 means the rate cannot be used.
AVRational CffVideoTrack::FrameRateToTimeBase(double fps) {
    AVRational timeBase = {0, 1};
    if (fps <= 0)
        return timeBase;
    int64_t ticks = static_cast<int64_t>(90000.0 / fps + 0.5);
    // Accepts from one tick to 60 seconds per picture.
    if (ticks <= 0 || ticks > 90000 * 60)
        return timeBase;
    // MPEG-4 allows a time base denominator of at most 65535.
    ff_av_reduce(&timeBase.num, &timeBase.den, ticks, 90000, 65535);
    return timeBase;
}

bool CffVideoTrack::Open() { return CffStream::Open(); }

bool CffVideoTrack::Write(const BYTE* data, DWORD size, double start, double duration) {
    return CffStream::Write(data, size, start, duration);
}

// The frame does not own the picture memory its pointers name, so freeing it leaves the caller's
// data and the conversion buffer alone. The scaler is passed by value and must be nulled by hand,
// or a second Close would free it twice.
void CffVideoTrack::Close() {
    ff_av_frame_free(&mFrame);
    ff_sws_freeContext(mScaler);
    mScaler = nullptr;
    mConversionBuffer.Clean();
    CloseCodec();
}

bool CffVideoTrack::SetUpCodec() {
    if (!mWidth || !mHeight || mFrameRate == 0)
        return Fail("The video format is incomplete", 0);
    AVRational timeBase = FrameRateToTimeBase(mFrameRate);
    if (timeBase.num <= 0 || timeBase.den <= 0)
        return Fail("The frame rate cannot be encoded", 0);

    AVCodecContext* c = mCodec;
    c->codec_type = AVMEDIA_TYPE_VIDEO;
    c->codec_id = mCodecId;
    c->bit_rate_tolerance = 4000000;
    // Derives the shape of one pixel from the shape of the whole picture: 720 x 576 shown at 4:3
    // gives 576 * 1.3333 / 720 = 1.0667, stored as 16/15.
    c->sample_aspect_ratio = ff_av_d2q(mHeight * mAspectRatio / mWidth, 255);
    // Provisional; ChooseEncoderFormat may still replace it before the encoder opens.
    c->pix_fmt = ColorToPixelFormat(mEncoderColor);
    c->intra_matrix = nullptr;
    c->inter_matrix = nullptr;
    c->qmin = 2;
    c->qmax = 31;
    c->mb_lmin = 236;
    c->mb_lmax = 3658;
    c->max_qdiff = 3;
    c->qblur = 0.5f;
    c->qcompress = 0.5f;
    c->workaround_bugs = 1;
    c->thread_count = 1;
    // The rate asked is a ceiling (the handheld refuses a faster movie), and
    // the encoder's own tolerance lets a short movie, or any movie's first
    // second, run far above it: half a second's buffer, starting half full,
    // holds every stretch of the movie to the rate.
    c->rc_max_rate = mBitRate;
    c->rc_min_rate = 0;
    // In bits: at 1000000 bits per second the buffer holds 500000 and starts with 250000.
    c->rc_buffer_size = mBitRate / 2;
    c->rc_initial_buffer_occupancy = mBitRate / 4;
    c->i_quant_factor = -0.8f;
    c->i_quant_offset = 0.0f;
    c->b_quant_factor = 1.25f;
    c->b_quant_offset = 1.25f;
    c->intra_dc_precision = 0;
    c->strict_std_compliance = 0;
    c->me_range = 0;
    c->bit_rate = mBitRate;
    c->width = mWidth;
    c->height = mHeight;
    c->time_base = timeBase;
    // The inverse of the time base: 1001/30000 becomes 30000/1001.
    c->framerate = AVRational{timeBase.den, timeBase.num};
    c->gop_size = 15;
    if (mCodecId == AV_CODEC_ID_MPEG1VIDEO)
        c->mb_decision = 2;
    // With B-frames the encoder holds pictures back and returns packets out of display order, so
    // the last ones come out only at Flush.
    if (mCodecId == AV_CODEC_ID_MPEG2VIDEO)
        c->max_b_frames = 2;
    if (NeedsGlobalHeader(mContext))
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Only collected here; they take effect when OpenCodec passes them to the encoder, so they
    // must be set before it.
    for (const auto& option : kPrivateOptions)
        SetOption(option.key, option.value);
    mStream->sample_aspect_ratio = c->sample_aspect_ratio;
    return true;
}

// Takes the first format the encoder lists; an encoder without a list keeps the one from
// SetUpCodec.
void CffVideoTrack::ChooseEncoderFormat(const AVCodec* encoder) {
    if (encoder && encoder->pix_fmts && encoder->pix_fmts[0] != AV_PIX_FMT_NONE)
        mCodec->pix_fmt = encoder->pix_fmts[0];
}

bool CffVideoTrack::PrepareBuffers() {
    mFrameCount = 0;
    mFrame = ff_av_frame_alloc();
    if (!mFrame)
        return Fail("No video frame", 0);
    mFrame->format = mCodec->pix_fmt;
    mFrame->width = mWidth;
    mFrame->height = mHeight;
    AVPixelFormat input = ColorToPixelFormat(mColor);
    // No conversion needed: mScaler stays null, which is what Encode tests.
    if (input == mCodec->pix_fmt)
        return true;
    if (input == AV_PIX_FMT_NONE)
        return Fail("The video colour format cannot be encoded", 0);
    // Alignment 1 packs the rows without padding, 115200 bytes for 320 x 240 in YUV420P. Encode
    // must lay out the buffer with the same alignment, or the planes would overrun it.
    int bytes = ff_av_image_get_buffer_size(mCodec->pix_fmt, mWidth, mHeight, 1);
    if (bytes <= 0)
        return Fail("The picture size cannot be encoded", bytes);
    mConversionBuffer.Allocate(static_cast<DWORD>(bytes), true);
    mScaler = ff_sws_getContext(mWidth, mHeight, input, mWidth, mHeight, mCodec->pix_fmt, SWS_BICUBIC,
                                nullptr, nullptr, nullptr);
    if (!mScaler)
        return Fail("The video colour format cannot be converted", 0);
    return true;
}

// Rows padded to 4 bytes and, in 4:2:0, an even number of luma rows.
int CffVideoTrack::FillPicture(const BYTE* data, AVPixelFormat format, uint8_t* planes[4],
                               int strides[4]) const {
    int bytes = ff_av_image_fill_arrays(planes, strides, data, format, mWidth, mHeight, 4);
    // FFmpeg places the chroma right after the last luma row, but here an odd height carries one
    // more. For 4 x 3, chroma would start at 12; it is moved by one row of 4 to 16, and the total
    // grows from 28 to 32.
    if (bytes > 0 && format == AV_PIX_FMT_YUV420P && mHeight % 2) {
        planes[1] += strides[0];
        planes[2] += strides[0];
        bytes += strides[0];
    }
    return bytes;
}

bool CffVideoTrack::Encode(const BYTE* data, DWORD size, double, double) {
    AVPixelFormat input = ColorToPixelFormat(mColor);
    uint8_t* sourcePlanes[4];
    int sourceStrides[4];
    int needed = data ? FillPicture(data, input, sourcePlanes, sourceStrides) : 0;
    // A colour without a pixel format gives a negative size and fails here too. Extra bytes after
    // the picture are accepted.
    if (!data || needed <= 0 || size < static_cast<DWORD>(needed))
        return Fail("A video frame is smaller than its picture", 0);

    if (!mScaler) {
        // Nothing is copied here. The frame carries no buffer reference, so FFmpeg copies what it
        // must keep, and the caller's data need only last for this call.
        for (int i = 0; i < 4; ++i) {
            mFrame->data[i] = sourcePlanes[i];
            mFrame->linesize[i] = sourceStrides[i];
        }
    } else {
        ff_av_image_fill_arrays(mFrame->data, mFrame->linesize, mConversionBuffer.GetBuffer(),
                                mCodec->pix_fmt, mWidth, mHeight, 1);
        ff_sws_scale(mScaler, sourcePlanes, sourceStrides, 0, mHeight, mFrame->data, mFrame->linesize);
    }
    // The start and duration passed in are ignored: with a time base of 1/25, picture 50 is shown
    // at 2 seconds whatever its sample said.
    mFrame->pts = mFrameCount++;
    return EncodeFrame(mFrame);
}
