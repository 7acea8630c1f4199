/*
 * Sets up each output profile in its constructor by storing the container name and codec ids that
 * CffMuxer later passes to FFmpeg and to its tracks. Base constructors run first, so a derived
 * profile keeps what it does not overwrite.
 */
#include "devicefilters/CffMuxerProfiles.h"

CffMp4Muxer::CffMp4Muxer() {
    SetFormatName("mp4");
    mVideoCodecId = AV_CODEC_ID_MPEG4;
    mAudioCodecId = AV_CODEC_ID_AAC;
}

CffPspMuxer::CffPspMuxer() { SetFormatName("psp"); }

// Checked before any track is created; code 0 makes the failure E_FAIL.
bool CffPspMuxer::CreateTracks() {
    if (!mVideoEnabled || !mAudioEnabled)
        return FailWith("A PSP movie needs both a video and an audio stream", 0);
    return CffMp4Muxer::CreateTracks();
}

CffMpegMuxer::CffMpegMuxer() {
    SetFormatName("mpeg");
    mVideoCodecId = AV_CODEC_ID_MPEG1VIDEO;
    mAudioCodecId = AV_CODEC_ID_MP2;
}

CffVobMuxer::CffVobMuxer() {
    SetFormatName("vob");
    mVideoCodecId = AV_CODEC_ID_MPEG2VIDEO;
    mAudioCodecId = AV_CODEC_ID_MP2;
}

// Sets only the codecs; the derived constructors add the container name.
CffFlashVideoMuxer::CffFlashVideoMuxer() {
    mVideoCodecId = AV_CODEC_ID_FLV1;
    mAudioCodecId = AV_CODEC_ID_MP3;
}

CffFlvMuxer::CffFlvMuxer() { SetFormatName("flv"); }

CffSwfMuxer::CffSwfMuxer() { SetFormatName("swf"); }

CffMp2Muxer::CffMp2Muxer() {
    SetFormatName("mp2");
    mAudioCodecId = AV_CODEC_ID_MP2;
    // The video codec stays AV_CODEC_ID_NONE, so video is switched off as well.
    mVideoEnabled = false;
    mVideoCapable = false;
}

CffAc3Muxer::CffAc3Muxer() {
    SetFormatName("ac3");
    mAudioCodecId = AV_CODEC_ID_AC3;
    mVideoEnabled = false;
    mVideoCapable = false;
}
