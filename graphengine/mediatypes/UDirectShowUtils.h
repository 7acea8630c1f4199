#pragma once

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

#include <amvideo.h>
#include <dvdmedia.h>

#include "basicutils/video/EColorFormat.h"

// Builds and reads DirectShow video and audio media types, and maps the
// system's colour formats to DirectShow video subtypes and back. Format blocks
// live in task memory, as every AM_MEDIA_TYPE (and CMediaType) expects.
class UDirectShowUtils {
public:
    // Format block sizes the system allocates: a VIDEOINFO with room for a
    // palette, a VIDEOINFOHEADER2 with room for three colour masks.
    static constexpr ULONG kVideoInfoSize = 1128;
    static constexpr ULONG kVideoInfo2Size = 124;

    // The installed DirectX told by the libraries it brings: 0 without
    // DirectDraw or Direct3D 8, 0x800 without dpnhpast.dll, else 0x801.
    // Windows Media Format always reads as 0x900. Both live in the engine
    // library (UDirectShowVersion.cpp), not in the filter modules' copy.
    static ULONG GetDXVersion();
    static ULONG GetWMFVersion();
    // Replaces the library probe (tests); null restores LoadLibrary. Returns the previous probe.
    typedef bool (*TLibraryProbe)(const char* name);
    static TLibraryProbe SetLibraryProbe(TLibraryProbe probe);

    static void CopyVideoInfo(const VIDEOINFO* from, VIDEOINFOHEADER2* to);
    static void CopyVideoInfo(const VIDEOINFOHEADER2* from, VIDEOINFO* to);

    // The colour masks of RGB555 and RGB565 go right after the bitmap header;
    // the caller gives room for them (the block sizes above have it).
    static bool FillBitmapInfoHeader(EColorFormat color, WORD width, WORD height, bool topDown,
                                     VIDEOINFOHEADER2* info);
    static bool FillBitmapInfoHeader(EColorFormat color, WORD width, WORD height, bool topDown,
                                     VIDEOINFO* info);
    static bool FillBitmapInfoHeader(EColorFormat color, WORD width, WORD height, bool topDown,
                                     BITMAPINFOHEADER* header);
    static void FillRgb8Palette(RGBQUAD* palette);

    // Make the type a fixed-size video type of the colour's subtype and size;
    // the major type is left to the caller.
    static void MakeVideoInfo(AM_MEDIA_TYPE* type, EColorFormat color, bool topDown, WORD width, WORD height);
    static void MakeVideoInfo2(AM_MEDIA_TYPE* type, EColorFormat color, bool topDown, WORD width,
                               WORD height);
    // A PCM WAVEFORMATEX block; types and format type are left to the caller.
    static void MakeAudioInfo(AM_MEDIA_TYPE* type, ULONG sampleRate, char channels, char bitsPerSample);

    // Leaves width and height untouched for anything but a video type with a block.
    static void GetVideoSize(const AM_MEDIA_TYPE* type, WORD& width, WORD& height);
    static EColorFormat GetColorFormat(const AM_MEDIA_TYPE* type);
    static GUID GetColorType(EColorFormat color);
    // Frames per second to two decimals; 0 for an unknown (zero) frame time.
    static double GetFrameRate(REFERENCE_TIME averageFrameTime);
    static ULONG GetFourcc(const GUID& subtype) { return subtype.Data1; }

    // Bitmap headers of the two video forms, null when the type is neither
    // or its block is too short to hold one.
    static BITMAPINFOHEADER* GetBitmapInfoHeader(const AM_MEDIA_TYPE* type);
};
