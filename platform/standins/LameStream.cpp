/*
 * Encodes 16-bit PCM to MPEG audio one chunk at a time over the system's LAME library. Open
 * configures an encoder and fixes the chunk and buffer sizes; Encode and Flush then write into a
 * caller's buffer, which must hold GetBufferSize() bytes. After the last Encode, Flush brings out
 * what the encoder still holds, and the destructor closes it.
 */
#include "platform/standins/LameStream.h"

// The encoder's header chooses its calling convention from these; the
// library itself is an ordinary Linux library.
#undef WIN32
#undef _WIN32
#undef CDECL
#include <lame/lame.h>

CLameStream* CLameStream::Open(const SLameStreamSettings& s) {
    if (s.channels < 1 || s.channels > 2 || s.sampleRate <= 0)
        return nullptr;
    lame_global_flags* flags = lame_init();
    if (!flags)
        return nullptr;
    lame_set_num_channels(flags, s.channels);
    lame_set_in_samplerate(flags, s.sampleRate);
    lame_set_out_samplerate(flags, s.outputRate > 0 ? s.outputRate : s.sampleRate);
    // The settings number the modes as the library does. Mode 3, mono, contradicts two channels
    // and becomes 1, joint stereo.
    lame_set_mode(flags, s.channels == 1 ? MONO : static_cast<MPEG_mode>(s.mode == 3 ? 1 : s.mode));
    if (s.vbr) {
        lame_set_VBR(flags, vbr_default);
        lame_set_VBR_q(flags, s.vbrQuality);
        if (s.maxBitrate > 0)
            lame_set_VBR_max_bitrate_kbps(flags, s.maxBitrate);
    } else {
        lame_set_VBR(flags, vbr_off);
        if (s.bitrate > 0)
            lame_set_brate(flags, s.bitrate);
    }
    lame_set_bWriteVbrTag(flags, s.vbrHeader ? 1 : 0);
    lame_set_original(flags, s.original ? 1 : 0);
    lame_set_copyright(flags, s.copyright ? 1 : 0);
    lame_set_error_protection(flags, s.crc ? 1 : 0);
    lame_set_disable_reservoir(flags, s.noReservoir ? 1 : 0);
    lame_set_strict_ISO(flags, s.strictIso ? 1 : 0);
    lame_set_emphasis(flags, s.emphasis);
    // Has to come after the setters: it checks them together and works out the rest, the frame
    // size read below among it.
    if (lame_init_params(flags) < 0) {
        lame_close(flags);
        return nullptr;
    }
    CLameStream* stream = new CLameStream;
    stream->mEncoder = flags;
    stream->mChannels = s.channels;
    // Counted per channel: with 1152 a stereo chunk is 2304 samples and the buffer 1152 * 5 / 4 +
    // 7200 = 8640 bytes.
    uint32_t frame = static_cast<uint32_t>(lame_get_framesize(flags));
    stream->mChunkSamples = frame * static_cast<uint32_t>(s.channels);
    // The encoder's own bound for one frame of input, plus what a flush adds.
    stream->mBufferSize = frame * 5 / 4 + 7200;
    return stream;
}

CLameStream::~CLameStream() {
    if (mEncoder)
        lame_close(static_cast<lame_global_flags*>(mEncoder));
}

bool CLameStream::Encode(const int16_t* pcm, uint32_t samples, unsigned char* output, uint32_t& written) {
    written = 0;
    if (samples > mChunkSamples || !output || (samples && !pcm))
        return false;
    lame_global_flags* flags = static_cast<lame_global_flags*>(mEncoder);
    // samples counts all channels, the encoder wants them per channel: 2304 stereo samples are
    // 1152.
    int frames = static_cast<int>(samples / static_cast<uint32_t>(mChannels));
    // With one channel the same pointer serves as left and right.
    int n = mChannels == 2
                ? lame_encode_buffer_interleaved(flags, const_cast<short*>(pcm), frames, output,
                                                 static_cast<int>(mBufferSize))
                : lame_encode_buffer(flags, pcm, pcm, frames, output, static_cast<int>(mBufferSize));
    if (n < 0)
        return false;
    written = static_cast<uint32_t>(n);
    return true;
}

bool CLameStream::Flush(unsigned char* output, uint32_t& written) {
    written = 0;
    if (!output)
        return false;
    int n =
        lame_encode_flush(static_cast<lame_global_flags*>(mEncoder), output, static_cast<int>(mBufferSize));
    if (n < 0)
        return false;
    written = static_cast<uint32_t>(n);
    return true;
}
