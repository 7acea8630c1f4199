#pragma once

// The interface of the LAME encoder library "lame_enc.dll" as the engine
// calls it: one configuration block, four entry points, 16-bit PCM in and
// MPEG audio out. Shared by the engine's binding and the library itself.

#include <windows.h>

// Results of the entry points; anything but 0 is a failure.
enum : ULONG {
    kLameOk = 0,
    kLameInvalidFormat = 1,
    kLameInvalidParameters = 2,
    kLameNoMoreHandles = 3,
    kLameInvalidHandle = 4,
    kLameBufferTooSmall = 5
};

// The kind of configuration block the engine fills.
enum : DWORD { kLameConfigKind = 256, kLameConfigVersion = 1 };

// Channel modes.
enum : LONG { kLameStereo = 0, kLameJointStereo = 1, kLameDualChannel = 2, kLameMono = 3 };

enum : DWORD { kLameMpeg2 = 0, kLameMpeg1 = 1 };

// 331 bytes, packed: the layout the library reads.
#pragma pack(push, 1)
struct SLameConfig {
    DWORD kind;
    DWORD structVersion;
    DWORD structSize;
    DWORD sampleRate;
    DWORD resampleRate; // 0: the input's rate
    LONG mode;
    DWORD bitrate;    // kbit/s
    DWORD maxBitrate; // kbit/s, for VBR
    LONG preset;      // -1: none
    DWORD mpegVersion;
    DWORD psychoModel;
    DWORD emphasis;
    BOOL privateBit;
    BOOL crc;
    BOOL copyright;
    BOOL original;
    BOOL writeVbrHeader;
    BOOL enableVbr;
    INT vbrQuality;
    DWORD abrBitrate;
    LONG vbrMethod;
    BOOL noReservoir;
    BOOL strictIso;
    WORD quality;
    BYTE reserved[237];
};
#pragma pack(pop)
static_assert(sizeof(SLameConfig) == 331, "the library reads 331 bytes");

// A stream handle: the library's own pointer-sized value.
typedef DWORD_PTR HLAMESTREAM;

// samples: the 16-bit samples (all channels) one chunk takes; bufferSize: the
// output bytes one chunk may need.
typedef ULONG(CDECL* TLameInitStream)(SLameConfig* config, DWORD* samples, DWORD* bufferSize,
                                      HLAMESTREAM* stream);
// samples: 16-bit samples (all channels) at pcm; writes at most bufferSize bytes.
typedef ULONG(CDECL* TLameEncodeChunk)(HLAMESTREAM stream, DWORD samples, const SHORT* pcm, BYTE* output,
                                       DWORD* written);
// Flushes what the encoder holds: at most bufferSize bytes.
typedef ULONG(CDECL* TLameDeinitStream)(HLAMESTREAM stream, BYTE* output, DWORD* written);
typedef ULONG(CDECL* TLameCloseStream)(HLAMESTREAM stream);
