#pragma once

// What the movie, sound and export parts of the layer share.
#include "platform/standins/MovieToolbox.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>
#include <vector>

typedef struct ComponentRecord* ComponentInstance;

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

// The writing side's hooks into movies, tracks and pictures.
struct MovieWriter;
// The state of a standard compression component.
struct Compressor;
Compressor* NewCompressor();
void DeleteCompressor(Compressor* compressor);
ComponentInstance NewCompressionComponent();
// The compressor of a standard compression component, or of an export
// component's pictures; null for any other.
Compressor* CompressorOfComponent(ComponentInstance component);
// The encoder of a compressor type; AV_CODEC_ID_NONE for one not offered.
AVCodecID CodecOfImageType(OSType codecType);

// The state of a standard sound compression component, or of an export
// component's sound.
struct SoundCompressor {
    OSType format;
    int32_t bitRate; // bits a second, 0: the encoder's own
    UnsignedFixed sampleRate;
    int16_t channels;
    int16_t sampleSize;
};
SoundCompressor* NewSoundCompressor(OSType format);
void DeleteSoundCompressor(SoundCompressor* compressor);
ComponentInstance NewSoundCompressionComponent();
// Null for a component without sound settings.
SoundCompressor* SoundCompressorOfComponent(ComponentInstance component);
bool IsSoundInfo(OSType infoType);
OSErr GetSoundInfo(SoundCompressor* compressor, OSType infoType, void* info);
OSErr SetSoundInfo(SoundCompressor* compressor, OSType infoType, void* info);
// The choice as bytes, and back; bytes of another kind change nothing.
std::vector<char> SoundState(const SoundCompressor& compressor);
OSErr SetSoundState(SoundCompressor& compressor, const void* bytes, LONG size);
// The compressors of the dialog's list, in order; false past the last.
bool SoundFormatAt(int index, OSType* format, const char** name, bool* compressed);

// Settings containers: atoms of [size][type][bytes], the size counting its
// 8 leading bytes. A malformed container has no atoms.
void AppendSettingsAtom(std::vector<char>& container, OSType type, const void* bytes, LONG size);
const char* FindSettingsAtom(const char* container, LONG size, OSType type, LONG* atomSize);
// The compression dialog for what the component compresses, pictures,
// sound or both; soundPcm: whether the uncompressed sound formats are offered.
OSErr RequestCompressionSettings(ComponentInstance component, bool soundPcm);
void DeleteMovieWriter(MovieWriter* writer);
// A movie written to the path (a Unix one) by the muxer when its movie
// resource is added.
Movie NewMovieFileOfType(const std::string& path, const char* muxer);
Movie NewWrittenMovie(MovieWriter* writer);
MovieWriter* WriterOf(Movie movie);
Track AddWrittenTrack(Movie movie, int width, int height);
Media SetWrittenMedia(Track track, OSType type, TimeScale scale);
Movie MovieOf(Media media);
Movie MovieOf(Track track);
void NoteWrittenSample(Media media, TimeValue time, TimeValue duration, int32_t size, bool key);
bool GetPixMapFormat(PixMapHandle pixels, AVPixelFormat* format, int* width, int* height);

} // namespace movietoolbox
