/*
 * Builds the audio media types that the filter tests connect with, and turns 16-bit samples into
 * bytes and back. ExtensibleType starts from WaveType's block and enlarges it, so rate, channel
 * count and sizes are worked out in one place.
 */
#include "commonfilters/audio/tests/AudioTypes.h"

#include <ks.h>
#include <ksmedia.h>
#include <uuids.h>

#include <cstring>

CMediaType WaveType(DWORD rate, WORD channels, WORD bits, const GUID& subtype) {
    CMediaType type(&MEDIATYPE_Audio);
    type.subtype = subtype;
    type.formattype = FORMAT_WaveFormatEx;
    WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    memset(wave, 0, sizeof(*wave));
    // The tag stays PCM for a float subtype too, so the subtype is what tells the two apart.
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = channels;
    wave->nSamplesPerSec = rate;
    wave->wBitsPerSample = bits;
    wave->nBlockAlign = WORD(channels * bits / 8);
    wave->nAvgBytesPerSec = wave->nBlockAlign * rate;
    type.SetSampleSize(wave->nBlockAlign);
    return type;
}

CMediaType ExtensibleType(DWORD rate, WORD channels, DWORD mask, WORD cbSize) {
    CMediaType type = WaveType(rate, channels, 16, MEDIASUBTYPE_PCM);
    // The fields WaveType filled must survive the enlargement: just the tag and the extension are
    // written after it.
    WAVEFORMATEXTENSIBLE* wave =
        reinterpret_cast<WAVEFORMATEXTENSIBLE*>(type.ReallocFormatBuffer(sizeof(WAVEFORMATEXTENSIBLE)));
    wave->Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    wave->Format.cbSize = cbSize;
    wave->Samples.wValidBitsPerSample = 16;
    wave->dwChannelMask = mask;
    return type;
}

// Null means the format block is too short. Otherwise the pointer reaches into the type, which
// must outlive it.
const WAVEFORMATEX* WaveOf(const AM_MEDIA_TYPE& type) {
    return type.cbFormat >= sizeof(WAVEFORMATEX) ? reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)
                                                 : nullptr;
}

std::vector<BYTE> Pcm16(const std::vector<short>& samples) {
    std::vector<BYTE> bytes(samples.size() * 2);
    memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<short> Samples16(const std::vector<BYTE>& bytes) {
    // An odd last byte is dropped by the division.
    std::vector<short> samples(bytes.size() / 2);
    memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

HRESULT QueryAccept(IPin* pin, const CMediaType& type) { return pin->QueryAccept(&type); }
