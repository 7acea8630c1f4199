#pragma once

// The sound converter: compressed or PCM sound of a format to PCM ('NONE'),
// decoded by FFmpeg and brought to the output's layout by libswresample.
#include "platform/standins/MovieToolbox.h"

struct SoundComponentData {
    LONG flags;
    OSType format;
    short numChannels;
    short sampleSize;
    UnsignedFixed sampleRate;
    LONG sampleCount;
    uint8_t* buffer;
    LONG reserved;
};
typedef SoundComponentData* SoundComponentDataPtr;

// What a fill-buffer callback hands over: one media sample.
struct ExtendedSoundComponentData {
    SoundComponentData desc;
    LONG recordSize;
    LONG extendedFlags;
    LONG bufferSize;
    LONG frameSizesArray;
    LONG commonFrameSize;
};
enum {
    kExtendedSoundSampleCountNotValid = 1,
    kExtendedSoundBufferSizeValid = 2,
    kExtendedSoundCommonFrameSizeValid = 8,
    kExtendedSoundData = 0x4000,
};
enum { kSoundConverterDidntFillBuffer = 1, kSoundConverterHasLeftOverData = 2 };

typedef struct SoundConverterRecord* SoundConverter;
// Gives the next media sample; false at the end of the media.
typedef bool(CALLBACK* SoundConverterFillBufferDataUPP)(SoundComponentDataPtr* data, void* refCon);

OSErr SoundConverterOpen(const SoundComponentData* input, const SoundComponentData* output,
                         SoundConverter* converter);
OSErr SoundConverterClose(SoundConverter converter);
// 'wave': the decoder parameters of GetSoundDescriptionExtension; 'cvbr': variable bit rate accepted.
OSErr SoundConverterSetInfo(SoundConverter converter, OSType selector, void* info);
OSErr SoundConverterBeginConversion(SoundConverter converter);
OSErr SoundConverterEndConversion(SoundConverter converter, void* outputPtr, ULONG* outputFrames,
                                  ULONG* outputBytes);
// For PCM input: the output bytes the input bytes give.
OSErr SoundConverterGetBufferSizes(SoundConverter converter, ULONG inputBytesTarget, ULONG* inputFrames,
                                   ULONG* inputBytes, ULONG* outputBytes);
// Converts one buffer of PCM input wholly.
OSErr SoundConverterConvertBuffer(SoundConverter converter, const void* inputPtr, ULONG inputFrames,
                                  void* outputPtr, ULONG* outputFrames, ULONG* outputBytes);
// Fills at most the output's size, pulling media samples through the callback;
// what does not fit stays for the next call.
OSErr SoundConverterFillBuffer(SoundConverter converter, SoundConverterFillBufferDataUPP fillBufferDataUPP,
                               void* fillBufferDataRefCon, void* outputBuffer, ULONG outputBufferByteSize,
                               ULONG* bytesWritten, ULONG* framesWritten, ULONG* outputFlags);
