// "lame_enc.dll": the four entry points of the LAME encoder library over the
// system's MP3 encoder.
#include "platform/standins/LameEncoderApi.h"
#include "platform/standins/LameStream.h"

#include <mutex>
#include <new>
#include <set>

namespace {

// A handle is the address of a stream; only handles this library gave out
// and has not closed are taken, so a stale or foreign value is refused
// instead of being followed.
std::mutex& HandleLock() {
    // Built on first use, so the lock, like the set below, exists whenever an entry point is first
    // called, whatever the start-up order of other statics.
    static std::mutex sLock;
    return sLock;
}

std::set<CLameStream*>& Handles() {
    static std::set<CLameStream*> sHandles;
    return sHandles;
}

// Looks the value up in the set instead of dereferencing it. The lock covers the lookup alone, so
// a caller must not close a stream while another thread still encodes with it.
CLameStream* FromHandle(HLAMESTREAM handle) {
    std::lock_guard<std::mutex> lock(HandleLock());
    auto it = Handles().find(reinterpret_cast<CLameStream*>(handle));
    return it == Handles().end() ? nullptr : *it;
}

} // namespace

extern "C" ULONG CDECL beInitStream(SLameConfig* config, DWORD* samples, DWORD* bufferSize,
                                    HLAMESTREAM* stream) {
    // With four good pointers the handle is zeroed before the remaining checks, so a later failure
    // leaves 0 in it.
    if (!config || !samples || !bufferSize || !stream)
        return kLameInvalidParameters;
    *stream = 0;
    // A larger block passes; a smaller one would have its last fields read from beyond its end.
    if (config->kind != kLameConfigKind || config->structSize < sizeof(SLameConfig))
        return kLameInvalidFormat;
    SLameStreamSettings s;
    s.sampleRate = static_cast<int>(config->sampleRate);
    s.outputRate = static_cast<int>(config->resampleRate);
    // A mode outside 0 to 3 becomes joint stereo with two channels; mono alone gives one channel.
    s.mode = config->mode >= kLameStereo && config->mode <= kLameMono ? config->mode : kLameJointStereo;
    s.channels = config->mode == kLameMono ? 1 : 2;
    s.bitrate = static_cast<int>(config->bitrate);
    s.vbr = config->enableVbr != FALSE;
    s.vbrQuality = config->vbrQuality;
    s.maxBitrate = static_cast<int>(config->maxBitrate);
    s.vbrHeader = config->writeVbrHeader != FALSE;
    s.original = config->original != FALSE;
    s.copyright = config->copyright != FALSE;
    s.crc = config->crc != FALSE;
    s.noReservoir = config->noReservoir != FALSE;
    s.strictIso = config->strictIso != FALSE;
    s.emphasis = static_cast<int>(config->emphasis);
    CLameStream* encoder = CLameStream::Open(s);
    if (!encoder)
        return kLameInvalidParameters;
    {
        std::lock_guard<std::mutex> lock(HandleLock());
        Handles().insert(encoder);
    }
    *samples = encoder->GetChunkSamples();
    *bufferSize = encoder->GetBufferSize();
    *stream = reinterpret_cast<HLAMESTREAM>(encoder);
    return kLameOk;
}

extern "C" ULONG CDECL beEncodeChunk(HLAMESTREAM stream, DWORD samples, const SHORT* pcm, BYTE* output,
                                     DWORD* written) {
    CLameStream* encoder = FromHandle(stream);
    if (!encoder)
        return kLameInvalidHandle;
    if (!written || !output)
        return kLameInvalidParameters;
    // The count starts at 0 and is stored even when encoding fails, so the caller does not read a
    // stale number.
    uint32_t n = 0;
    bool ok = encoder->Encode(reinterpret_cast<const int16_t*>(pcm), samples, output, n);
    *written = n;
    return ok ? kLameOk : kLameInvalidParameters;
}

// Flushes without ending the stream's life: the handle stays registered until beCloseStream, which
// has to follow.
extern "C" ULONG CDECL beDeinitStream(HLAMESTREAM stream, BYTE* output, DWORD* written) {
    CLameStream* encoder = FromHandle(stream);
    if (!encoder)
        return kLameInvalidHandle;
    if (!written || !output)
        return kLameInvalidParameters;
    uint32_t n = 0;
    bool ok = encoder->Flush(output, n);
    *written = n;
    return ok ? kLameOk : kLameInvalidParameters;
}

extern "C" ULONG CDECL beCloseStream(HLAMESTREAM stream) {
    CLameStream* encoder = nullptr;
    {
        // Find and erase happen under one lock, so of two closes of one handle the second gets
        // kLameInvalidHandle and the stream is deleted once. The deletion itself runs outside the
        // lock.
        std::lock_guard<std::mutex> lock(HandleLock());
        auto it = Handles().find(reinterpret_cast<CLameStream*>(stream));
        if (it == Handles().end())
            return kLameInvalidHandle;
        encoder = *it;
        Handles().erase(it);
    }
    delete encoder;
    return kLameOk;
}
