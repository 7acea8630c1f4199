/*
 * Reads a finished movie back through libavformat and answers with the first way in which it
 * differs from what was wanted. Check first asks for a file with bytes in it, then lets ReadMovie
 * count the streams and measure the length, and compares these with the settings. The results sit
 * in mutable members, so the getters can report them after a const Check.
 */
#include "encodingui/conversion/loops/CMovieResultCheck.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdio>

namespace {

enum : int { kReadBufferSize = 64 * 1024 };

// The movie is read through the Win32 file it names, so its Windows path needs no mapping.
int ReadPacket(void* file, uint8_t* buffer, int size) {
    // A read that succeeds with 0 bytes is the end of the file, which libavformat expects as
    // AVERROR_EOF and not as 0.
    DWORD read = 0;
    if (!ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &read, nullptr))
        return AVERROR(EIO);
    return read ? static_cast<int>(read) : AVERROR_EOF;
}

int64_t SeekFile(void* file, int64_t offset, int whence) {
    LARGE_INTEGER value;
    // AVSEEK_SIZE asks for the file's size and must not move the position. AVSEEK_FORCE is only a
    // flag and has to be removed before whence is compared.
    if (whence & AVSEEK_SIZE)
        return GetFileSizeEx(static_cast<HANDLE>(file), &value) ? value.QuadPart : -1;
    whence &= ~AVSEEK_FORCE;
    DWORD method = whence == SEEK_CUR ? FILE_CURRENT : whence == SEEK_END ? FILE_END : FILE_BEGIN;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(static_cast<HANDLE>(file), distance, &value, method) ? value.QuadPart : -1;
}

// A stream counts only when something was written to it: a track whose
// header was written but which never got a sample is no picture or sound.
double StreamSeconds(const AVStream* stream) {
    // Returns -1 for a stream that does not count, 0 for one with frames but no known duration,
    // else its seconds.
    if (stream->nb_frames <= 0 && stream->duration <= 0)
        return -1;
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return 0;
    // A duration of 180000 in a time base of 1/90000 is 2 seconds.
    return stream->duration * av_q2d(stream->time_base);
}

bool HasBytes(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Both halves of the size are tested, because a file of exactly 4 GB has a low half of 0.
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeHigh || data.nFileSizeLow);
}

} // namespace

CMovieResultCheck::CMovieResultCheck()
    : mLength(0), mWantsVideo(true), mWantsAudio(true), mVideoStreams(0), mAudioStreams(0), mMovieLength(0) {}

// The larger allowance wins: 30 s gives a share of 0.6 s, so 1 s applies, while 600 s gives 12 s.
double CMovieResultCheck::Tolerance(double seconds) {
    double share = seconds * kLengthShare;
    return share > kLengthSeconds ? share : kLengthSeconds;
}

bool CMovieResultCheck::ReadMovie() const {
    // Cleared first, so a failed read does not leave the previous movie's numbers.
    mVideoStreams = mAudioStreams = 0;
    mMovieLength = 0;
    HANDLE file = CreateFileA(mMoviePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool read = false;
    AVFormatContext* context = avformat_alloc_context();
    unsigned char* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferSize));
    AVIOContext* io =
        buffer ? avio_alloc_context(buffer, kReadBufferSize, 0, file, ReadPacket, nullptr, SeekFile)
               : nullptr;
    if (context && io) {
        context->pb = io;
        // On failure the context is freed and set to null.
        if (avformat_open_input(&context, nullptr, nullptr, nullptr) == 0) {
            if (context->duration == AV_NOPTS_VALUE)
                avformat_find_stream_info(context, nullptr);
            for (unsigned i = 0; i < context->nb_streams; ++i) {
                const AVStream* stream = context->streams[i];
                double seconds = StreamSeconds(stream);
                if (seconds < 0)
                    continue;
                if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                    ++mVideoStreams;
                else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                    ++mAudioStreams;
                else
                    continue;
                // The longest counted picture or sound stream gives the movie's length.
                if (seconds > mMovieLength)
                    mMovieLength = seconds;
            }
            // The container's duration is in microseconds: 2500000 becomes 2.5 s.
            if (mMovieLength <= 0 && context->duration > 0)
                mMovieLength = context->duration / static_cast<double>(AV_TIME_BASE);
            read = true;
            avformat_close_input(&context);
        }
    } else if (buffer && !io) {
        // Without an AVIOContext nothing else owns the buffer.
        av_free(buffer);
    }
    // Opening has set the context to null by now, whether it failed or was closed again, so this
    // frees only one that was never opened.
    avformat_free_context(context);
    if (io) {
        // libavformat may have replaced the buffer, so it is freed through the context and not
        // through the local pointer.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    CloseHandle(file);
    return read;
}

CString CMovieResultCheck::Check() const {
    CString reason;
    if (!HasBytes(mMoviePath))
        return kNotWrittenText;
    if (!ReadMovie()) {
        reason.Format(kUnreadableText, static_cast<const char*>(mMoviePath));
        return reason;
    }
    if (mWantsVideo && mVideoStreams != 1)
        return kNoVideoText;
    if (mWantsAudio && mAudioStreams != 1)
        return kNoAudioText;
    // For a part of 600 s the tolerance is 12 s, so lengths from 588 s to 612 s pass this test and
    // the next.
    if (mLength > 0 && mMovieLength < mLength - Tolerance(mLength)) {
        reason.Format(kShortText, mMovieLength, mLength);
        return reason;
    }
    if (mLength > 0 && mMovieLength > mLength + Tolerance(mLength)) {
        reason.Format(kLongText, mMovieLength, mLength);
        return reason;
    }
    if (!mThumbnailPath.IsEmpty() && !HasBytes(mThumbnailPath)) {
        reason.Format(kNoThumbnailText, static_cast<const char*>(mThumbnailPath));
        return reason;
    }
    return reason;
}
