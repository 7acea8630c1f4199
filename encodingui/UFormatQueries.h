#pragma once

#include <afx.h>

// What the conversion application asks of the engine's format registry and
// codec lists, by the stored number of an output type. The data model and
// the engine each define the output-type enumeration, so sources that work
// on CMediaOutput2 reach the engine through these plain-valued queries.
class UFormatQueries {
public:
    // Whether the registry lists the type.
    static bool HasFormat(LONG type);
    // Whether the type's output is defined by a Windows Media profile.
    static bool UsesWmProfile(LONG type);
    // The bit rate of the named profile of the profile version; 0 without
    // the profile list, the version or the profile.
    static ULONG GetWmProfileBitrate(unsigned short version, const char* profile);
    // The bit rate that the audio codec of the type with exactly this
    // display name picks for the format nearest to the one given and the
    // quality; 0 without the codec list or the codec.
    static ULONG GetAudioBestFitBitrate(LONG type, const char* codec, ULONG sampleRate, unsigned short channels,
                                        unsigned short bits, unsigned char quality);
    // The type's video extension (the variable-bit-rate one when asked) or
    // its audio extension; "" for a type the registry does not list.
    static CString GetVideoExtension(LONG type, bool vbr);
    static CString GetAudioExtension(LONG type);
};
