#pragma once

#include "basicutils/video/EColorFormat.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CFilterPin;

// What a pin offers, read from its media types in order. A null pin, one
// that cannot list its types or a list without a match gives false, 0 or
// null. Every media type returned is the caller's (DeleteMediaType).

// The major type of the first offered type the pin accepts, its subtype in
// subtype; GUID_NULL when none.
GUID GetAcceptedMediaType(IPin* pin, GUID* subtype);
// An offered video type of an uncompressed layout (RGB, bit fields, YV12,
// YUY2, YVYU, UYVY).
bool HasUncompressedVideoType(CFilterPin* pin);
bool HasPcmAudioType(CFilterPin* pin);
// From the first offered video type; a frame rate or aspect ratio that
// cannot be computed is 0.
bool GetPinVideoSetting(CFilterPin* pin, WORD& width, WORD& height, double& frameRate, double& aspectRatio);
// The audio type with the most bits per sample above the bits given (the
// first of equals).
bool GetPinAudioSetting(CFilterPin* pin, ULONG& sampleRate, WORD& channels, WORD& bitsPerSample);
int GetMediaTypeCount(IPin* pin);
AM_MEDIA_TYPE* GetMediaTypeGuid(IPin* pin, int index);
// A bits-per-sample or bit rate of 0 matches any; a compressed type (bits
// neither 8 nor 16) matches any bits asked.
AM_MEDIA_TYPE* FindAudioMediaType(IPin* pin, ULONG sampleRate, WORD channels, WORD bitsPerSample,
                                  ULONG bitRate);
// A wave type of the rate and channels; asked bits other than 8 and 16
// match any depth.
AM_MEDIA_TYPE* FindWaveMediaType(IPin* pin, ULONG sampleRate, WORD channels, WORD bitsPerSample);
// The same at the rate or its first multiple the pin offers, within 96 kHz.
AM_MEDIA_TYPE* FindWaveMediaTypeAtMultiple(IPin* pin, ULONG sampleRate, WORD channels, WORD bitsPerSample);
// Bits per second of the first offered type; 0 when it cannot be known
// (a video type without a frame time included).
int GetPinBitrate(IPin* pin);
AM_MEDIA_TYPE* FindVideoMediaType(IPin* pin, EColorFormat color);
// True when an offered video type lies on the other side of the RGB
// boundary than the colour wanted.
bool NeedScaler(IPin* pin, EColorFormat color);
