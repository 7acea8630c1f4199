#pragma once

// What the movie, sound and export parts of the layer share.
#include "platform/standins/MovieToolbox.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>
#include <vector>

namespace movietoolbox {

void SetError(OSErr error);
// The bytes of a handle; a handle is the address of its block's data pointer.
struct HandleBlock {
    Ptr data;
    LONG size;
};

// The decoder parameters a sound description's 'wave' extension carries.
struct WaveParams {
    int32_t codecId;
    int32_t sampleRate;
    int32_t channels;
    int32_t bitsPerCodedSample;
    int32_t blockAlign;
    int32_t frameSize;
    int64_t bitRate;
    int32_t extraSize;
    // extradata follows
};

// The format code of a codec, and the codec a plain format code stands for.
OSType SoundFormatOfCodec(AVCodecID codec);
AVCodecID CodecOfPlainSoundFormat(OSType format, short sampleSize);

} // namespace movietoolbox
