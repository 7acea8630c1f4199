/*
 * Scales and converts a picture straight into memory the caller owns, using libswscale. Convert
 * asks Prepare for a context that fits the sizes and formats, then wraps the caller's memory in a
 * temporary frame for the scaler to fill. The context is kept between calls, so a run of like
 * pictures pays for its setup once. Its thread count comes from the processors the process may run
 * on.
 */
#include "platform/standins/MoviePictureConverter.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

#include <windows.h>

namespace movietoolbox {

int ProcessCpus() {
    DWORD_PTR process = 0, system = 0;
    int cpus = 0;
    // Each pass clears the lowest set bit, so a mask of binary 1011 counts 3. If the query fails
    // the count stays 0, and the return raises it to 1.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process; process &= process - 1)
            ++cpus;
    return (std::max)(cpus, 1);
}

int WorkerThreads() {
    const int cpus = ProcessCpus();
    // With 4 processors this gives 5 threads, or the cap if that is lower.
    return cpus > 1 ? (std::min)(cpus + 1, int(kMaxAutoThreads)) : 1;
}

int ConverterThreads() { return ProcessCpus() >= kBandedCpus ? int(kConverterThreads) : 1; }

namespace {

// The caller's memory stays the caller's: the frame only borrows it.
void KeepMemory(void*, uint8_t*) {}

bool IsRgb(AVPixelFormat format) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d && (d->flags & AV_PIX_FMT_FLAG_RGB);
}

} // namespace

PictureConverter::~PictureConverter() { sws_freeContext(mContext); }

bool PictureConverter::Prepare(const AVFrame* frame, int width, int height, AVPixelFormat format) {
    if (mContext && frame->width == mSourceWidth && frame->height == mSourceHeight &&
        frame->format == mSourceFormat && width == mWidth && height == mHeight && format == mFormat)
        return true;
    sws_freeContext(mContext);
    mContext = sws_alloc_context();
    if (!mContext)
        return false;
    av_opt_set_int(mContext, "srcw", frame->width, 0);
    av_opt_set_int(mContext, "srch", frame->height, 0);
    av_opt_set_int(mContext, "src_format", frame->format, 0);
    av_opt_set_int(mContext, "dstw", width, 0);
    av_opt_set_int(mContext, "dsth", height, 0);
    av_opt_set_int(mContext, "dst_format", format, 0);
    av_opt_set_int(mContext, "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(mContext, "threads", ConverterThreads(), 0);
    if (sws_init_context(mContext, nullptr, nullptr) < 0) {
        // Clearing the pointer makes the next call build again instead of matching a dead context.
        sws_freeContext(mContext);
        mContext = nullptr;
        return false;
    }
    // Done only for a fresh context: the offset is added to the current brightness, so repeating
    // it on a kept one would pile up.
    RoundToRgb(AVPixelFormat(frame->format), format);
    mSourceWidth = frame->width;
    mSourceHeight = frame->height;
    mSourceFormat = AVPixelFormat(frame->format);
    mWidth = width;
    mHeight = height;
    mFormat = format;
    return true;
}

void PictureConverter::RoundToRgb(AVPixelFormat source, AVPixelFormat format) {
    if (IsRgb(source) || !IsRgb(format))
        return;
    int *inverse = nullptr, *table = nullptr, sourceRange = 0, range = 0, brightness = 0, contrast = 0,
        saturation = 0;
    if (sws_getColorspaceDetails(mContext, &inverse, &sourceRange, &table, &range, &brightness, &contrast,
                                 &saturation) >= 0)
        sws_setColorspaceDetails(mContext, inverse, sourceRange, table, range,
                                 brightness + kRoundingBrightness, contrast, saturation);
}

bool PictureConverter::Convert(const AVFrame* frame, uint8_t* base, int rowBytes, int width, int height,
                               AVPixelFormat format) {
    if (!frame || !base || format == AV_PIX_FMT_NONE || !Prepare(frame, width, height, format))
        return false;
    // The threaded road takes frames that own their buffers.
    AVFrame* target = av_frame_alloc();
    if (!target)
        return false;
    // The free callback does nothing, so releasing the frame leaves the caller's pixels in place.
    // Widening before the multiplication keeps the size from overflowing int.
    target->buf[0] = av_buffer_create(base, size_t(rowBytes) * size_t(height), KeepMemory, nullptr, 0);
    target->data[0] = base;
    target->linesize[0] = rowBytes;
    target->width = width;
    target->height = height;
    target->format = format;
    const bool converted = target->buf[0] && sws_scale_frame(mContext, target, frame) >= 0;
    av_frame_free(&target);
    return converted;
}

} // namespace movietoolbox
