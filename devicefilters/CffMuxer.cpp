/*
 * Drives an FFmpeg output context from opening to trailer. OpenContext must come first, because
 * the tracks and the header both use the context it allocates. PrepareClose then drains the
 * encoders and writes the trailer, and CloseContext closes the file and frees the context. Two
 * flags, for the open file and the written header, tell the closing steps what is left to do, so a
 * half-opened writer can be closed too.
 */
#include "devicefilters/CffMuxer.h"

#include "devicefilters/CffAudioTrack.h"
#include "devicefilters/CffVideoTrack.h"

#include <cerrno>
#include <cstdio>

CffMuxer::CffMuxer()
    : mContext(nullptr), mFileOpen(false), mHeaderWritten(false), mVideoCodecId(AV_CODEC_ID_NONE),
      mAudioCodecId(AV_CODEC_ID_NONE) {
    mFormatName[0] = '\0';
    mVideoBitRate = kDefaultVideoBitRate;
    mAudioBitRate = kDefaultAudioBitRate;
}

// Close runs here rather than in the base destructor, where virtual calls would no longer reach
// this class's overrides.
CffMuxer::~CffMuxer() { Close(); }

void CffMuxer::SetFormatName(const char* name) { lstrcpynA(mFormatName, name, kMaxFormatName); }

bool CffMuxer::FailWith(const char* what, int code) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = "";
    if (code < 0)
        ff_av_strerror(code, reason, sizeof reason);
    char text[kMaxErrorText];
    // A code of 0 means FFmpeg gave no reason: the shorter format is used and the spare argument
    // is ignored. Long texts are cut to the buffer.
    std::snprintf(text, sizeof text, code < 0 ? "%s (%s): %s" : "%s (%s)", what, mFileName, reason);
    return Fail(text, FileResult(code));
}

HRESULT CffMuxer::FileResult(int code) {
    // FFmpeg's codes are the C library's error numbers, negated.
    switch (-code) {
    case ENOSPC:
    case EDQUOT:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case EACCES:
    case EPERM:
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case EROFS:
        return HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT);
    case ENOENT:
    case ENOTDIR:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EIO:
        return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    case ENODEV:
    case ENXIO:
        return HRESULT_FROM_WIN32(ERROR_DEV_NOT_EXIST);
    case EFBIG:
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    default:
        return E_FAIL;
    }
}

bool CffMuxer::IsVideoFormatSupported(WORD width, WORD height, int topDown, double fps, EColorFormat colour,
                                      double aspect) {
    return topDown != 0 && width != 0 && height != 0 && fps != 0 &&
           (colour == kColorI420 || colour == kColorIyuv) && aspect != 0;
}

bool CffMuxer::IsAudioFormatSupported(int sampleRate, WORD channels, WORD bits) {
    const int rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
    if ((channels != 1 && channels != 2) || bits != 16)
        return false;
    for (int rate : rates)
        if (rate == sampleRate)
            return true;
    return false;
}

bool CffMuxer::OpenContext() {
    const AVOutputFormat* format = ff_av_guess_format(mFormatName, mFileName, nullptr);
    if (!format)
        return FailWith("The output format is not available", 0);
    int result = ff_avformat_alloc_output_context2(&mContext, format, nullptr, mFileName);
    if (result < 0 || !mContext) {
        // Keeps IsOpen false after a failure.
        mContext = nullptr;
        return FailWith("The output could not be prepared", result);
    }
    // In microseconds: 0.7 seconds.
    mContext->max_delay = 700000;
    return true;
}

bool CffMuxer::WriteHeader() {
    // Formats flagged AVFMT_NOFILE do their own output and get no file here; mFileOpen then stays
    // false and CloseContext closes none.
    if (!(mContext->oformat->flags & AVFMT_NOFILE)) {
        int result = ff_avio_open(&mContext->pb, mFileName, AVIO_FLAG_WRITE);
        if (result < 0)
            return FailWith("The output file cannot be created", result);
        mFileOpen = true;
    }
    AVDictionary* options = nullptr;
    ff_av_dict_set(&options, "preload", "500000", 0);
    int result = ff_avformat_write_header(mContext, &options);
    // FFmpeg hands back the options it did not use in the same dictionary, so it is freed before
    // the result is looked at, on success and failure alike.
    ff_av_dict_free(&options);
    if (result < 0)
        return FailWith("The file header could not be written", result);
    mHeaderWritten = true;
    return true;
}

bool CffMuxer::PrepareClose() {
    if (!mContext || !mHeaderWritten)
        return true;
    // A file that refused a write is not made whole by the encoders' tails
    // and an index: nothing more goes to it.
    if (mContext->pb && mContext->pb->error < 0) {
        mHeaderWritten = false;
        return false;
    }
    // Flush stands left of && so that the audio track is still drained after the video track
    // failed. Both come before the trailer, because the encoders may still hold packets that
    // belong in the file.
    bool written = true;
    if (mVideoTrack)
        written = mVideoTrack->Flush() && written;
    if (mAudioTrack)
        written = mAudioTrack->Flush() && written;
    int result = ff_av_write_trailer(mContext);
    // Cleared even when the trailer fails, so a second call does not write it again.
    mHeaderWritten = false;
    if (result < 0)
        return FailWith("The end of the file could not be written", result);
    return written;
}

bool CffMuxer::CloseContext() {
    bool written = true;
    if (mContext && mFileOpen) {
        // Closing writes out what is still buffered, so a full disk may show up only here. It
        // needs the context and therefore precedes its release.
        int result = ff_avio_closep(&mContext->pb);
        if (result < 0)
            written = FailWith("The output file could not be completed", result);
    }
    mFileOpen = false;
    mHeaderWritten = false;
    if (mContext)
        ff_avformat_free_context(mContext);
    mContext = nullptr;
    return written;
}

// The track keeps the raw context pointer, so it must not use it after CloseContext.
CMuxerVideoTrack* CffMuxer::CreateVideoTrack() { return new CffVideoTrack(this, mContext, mVideoCodecId); }

CMuxerAudioTrack* CffMuxer::CreateAudioTrack() { return new CffAudioTrack(this, mContext, mAudioCodecId); }
