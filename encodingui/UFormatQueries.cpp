/*
 * Answers questions about output types from the engine's format registry, its Windows Media
 * profile list and its audio codec list. Callers pass plain numbers and strings, and the type
 * number is cast to the engine's enumeration here. A lookup that finds nothing ends in false, 0 or
 * an empty string, and no result is kept between calls.
 */
#include "encodingui/UFormatQueries.h"

#include "graphengine/CCodecsInfo.h"
#include "graphengine/CFormatTypes.h"
#include "graphengine/CWmProfilesInfo.h"

namespace {

CFormatType* FindFormat(LONG type) {
    return CFormatTypes::sFormatTypes().FindFileType(static_cast<ESplitterType>(type));
}

} // namespace

bool UFormatQueries::HasFormat(LONG type) { return FindFormat(type) != nullptr; }

bool UFormatQueries::UsesWmProfile(LONG type) {
    CFormatType* format = FindFormat(type);
    return format && format->AllowInterface(kInterfaceWmProfile);
}

ULONG UFormatQueries::GetWmProfileBitrate(unsigned short version, const char* profile) {
    if (!CWmProfilesInfo::sInfo)
        return 0;
    CWmProfileVersion* v = CWmProfilesInfo::sInfo->Find(version);
    if (!v)
        return 0;
    CWmProfile2* p = v->Find(profile ? profile : "");
    return p ? p->GetBitrate() : 0;
}

ULONG UFormatQueries::GetAudioBestFitBitrate(LONG type, const char* codec, ULONG sampleRate,
                                             unsigned short channels, unsigned short bits,
                                             unsigned char quality) {
    if (!CAudioCodecsInfo::sInfo)
        return 0;
    // The downcast is unchecked and relies on the audio list holding CAudioCodecInfo entries; a
    // null name is looked up as an empty one.
    CAudioCodecInfo* audio = static_cast<CAudioCodecInfo*>(
        CAudioCodecsInfo::sInfo->FindCodec(static_cast<ESplitterType>(type), codec ? codec : ""));
    if (!audio)
        return 0;
    ULONG bitrate = 0;
    // The rate comes back through the bitrate argument, which starts at 0.
    audio->FindBestFit(sampleRate, channels, bits, bitrate, quality);
    return bitrate;
}

CString UFormatQueries::GetVideoExtension(LONG type, bool vbr) {
    CFormatType* format = FindFormat(type);
    return format ? format->GetVideoExtension(vbr) : CString();
}

CString UFormatQueries::GetAudioExtension(LONG type) {
    CFormatType* format = FindFormat(type);
    return format ? format->GetAudioExtension() : CString();
}
