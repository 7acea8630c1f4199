/*
 * Decodes sound with libavcodec and converts it with libswresample to interleaved 8-bit or 16-bit
 * PCM. Open checks and stores the two formats, SetInfo may add decoder parameters, and
 * BeginConversion builds the decoder, without which the conversion calls refuse to run.
 * ConvertBuffer and FillBuffer both push packets through Decode, whose frames pass through
 * Resample into a queue of pending bytes that Take empties. Bytes that do not fit wait there for
 * the next call. EndConversion frees the decoder but keeps formats and parameters, so a conversion
 * can begin again.
 */
#include "platform/standins/SoundConverter.h"
#include "platform/standins/MovieToolboxPrivate.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

using namespace movietoolbox;

namespace {

struct FormatCodec {
    OSType format;
    AVCodecID codec;
};

// Searched both ways, by codec and by format code, and the first match wins, so a code or codec
// listed twice would hide its later row.
const FormatCodec kFormats[] = {
    {FourCC('t', 'w', 'o', 's'), AV_CODEC_ID_PCM_S16BE}, {FourCC('s', 'o', 'w', 't'), AV_CODEC_ID_PCM_S16LE},
    {FourCC('r', 'a', 'w', ' '), AV_CODEC_ID_PCM_U8},    {FourCC('u', 'l', 'a', 'w'), AV_CODEC_ID_PCM_MULAW},
    {FourCC('a', 'l', 'a', 'w'), AV_CODEC_ID_PCM_ALAW},  {FourCC('i', 'n', '2', '4'), AV_CODEC_ID_PCM_S24BE},
    {FourCC('i', 'n', '3', '2'), AV_CODEC_ID_PCM_S32BE}, {FourCC('f', 'l', '3', '2'), AV_CODEC_ID_PCM_F32BE},
    {FourCC('f', 'l', '6', '4'), AV_CODEC_ID_PCM_F64BE}, {FourCC('m', 'p', '4', 'a'), AV_CODEC_ID_AAC},
    {FourCC('.', 'm', 'p', '3'), AV_CODEC_ID_MP3},       {FourCC('.', 'm', 'p', '2'), AV_CODEC_ID_MP2},
    {FourCC('v', 'o', 'r', 'b'), AV_CODEC_ID_VORBIS},    {FourCC('o', 'p', 'u', 's'), AV_CODEC_ID_OPUS},
    {FourCC('a', 'c', '-', '3'), AV_CODEC_ID_AC3},       {FourCC('a', 'l', 'a', 'c'), AV_CODEC_ID_ALAC},
    {FourCC('f', 'L', 'a', 'C'), AV_CODEC_ID_FLAC},
};

// Formats whose code alone says how to decode them.
bool IsPlain(OSType format) {
    // A format listed here also needs a row in kFormats, or CodecOfPlainSoundFormat finds no codec
    // for it. Other PCM codes, such as 'in24', are left out and so need decoder parameters.
    return format == FourCC('t', 'w', 'o', 's') || format == FourCC('s', 'o', 'w', 't') ||
           format == FourCC('r', 'a', 'w', ' ') || format == FourCC('u', 'l', 'a', 'w') ||
           format == FourCC('a', 'l', 'a', 'w');
}

} // namespace

OSType movietoolbox::SoundFormatOfCodec(AVCodecID codec) {
    for (const FormatCodec& f : kFormats)
        if (f.codec == codec)
            return f.format;
    // Neither code returned below is a plain format, so a converter opened with one needs
    // siDecompressionParams; without them BeginConversion answers badFormat.
    switch (codec) {
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_F32LE:
        return FourCC('s', 'o', 'w', 'X'); // little-endian PCM of other widths: decoded through 'wave'
    default:
        return FourCC('f', 'f', 'a', 'u');
    }
}

AVCodecID movietoolbox::CodecOfPlainSoundFormat(OSType format, short sampleSize) {
    if (!IsPlain(format))
        return AV_CODEC_ID_NONE;
    if (format == FourCC('r', 'a', 'w', ' ') && sampleSize != 8)
        return AV_CODEC_ID_NONE; // raw sound is 8-bit offset binary
    for (const FormatCodec& f : kFormats)
        if (f.format == format)
            return f.codec;
    return AV_CODEC_ID_NONE;
}

// Owns the FFmpeg objects. The unread output is the part of pending from pendingStart on, and
// drained says that the decoder has been told of the end of the input.
struct SoundConverterRecord {
    SoundComponentData input{}, output{};
    std::vector<uint8_t> wave;
    bool vbr = false;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwrContext* resampler = nullptr;
    std::vector<uint8_t> pending; // converted bytes not handed out yet
    size_t pendingStart = 0;
    bool drained = false;
    int outBytesPerFrame = 0;

    ~SoundConverterRecord() { Release(); }
    // The FFmpeg free functions accept null and reset the pointers they are given, so this can run
    // repeatedly: on begin, on end and again in the destructor. It leaves pending and wave alone.
    void Release() {
        swr_free(&resampler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
    }
    size_t Pending() const { return pending.size() - pendingStart; }

    bool Resample() {
        // Built on the first decoded frame, because only then are the decoder's real layout,
        // sample format and rate known; they may differ from what the input declared.
        if (!resampler) {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, output.numChannels);
            // Both choices are packed formats with a single plane, which is why one output pointer
            // is enough for swr_convert.
            const AVSampleFormat outFormat = output.sampleSize == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
            if (swr_alloc_set_opts2(&resampler, &outLayout, outFormat, int(output.sampleRate >> 16),
                                    &frame->ch_layout, AVSampleFormat(frame->format), frame->sample_rate, 0,
                                    nullptr) < 0 ||
                swr_init(resampler) < 0)
                return false;
        }
        // This is an upper bound that includes samples held in the resampler. The queue grows by
        // it and is then cut to what was made: with 4 bytes a frame, room for 1100 adds 4400
        // bytes, and 1024 made keeps 4096.
        const int room = swr_get_out_samples(resampler, frame->nb_samples);
        if (room < 0)
            return false;
        // Bytes already handed out are dropped before the queue grows, or it would keep the whole
        // stream in memory.
        if (pendingStart > 0) {
            pending.erase(pending.begin(), pending.begin() + LONG(pendingStart));
            pendingStart = 0;
        }
        const size_t old = pending.size();
        pending.resize(old + size_t(room) * size_t(outBytesPerFrame));
        uint8_t* out = pending.data() + old;
        const int made = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        pending.resize(old + size_t(made > 0 ? made : 0) * size_t(outBytesPerFrame));
        return made >= 0;
    }

    // Decodes one packet (null: the end) and converts what it gives.
    bool Decode(const uint8_t* data, LONG size) {
        if (data && size > 0) {
            // The packet only borrows the caller's bytes. It has no reference-counted buffer, so
            // libavcodec copies what it needs to keep, and the pointer is cleared again after the
            // call.
            packet->data = const_cast<uint8_t*>(data);
            packet->size = int(size);
            if (avcodec_send_packet(decoder, packet) < 0) {
                packet->data = nullptr;
                packet->size = 0;
                return true; // a damaged packet is skipped
            }
            packet->data = nullptr;
            packet->size = 0;
        } else if (!drained) {
            // A null packet makes the decoder give out the frames it still holds. It then takes no
            // more input until BeginConversion builds a new one.
            avcodec_send_packet(decoder, nullptr);
            drained = true;
        }
        // One packet may give no frame, one or several. Any negative result ends the loop, whether
        // the decoder wants more input or has finished.
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            const bool ok = Resample();
            av_frame_unref(frame);
            if (!ok)
                return false;
        }
        return true;
    }

    size_t Take(void* out, size_t capacity) {
        const size_t n = std::min(capacity, Pending());
        memcpy(out, pending.data() + pendingStart, n);
        pendingStart += n;
        if (pendingStart == pending.size()) {
            pending.clear();
            pendingStart = 0;
        }
        return n;
    }
};

OSErr SoundConverterOpen(const SoundComponentData* input, const SoundComponentData* output,
                         SoundConverter* converter) {
    if (!input || !output || !converter)
        return paramErr;
    *converter = nullptr;
    // With at least one channel of 8 bits, outBytesPerFrame is at least 1, which the later
    // divisions by it rely on.
    if (output->format != kSoundNotCompressed || (output->sampleSize != 8 && output->sampleSize != 16) ||
        output->numChannels < 1 || (output->sampleRate >> 16) == 0 || input->numChannels < 1)
        return paramErr;
    // Catches 'raw ' sound that is not 8-bit. Formats that are not plain pass here and are judged
    // in BeginConversion, once parameters may have arrived.
    if (IsPlain(input->format) &&
        CodecOfPlainSoundFormat(input->format, input->sampleSize) == AV_CODEC_ID_NONE)
        return badFormat;
    SoundConverterRecord* c = new (std::nothrow) SoundConverterRecord;
    if (!c)
        return memFullErr;
    c->input = *input;
    c->output = *output;
    // For example, 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame.
    c->outBytesPerFrame = output->numChannels * output->sampleSize / 8;
    *converter = c;
    return noErr;
}

OSErr SoundConverterClose(SoundConverter converter) {
    delete converter;
    return noErr;
}

OSErr SoundConverterSetInfo(SoundConverter converter, OSType selector, void* info) {
    if (!converter)
        return paramErr;
    if (selector == siClientAcceptsVBR) {
        // Here info serves as a flag: any pointer that is not null means yes, and it is never read
        // through.
        converter->vbr = info != nullptr;
        return noErr;
    }
    if (selector != siDecompressionParams)
        return siUnknownInfoType;
    if (!info)
        return paramErr;
    if (IsPlain(converter->input.format))
        return siUnknownInfoType; // plain formats take no parameters
    const WaveParams* w = static_cast<const WaveParams*>(info);
    // The size is limited to 0 through 16777216 before it is used to compute how much to copy.
    if (w->extraSize < 0 || w->extraSize > (1 << 24))
        return paramErr;
    // The header and the extra bytes right behind it are copied together, so the caller may free
    // its block. They take effect at the next BeginConversion.
    converter->wave.assign(static_cast<const uint8_t*>(info),
                           static_cast<const uint8_t*>(info) + sizeof(WaveParams) + size_t(w->extraSize));
    return noErr;
}

OSErr SoundConverterBeginConversion(SoundConverter c) {
    if (!c)
        return paramErr;
    // Makes a second begin a clean restart, and also frees what an earlier begin left behind when
    // it failed halfway.
    c->Release();
    AVCodecID id = CodecOfPlainSoundFormat(c->input.format, c->input.sampleSize);
    const WaveParams* w = c->wave.empty() ? nullptr : reinterpret_cast<const WaveParams*>(c->wave.data());
    // Only formats that are not plain can have parameters, so this replaces AV_CODEC_ID_NONE and
    // never a codec found from the format code.
    if (w)
        id = AVCodecID(w->codecId);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!codec)
        return badFormat;
    c->decoder = avcodec_alloc_context3(codec);
    c->frame = av_frame_alloc();
    c->packet = av_packet_alloc();
    if (!c->decoder || !c->frame || !c->packet)
        return memFullErr;
    c->decoder->sample_rate = int(c->input.sampleRate >> 16);
    av_channel_layout_default(&c->decoder->ch_layout, c->input.numChannels);
    // The parameters take the place of the rate and channels from the input description. The
    // layout set above is released first, since a layout can own memory.
    if (w) {
        c->decoder->sample_rate = w->sampleRate;
        av_channel_layout_uninit(&c->decoder->ch_layout);
        av_channel_layout_default(&c->decoder->ch_layout, w->channels);
        c->decoder->bits_per_coded_sample = w->bitsPerCodedSample;
        c->decoder->block_align = w->blockAlign;
        c->decoder->frame_size = w->frameSize;
        c->decoder->bit_rate = w->bitRate;
        if (w->extraSize > 0) {
            // Decoders may read past the end of the extra data, so zeroed padding follows it. The
            // block must come from FFmpeg's allocator because avcodec_free_context frees it.
            c->decoder->extradata =
                static_cast<uint8_t*>(av_mallocz(size_t(w->extraSize) + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!c->decoder->extradata)
                return memFullErr;
            memcpy(c->decoder->extradata, c->wave.data() + sizeof(WaveParams), size_t(w->extraSize));
            c->decoder->extradata_size = w->extraSize;
        }
    }
    if (avcodec_open2(c->decoder, codec, nullptr) < 0)
        return badFormat;
    // Output left over from an earlier conversion must not lead the new one.
    c->pending.clear();
    c->pendingStart = 0;
    c->drained = false;
    return noErr;
}

// Delivers no sound: both counts are set to 0, and bytes still pending can no longer be fetched
// because the conversion calls need a decoder.
OSErr SoundConverterEndConversion(SoundConverter c, void*, ULONG* outputFrames, ULONG* outputBytes) {
    if (!c)
        return paramErr;
    if (outputFrames)
        *outputFrames = 0;
    if (outputBytes)
        *outputBytes = 0;
    c->Release();
    return noErr;
}

OSErr SoundConverterGetBufferSizes(SoundConverter c, ULONG inputBytesTarget, ULONG* inputFrames,
                                   ULONG* inputBytes, ULONG* outputBytes) {
    if (!c || !c->decoder)
        return paramErr;
    // Bits for one channel of one frame: a block of 4 bytes with 2 channels gives 16. Without a
    // block size the codec's own width is used, and the minimum of 8 covers compressed codecs,
    // which report 0.
    const int inBits = c->decoder->block_align > 0
                           ? c->decoder->block_align * 8 / std::max<int>(1, c->input.numChannels)
                           : std::max<int>(8, av_get_bits_per_sample(c->decoder->codec_id));
    const ULONG inFrameBytes = (ULONG)std::max(1, inBits * c->input.numChannels / 8);
    const ULONG frames = inputBytesTarget / inFrameBytes;
    const double ratio = double(c->output.sampleRate >> 16) / double(std::max(1, c->decoder->sample_rate));
    if (inputFrames)
        *inputFrames = frames;
    if (inputBytes)
        *inputBytes = frames * inFrameBytes;
    // The 64 extra frames leave slack for the resampler, and bytes already waiting are added. From
    // 44100 to 22050 Hz, 10000 input bytes at 4 a frame are 2500 frames, so 16-bit stereo output
    // needs (1250 + 64) * 4 = 5256 bytes plus the pending ones.
    if (outputBytes)
        *outputBytes = (ULONG)((double(frames) * ratio + 64) * c->outBytesPerFrame) + c->Pending();
    return noErr;
}

OSErr SoundConverterConvertBuffer(SoundConverter c, const void* inputPtr, ULONG inputFrames, void* outputPtr,
                                  ULONG* outputFrames, ULONG* outputBytes) {
    if (!c || !c->decoder || !outputPtr)
        return paramErr;
    ULONG inBytes = 0, outBytes = 0;
    const int inBits = c->decoder->block_align > 0
                           ? c->decoder->block_align * 8 / std::max<int>(1, c->input.numChannels)
                           : std::max<int>(8, av_get_bits_per_sample(c->decoder->codec_id));
    // Must follow the same frame size rule as SoundConverterGetBufferSizes, or the limit worked
    // out below would not match the one the caller was given.
    inBytes = inputFrames * (ULONG)std::max(1, inBits * c->input.numChannels / 8);
    // Asked before decoding on purpose: Decode adds to the pending bytes, which would raise the
    // limit above the size of the caller's buffer.
    SoundConverterGetBufferSizes(c, inBytes, nullptr, nullptr, &outBytes);
    // A null input or zero frames reaches Decode as the end of the stream and drains the decoder.
    if (!c->Decode(static_cast<const uint8_t*>(inputPtr), LONG(inBytes)))
        return codecErr;
    // The caller's buffer holds what GetBufferSizes promised for this input.
    const size_t n = c->Take(outputPtr, outBytes);
    if (outputBytes)
        *outputBytes = (ULONG)n;
    if (outputFrames)
        *outputFrames = (ULONG)(n / size_t(c->outBytesPerFrame));
    return noErr;
}

OSErr SoundConverterFillBuffer(SoundConverter c, SoundConverterFillBufferDataUPP fill, void* refCon,
                               void* outputBuffer, ULONG outputBufferByteSize, ULONG* bytesWritten,
                               ULONG* framesWritten, ULONG* outputFlags) {
    if (!c || !c->decoder || !fill || !outputBuffer)
        return paramErr;
    // Rounded down to whole frames, so that no frame is split between two calls: 4098 bytes at 4 a
    // frame gives 4096.
    const size_t capacity = outputBufferByteSize - outputBufferByteSize % unsigned(c->outBytesPerFrame);
    size_t written = 0;
    ULONG flags = 0;
    uint8_t* out = static_cast<uint8_t*>(outputBuffer);
    while (written < capacity) {
        // Pending bytes go out before new input is asked for, so leftovers from an earlier call
        // keep their place and the callback runs only when the queue is empty.
        written += c->Take(out + written, capacity - written);
        if (written == capacity)
            break;
        if (c->drained) {
            flags |= kSoundConverterDidntFillBuffer;
            break;
        }
        SoundComponentDataPtr data = nullptr;
        const bool more = fill(&data, refCon);
        const uint8_t* bytes = nullptr;
        LONG size = 0;
        if (more && data) {
            bytes = data->buffer;
            // This fits uncompressed input: 1024 samples of 16-bit stereo are 4096 bytes.
            // Compressed input has no fixed size per sample and gives its byte count in the
            // extended record, which may be read only when the flag says it is there.
            size = data->sampleCount * data->numChannels * data->sampleSize / 8;
            if (data->flags & kExtendedSoundData) {
                const ExtendedSoundComponentData* x =
                    reinterpret_cast<const ExtendedSoundComponentData*>(data);
                if (x->extendedFlags & kExtendedSoundBufferSizeValid)
                    size = x->bufferSize;
            }
        }
        // A false return, a null record and an empty buffer all count as the end of the input. The
        // loop then goes round once more to hand out the drained tail before it stops.
        if (!bytes || size <= 0) {
            if (!c->Decode(nullptr, 0))
                return codecErr;
            continue;
        }
        if (!c->Decode(bytes, size))
            return codecErr;
    }
    // Tells the client to call again for output that did not fit, even when the input has ended.
    if (c->Pending() > 0)
        flags |= kSoundConverterHasLeftOverData;
    if (bytesWritten)
        *bytesWritten = (ULONG)written;
    if (framesWritten)
        *framesWritten = (ULONG)(written / size_t(c->outBytesPerFrame));
    if (outputFlags)
        *outputFlags = flags;
    return noErr;
}
