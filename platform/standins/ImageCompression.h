#pragma once

// Standard image compression: a component that keeps a compressor choice
// (codec, quality, key-frame rate, data rate), asks the user for it in a
// dialog of its own and compresses sequences of pictures with FFmpeg's
// encoders. Also the writing side of movies: tracks and media that collect
// compressed samples and a movie file that is written when its movie
// resource is added.
#include "platform/standins/ImageCompressionIds.h"
#include "platform/standins/MovieExport.h"

typedef OSType CodecType;
typedef int32_t CodecQ;
typedef ImageDescription** ImageDescriptionHandle;

constexpr OSType StandardCompressionType = FourCC('s', 'c', 'd', 'i');
constexpr OSType StandardCompressionSubType = FourCC('i', 'm', 'a', 'g');
constexpr OSType scSettingsStateType = FourCC('s', 's', 't', 'a');

// The compressors offered: MPEG-4 video, Photo-JPEG, PNG and uncompressed.
constexpr CodecType kMPEG4VisualCodecType = FourCC('m', 'p', '4', 'v');
constexpr CodecType kJPEGCodecType = FourCC('j', 'p', 'e', 'g');
constexpr CodecType kPNGCodecType = FourCC('p', 'n', 'g', ' ');
constexpr CodecType kRawCodecType = FourCC('r', 'a', 'w', ' ');

enum : CodecQ {
    codecMinQuality = 0x000,
    codecLowQuality = 0x100,
    codecNormalQuality = 0x200,
    codecHighQuality = 0x300,
    codecMaxQuality = 0x3FF,
    codecLosslessQuality = 0x400,
};

enum : OSErr { scUserCancelled = 1 };

// The settings as the component's 'sptl', 'tprl' and 'drat' info: every
// field 32 bits, as the export components read them.
struct SCSpatialSettings {
    CodecType codecType;
    int32_t codec; // 0: any compressor of the type
    int32_t depth; // 0: the compressor's own
    CodecQ spatialQuality;
};
struct SCTemporalSettings {
    CodecQ temporalQuality;
    Fixed frameRate;      // 0: the source's own
    int32_t keyFrameRate; // 0: key frames left to the compressor
};
struct SCDataRateSettings {
    int32_t dataRate;      // bytes per second, 0: no limit
    int32_t frameDuration; // ms
    CodecQ minSpatialQuality;
    CodecQ minTemporalQuality;
};

ComponentInstance OpenDefaultComponent(OSType componentType, OSType componentSubType);
// 'sptl', 'tprl', 'drat', and 'ssta' (the whole state in a new handle the
// caller disposes; set takes a handle of the caller's, by address).
OSErr SCGetInfo(ComponentInstance component, OSType infoType, void* info);
OSErr SCSetInfo(ComponentInstance component, OSType infoType, void* info);
OSErr SCGetSettingsAsAtomContainer(ComponentInstance component, QTAtomContainer* settings);
OSErr SCSetSettingsFromAtomContainer(ComponentInstance component, QTAtomContainer settings);
// The compression dialog; scUserCancelled when the user cancels it, and
// then nothing changes.
OSErr SCRequestSequenceSettings(ComponentInstance component);

// A sequence compresses frames of the picture's size one after another. The
// description and the data handles belong to the component.
OSErr SCCompressSequenceBegin(ComponentInstance component, PixMapHandle source, const Rect* sourceRect,
                              ImageDescriptionHandle* description);
OSErr SCCompressSequenceFrame(ComponentInstance component, PixMapHandle source, const Rect* sourceRect,
                              Handle* data, LONG* dataSize, short* notSyncFlag);
OSErr SCCompressSequenceEnd(ComponentInstance component);

// Writing movies. The file gets its bytes when the movie resource is added;
// until then the samples wait in a spool of their own.
enum : LONG { createMovieFileDeleteCurFile = LONG(0x80000000) };
enum : short { mediaSampleNotSync = 1 };
constexpr OSType kMovieFileCreator = FourCC('T', 'V', 'O', 'D');

OSErr CreateMovieFile(const FSSpec* spec, OSType creator, short scriptTag, LONG flags, short* refNum,
                      Movie* movie);
TimeScale GetMovieTimeScale(Movie movie);
Track NewMovieTrack(Movie movie, Fixed width, Fixed height, short volume);
Media NewTrackMedia(Track track, OSType mediaType, TimeScale scale, Handle dataRef, OSType dataRefType);
OSErr BeginMediaEdits(Media media);
OSErr EndMediaEdits(Media media);
// Samples of equal duration; the description is copied.
OSErr AddMediaSample(Media media, Handle data, LONG offset, ULONG size, TimeValue durationPerSample,
                     SampleDescriptionHandle description, LONG numberOfSamples, short sampleFlags,
                     TimeValue* sampleTime);
// The media plays from trackStart, a time of the movie's time scale.
OSErr InsertMediaIntoTrack(Track track, TimeValue trackStart, TimeValue mediaTime, TimeValue mediaDuration,
                           Fixed mediaRate);
OSErr AddMovieResource(Movie movie, short refNum, short* resId, const unsigned char* name);
