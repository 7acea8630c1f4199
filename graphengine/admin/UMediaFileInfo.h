#pragma once

#include <windows.h>

class CDecodingOutputFilters;
class CFileCheckAdministrator2;

// Reads what a finished file check found: the source and splitters that
// opened the file, its duration and the tracks that were decoded.
class UMediaFileInfo {
public:
    // False when the administrator or its input chain is missing.
    static bool GetFileFormat(CFileCheckAdministrator2* admin, GUID& sourceId, GUID& splitter1,
                              GUID& splitter2, GUID& splitter3, GUID& splitter4, bool& chainSplitter,
                              double& duration);
    // The processing output when there is one, else the render output.
    static CDecodingOutputFilters* GetOutputFitlers(CFileCheckAdministrator2* admin);
    // 0 when the administrator or the output chain is missing.
    static int GetVideoTrackCount(CFileCheckAdministrator2* admin);
    static int GetAudioTrackCount(CFileCheckAdministrator2* admin);
    static int GetSubtitleTrackCount(CFileCheckAdministrator2* admin);
    // False when there is no such track.
    static bool GetVideoTrackSettings(CFileCheckAdministrator2* admin, int index, GUID& subtype,
                                      ULONG& fourCC, bool& uncompressed, GUID& decoder, GUID& decoder2,
                                      unsigned short& width, unsigned short& height, double& frameRate,
                                      double& aspectRatio);
    static bool GetAudioTrackSettings(CFileCheckAdministrator2* admin, int index, GUID& subtype,
                                      ULONG& fourCC, bool& uncompressed, GUID& decoder, GUID& decoder2,
                                      ULONG& sampleRate, unsigned short& channels,
                                      unsigned short& bitsPerSample);
};
