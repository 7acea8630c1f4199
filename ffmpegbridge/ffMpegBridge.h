/*
 * Holds the list of bridged FFmpeg functions once, as macros that each user expands with an X of
 * its own: into prototypes below, into forwarding bodies in the bridge source, into export names
 * in the test. A new row in the first list is thereby declared and defined; a row in the adapted
 * list is only declared and needs a body written by hand. Parameters, arguments and values such as
 * (AVRational{0, 1}) stand in parentheses so that their commas do not split a macro argument.
 * FFmpeg's headers are C without linkage guards, hence the extern "C" around them.
 */
#pragma once

// The functions that ffmpegbridge.dll exports: each is named after one FFmpeg
// function with the prefix ff_, takes its arguments and returns its result.
// The filter module never links FFmpeg; it includes this header for FFmpeg's
// types and reaches the functions through its bridge loader.

#include <windows.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// X (result, name, parameters, arguments, result without a bridge) for every
// export. Functions with an int result answer a negative error code without a
// bridge, because 0 means success to most of them.
#define QV_FF_ERROR AVERROR(ENOSYS)
// clang-format off
#define QV_FF_BRIDGE_FUNCTIONS(X)                                                                            \
    X(const AVOutputFormat*, av_guess_format,                                                                \
      (const char* short_name, const char* filename, const char* mime_type),                                 \
      (short_name, filename, mime_type), nullptr)                                                            \
    X(int, avformat_alloc_output_context2,                                                                   \
      (AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name,                        \
       const char* filename),                                                                                \
      (ctx, oformat, format_name, filename), QV_FF_ERROR)                                                    \
    X(void, avformat_free_context, (AVFormatContext* s), (s), (void)0)                                       \
    X(AVStream*, avformat_new_stream, (AVFormatContext* s, const AVCodec* c), (s, c), nullptr)               \
    X(int, avio_closep, (AVIOContext** s), (s), QV_FF_ERROR)                                                 \
    X(int, avformat_write_header, (AVFormatContext* s, AVDictionary** options), (s, options), QV_FF_ERROR)   \
    X(int, av_interleaved_write_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt), QV_FF_ERROR)           \
    X(int, av_write_trailer, (AVFormatContext* s), (s), QV_FF_ERROR)                                         \
    X(const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id), nullptr)                              \
    X(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)                     \
    X(int, avcodec_open2, (AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options),             \
      (avctx, codec, options), QV_FF_ERROR)                                                                  \
    X(void, avcodec_free_context, (AVCodecContext** avctx), (avctx), (void)0)                                \
    X(int, avcodec_parameters_from_context, (AVCodecParameters* par, const AVCodecContext* codec),           \
      (par, codec), QV_FF_ERROR)                                                                             \
    X(int, avcodec_send_frame, (AVCodecContext* avctx, const AVFrame* frame), (avctx, frame), QV_FF_ERROR)   \
    X(int, avcodec_receive_packet, (AVCodecContext* avctx, AVPacket* pkt), (avctx, pkt), QV_FF_ERROR)        \
    X(AVPacket*, av_packet_alloc, (void), (), nullptr)                                                       \
    X(void, av_packet_free, (AVPacket** pkt), (pkt), (void)0)                                                \
    X(void, av_packet_rescale_ts, (AVPacket* pkt, AVRational tb_src, AVRational tb_dst),                     \
      (pkt, tb_src, tb_dst), (void)0)                                                                        \
    X(AVFrame*, av_frame_alloc, (void), (), nullptr)                                                         \
    X(void, av_frame_free, (AVFrame** frame), (frame), (void)0)                                              \
    X(int, av_frame_get_buffer, (AVFrame* frame, int align), (frame, align), QV_FF_ERROR)                    \
    X(int, av_frame_make_writable, (AVFrame* frame), (frame), QV_FF_ERROR)                                   \
    X(int, av_image_get_buffer_size, (enum AVPixelFormat pix_fmt, int width, int height, int align),         \
      (pix_fmt, width, height, align), QV_FF_ERROR)                                                          \
    X(int, av_image_fill_arrays,                                                                             \
      (uint8_t* dst_data[4], int dst_linesize[4], const uint8_t* src, enum AVPixelFormat pix_fmt,            \
       int width, int height, int align),                                                                    \
      (dst_data, dst_linesize, src, pix_fmt, width, height, align), QV_FF_ERROR)                             \
    X(int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq), 0)                      \
    X(AVRational, av_d2q, (double d, int max), (d, max), (AVRational{0, 1}))                                 \
    X(int, av_reduce, (int* dst_num, int* dst_den, int64_t num, int64_t den, int64_t max),                   \
      (dst_num, dst_den, num, den, max), QV_FF_ERROR)                                                        \
    X(void, av_free, (void* ptr), (ptr), (void)0)                                                            \
    X(void, av_freep, (void* ptr), (ptr), (void)0)                                                           \
    X(int, av_dict_set, (AVDictionary** pm, const char* key, const char* value, int flags),                  \
      (pm, key, value, flags), QV_FF_ERROR)                                                                  \
    X(void, av_dict_free, (AVDictionary** m), (m), (void)0)                                                  \
    X(void, av_channel_layout_default, (AVChannelLayout* ch_layout, int nb_channels),                        \
      (ch_layout, nb_channels), (void)0)                                                                     \
    X(int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size),       \
      QV_FF_ERROR)                                                                                           \
    X(struct SwsContext*, sws_getContext,                                                                    \
      (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat,   \
       int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),                          \
      (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param), nullptr)           \
    X(int, sws_scale,                                                                                        \
      (struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,          \
       int srcSliceH, uint8_t* const dst[], const int dstStride[]),                                          \
      (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride), QV_FF_ERROR)                           \
    X(void, sws_freeContext, (struct SwsContext* c), (c), (void)0)                                           \
    X(int, swr_alloc_set_opts2,                                                                              \
      (struct SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt,           \
       int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt,                \
       int in_sample_rate, int log_offset, void* log_ctx),                                                   \
      (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate,      \
       log_offset, log_ctx),                                                                                 \
      QV_FF_ERROR)                                                                                           \
    X(int, swr_init, (struct SwrContext* s), (s), QV_FF_ERROR)                                               \
    X(int, swr_convert,                                                                                      \
      (struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count),                \
      (s, out, out_count, in, in_count), QV_FF_ERROR)                                                        \
    X(void, swr_free, (struct SwrContext** s), (s), (void)0)

// Exports that adapt their arguments: ff_avio_open takes a Windows path and
// opens the Unix file it names through FFmpeg's file protocol only.
#define QV_FF_ADAPTED_FUNCTIONS(X)                                                                           \
    X(int, avio_open, (AVIOContext** s, const char* url, int flags), (s, url, flags), QV_FF_ERROR)

// clang-format on

#define QV_FF_DECLARE(result, name, params, args, missing) extern "C" result CDECL ff_##name params;
// Each row becomes a prototype; the one for av_free reads extern "C" void CDECL ff_av_free(void*
// ptr). Linkage and calling convention have to match the definitions in the bridge source, and C
// linkage keeps the exported name free of C++ mangling. The last two fields of a row are unused
// here. A module that loads the library at run time can take decltype(&ff_av_free) as its pointer
// type, which creates no link dependency. The adapted list goes through the same macro, so callers
// see no difference between the two kinds.
QV_FF_BRIDGE_FUNCTIONS(QV_FF_DECLARE)
QV_FF_ADAPTED_FUNCTIONS(QV_FF_DECLARE)
#undef QV_FF_DECLARE
