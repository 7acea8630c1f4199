#pragma once

// Movie export from procedures: a component for a file type pulls each
// track's properties and data through the client's procedures and writes the
// file with FFmpeg's muxers and encoders.
#include "platform/standins/MovieToolbox.h"

typedef struct ComponentRecord* ComponentInstance;
typedef ComponentInstance MovieExportComponent;
typedef Handle QTAtomContainer;

constexpr OSType MovieExportType = FourCC('s', 'p', 'i', 't');
constexpr OSType SoundMediaManufacturer = FourCC('s', 'o', 'u', 'n');
constexpr OSType kAnyManufacturer = 0;
constexpr OSType AliasDataHandlerSubType = FourCC('a', 'l', 'i', 's');
enum { canMovieExportFromProcedures = 0x8000 };

struct ComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    ULONG componentFlags;
    ULONG componentFlagsMask;
};

struct MovieExportGetDataParams {
    LONG recordSize;
    LONG trackID;
    TimeScale sourceTimeScale;
    TimeValue requestedTime;
    TimeValue actualTime;
    Ptr dataPtr;
    LONG dataSize;
    SampleDescriptionHandle desc;
    OSType descType;
    LONG descSeed;
    LONG requestedSampleCount;
    LONG actualSampleCount;
    TimeValue durationPerSample;
    LONG sampleFlags;
};

typedef OSErr(CALLBACK* MovieExportGetPropertyUPP)(void* refcon, LONG trackID, OSType propertyType,
                                                   void* propertyValue);
typedef OSErr(CALLBACK* MovieExportGetDataUPP)(void* refCon, MovieExportGetDataParams* params);

// Sound and image descriptions the data procedures hand over.
struct ImageDescription {
    int32_t idSize;
    OSType cType;
    int32_t resvd1;
    int16_t resvd2;
    int16_t dataRefIndex;
    int16_t version;
    int16_t revisionLevel;
    int32_t vendor;
    int32_t temporalQuality;
    int32_t spatialQuality;
    int16_t width;
    int16_t height;
    Fixed hRes;
    Fixed vRes;
    int32_t dataSize;
    int16_t frameCount;
    unsigned char name[32];
    int16_t depth;
    int16_t clutID;
};

// Properties a data source answers.
constexpr OSType scSoundChannelCountType = FourCC('s', 's', 'c', 'c');
constexpr OSType scSoundSampleRateType = FourCC('s', 's', 'r', 't');
constexpr OSType scSoundSampleSizeType = FourCC('s', 's', 's', 's');
constexpr OSType scSoundCompressionType = FourCC('s', 's', 'c', 't');
constexpr OSType scSoundInputSampleRateType = FourCC('s', 's', 'i', 'r');
constexpr OSType movieExportWidth = FourCC('w', 'd', 't', 'h');
constexpr OSType movieExportHeight = FourCC('h', 'e', 'g', 't');
constexpr OSType movieExportDuration = FourCC('d', 'u', 'r', 'a');
constexpr OSType scTemporalSettingsType = FourCC('t', 'p', 'r', 'l');
constexpr OSType scSpatialSettingsType = FourCC('s', 'p', 't', 'l');
constexpr OSType scDataRateSettingsType = FourCC('d', 'r', 'a', 't');
constexpr OSType scTimeScaleType = FourCC('t', 'm', 's', 'c');

// File types of the components: 'AIFF' writes the sound sources, 'dvc!' a DV
// file of the pictures and the sound.
ComponentInstance OpenComponentForExport(const ComponentDescription* description);
OSErr CloseComponent(ComponentInstance component);
OSErr MovieExportAddDataSource(MovieExportComponent component, OSType trackType, TimeScale scale,
                               LONG* trackID, MovieExportGetPropertyUPP getPropertyProc,
                               MovieExportGetDataUPP getDataProc, void* refCon);
OSErr MovieExportRemoveDataSource(MovieExportComponent component, LONG trackID);
// No settings need asking here: the dialog confirms at once.
OSErr MovieExportDoUserDialog(MovieExportComponent component, Movie movie, Track track, TimeValue start,
                              TimeValue duration, bool* canceled);
OSErr MovieExportGetSettingsAsAtomContainer(MovieExportComponent component, QTAtomContainer* settings);
OSErr MovieExportSetSettingsFromAtomContainer(MovieExportComponent component, QTAtomContainer settings);
// Pulls every source until each data procedure answers eofErr.
OSErr MovieExportFromProceduresToDataRef(MovieExportComponent component, Handle dataRef, OSType dataRefType);
