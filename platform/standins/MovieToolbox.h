#pragma once

// The movie services the reader and export filters call, with the names of
// the platform's client library, served by FFmpeg. Only what the filters use
// is here; every value the filters do not look at is ours to choose.
//
// Times: a media's time scale and times come from its stream's time base.
// The movie's own time line (the one movie stepping and SetMovieTimeValue
// use) is that of its first video track's media.
#include <windows.h>

#include <cstdint>

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint32_t OSType;
typedef int32_t TimeValue;
typedef int32_t TimeScale;
typedef int32_t Fixed;
typedef uint32_t UnsignedFixed;
typedef char* Ptr;
typedef Ptr* Handle;

enum : OSErr {
    noErr = 0,
    paramErr = -50,
    eofErr = -39,
    fnfErr = -43,
    memFullErr = -108,
    userCanceledErr = -128,
    siUnknownInfoType = -231,
    badFormat = -206,
    couldNotResolveDataRef = -2000,
    invalidMovie = -2010,
    invalidTrack = -2009,
    invalidMedia = -2008,
    invalidTime = -2015,
    cantCreateSingleForkFile = -2022,
    componentNotFound = -2024,
    bufferTooSmallErr = -2027, // the sample does not fit the handle; its size is reported
    noMoreSamples = -2030,
    codecErr = -8960,
};

constexpr OSType FourCC(char a, char b, char c, char d) {
    return (OSType(uint8_t(a)) << 24) | (OSType(uint8_t(b)) << 16) | (OSType(uint8_t(c)) << 8) |
           OSType(uint8_t(d));
}

// Version of this layer, answered by Gestalt for 'qtim': 1.0.
constexpr OSType gestaltQuickTime = FourCC('q', 't', 'i', 'm');
constexpr LONG kMovieServicesVersion = 0x01000000;
OSErr Gestalt(OSType selector, LONG* response);
const char* GetMovieServicesVersionText();

// Environment.
OSErr InitializeQTML(LONG flags);
void TerminateQTML();
OSErr EnterMovies();
void ExitMovies();
// Makes the calling thread known to the layer (nothing to prepare here).
OSErr QTMLThreadSetup(DWORD threadId, HANDLE thread);

// Handles: relocatable blocks with a size.
Handle NewHandle(LONG size);
Handle NewHandleClear(LONG size);
void DisposeHandle(Handle h);
LONG GetHandleSize(Handle h);
OSErr SetHandleSize(Handle h, LONG size);
void HLock(Handle h);
void HUnlock(Handle h);
OSErr MemError();

// Files.
struct FSSpec {
    char path[1024]; // the file's Unix path
};
typedef Handle AliasHandle;
// A Windows path (Z:\...) or a Unix one.
OSErr NativePathNameToFSSpec(const char* path, FSSpec* spec, LONG flags);
OSErr QTNewAlias(const FSSpec* spec, AliasHandle* alias, bool minimal);

// Movies and tracks.
typedef struct MovieRecord* Movie;
typedef struct TrackRecord* Track;
typedef struct MediaRecord* Media;
enum { fsRdPerm = 1 };
enum { newMovieActive = 1 };

OSErr OpenMovieFile(const FSSpec* spec, short* refNum, int8_t permission);
OSErr CloseMovieFile(short refNum);
OSErr NewMovieFromFile(Movie* movie, short refNum, short* resId, unsigned char* name, short flags,
                       bool* dataRefWasChanged);
void DisposeMovie(Movie movie);
void SetMovieActive(Movie movie, bool active);
LONG GetMovieTrackCount(Movie movie);
// Index from 1.
Track GetMovieIndTrack(Movie movie, LONG index);
Media GetTrackMedia(Track track);
TimeValue GetTrackOffset(Track track);
void GetTrackDimensions(Track track, Fixed* width, Fixed* height);
void GetMediaHandlerDescription(Media media, OSType* mediaType, unsigned char* creatorName,
                                OSType* creatorManufacturer);
TimeScale GetMediaTimeScale(Media media);
TimeValue GetMediaDuration(Media media);
LONG GetMediaSampleCount(Media media);
OSErr GetMoviesError();
void ClearMoviesStickyError();

struct Rect {
    short top, left, bottom, right;
};
void GetMovieBox(Movie movie, Rect* box);

// Media handler types.
constexpr OSType VideoMediaType = FourCC('v', 'i', 'd', 'e');
constexpr OSType SoundMediaType = FourCC('s', 'o', 'u', 'n');
constexpr OSType TextMediaType = FourCC('t', 'e', 'x', 't');
constexpr OSType VisualMediaCharacteristic = FourCC('e', 'y', 'e', 's');

// Sound descriptions.
struct SoundDescription {
    int32_t descSize;
    OSType dataFormat;
    int16_t version;
    int16_t numChannels;
    int16_t sampleSize;
    int16_t compressionID; // -2: variable bit rate
    UnsignedFixed sampleRate;
    int32_t codecId; // the decoder that reads the format
    Media media;     // the media described, while its movie is open
};
typedef SoundDescription** SoundDescriptionHandle;
typedef Handle SampleDescriptionHandle;
enum { variableCompression = -2, fixedCompression = 0 };
constexpr OSType siDecompressionParams = FourCC('w', 'a', 'v', 'e');
constexpr OSType siClientAcceptsVBR = FourCC('c', 'v', 'b', 'r');
constexpr OSType kSoundNotCompressed = FourCC('N', 'O', 'N', 'E');

void GetMediaSampleDescription(Media media, LONG index, SampleDescriptionHandle description);
// The decoder parameters of the description's media, in a new handle.
OSErr GetSoundDescriptionExtension(SoundDescriptionHandle description, Handle* extension, OSType idType);

// Stepping.
enum {
    nextTimeMediaSample = 0x0001,
    nextTimeStep = 0x0010,
    nextTimeEdgeOK = 0x4000,
};
constexpr Fixed fixed1 = 0x10000;
// The next frame time of the visual media from a time of the movie's time
// line; -1 when there is none.
void GetMovieNextInterestingTime(Movie movie, short flags, short numMediaTypes, const OSType* whichMediaTypes,
                                 TimeValue time, Fixed rate, TimeValue* interestingTime,
                                 TimeValue* interestingDuration);
// The media sample boundary at or after a time of the media; -1 when none.
void GetMediaNextInterestingTime(Media media, short flags, TimeValue time, Fixed rate,
                                 TimeValue* interestingTime, TimeValue* interestingDuration);
void SetMovieTimeValue(Movie movie, TimeValue time);
// Draws the frame at the movie's time into its graphics world.
void MoviesTask(Movie movie, LONG maxMilliseconds);

// Offscreen drawing.
typedef struct GWorldRecord* GWorldPtr;
typedef GWorldPtr CGrafPtr;
typedef struct GDeviceRecord** GDHandle;
typedef GWorldPtr* PixMapHandle;
constexpr OSType k32BGRAPixelFormat = FourCC('B', 'G', 'R', 'A');
constexpr OSType k32BGRXPixelFormat = FourCC('B', 'G', 'R', 'X'); // alpha byte unused
constexpr OSType k24BGRPixelFormat = FourCC('2', '4', 'B', 'G');
constexpr OSType k16LE555PixelFormat = FourCC('L', '5', '5', '5');
constexpr OSType k16LE565PixelFormat = FourCC('L', '5', '6', '5');
OSErr QTNewGWorld(GWorldPtr* world, OSType pixelFormat, const Rect* bounds, void* colorTable, GDHandle device,
                  LONG flags);
// A picture drawn into memory of the caller's, rows rowBytes apart; the
// memory must outlive the picture.
OSErr QTNewGWorldFromPtr(GWorldPtr* world, OSType pixelFormat, const Rect* bounds, void* colorTable,
                         GDHandle device, LONG flags, void* baseAddr, LONG rowBytes);
void DisposeGWorld(GWorldPtr world);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
bool LockPixels(PixMapHandle pixels);
void UnlockPixels(PixMapHandle pixels);
Ptr GetPixBaseAddr(PixMapHandle pixels);
LONG QTGetPixMapHandleRowBytes(PixMapHandle pixels);
void SetMovieGWorld(Movie movie, CGrafPtr port, GDHandle device);
void GetMovieGWorld(Movie movie, CGrafPtr* port, GDHandle* device);

// Media samples: the sample at a media time copied into the handle. A
// sample larger than the handle (and than maxSizeToGrow, when not 0) gives
// bufferTooSmallErr with its size in *size.
OSErr GetMediaSample(Media media, Handle dataOut, LONG maxSizeToGrow, LONG* size, TimeValue time,
                     TimeValue* sampleTime, TimeValue* durationPerSample, SampleDescriptionHandle description,
                     LONG* sampleDescriptionIndex, LONG maxNumberOfSamples, LONG* numberOfSamples,
                     short* sampleFlags);
