#pragma once

#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/CMediaType.h"

#include <vector>

// Audio media types and PCM buffers of the audio filter tests.
CMediaType WaveType(DWORD rate, WORD channels, WORD bits, const GUID& subtype);
// WAVE_FORMAT_EXTENSIBLE with a speaker mask; cbSize is given so that short blocks can be tried.
CMediaType ExtensibleType(DWORD rate, WORD channels, DWORD mask, WORD cbSize = 22);
const WAVEFORMATEX* WaveOf(const AM_MEDIA_TYPE& type);
// Interleaved 16-bit samples as bytes.
std::vector<BYTE> Pcm16(const std::vector<short>& samples);
std::vector<short> Samples16(const std::vector<BYTE>& bytes);
// The pin's answer to a type made on the spot.
HRESULT QueryAccept(IPin* pin, const CMediaType& type);
