// Media files as the verifier delivers them, built in memory: a path, a
// duration with one slice over it, and the tracks asked for.
#pragma once

#include "mediadata/CMediaFile2.h"

#include <map>
#include <string>

struct STestVideo {
    unsigned short width;
    unsigned short height;
    double frameRate;
    double aspect;
};

struct STestAudio {
    ULONG sampleRate;
    unsigned short channels;
    unsigned short bits;
};

class UTestMediaFiles {
public:
    static void Fill(CMediaFile2& file, const char* path, double seconds, const STestVideo* video,
                     const STestAudio* audio);
    // The files of a folder (not its sub-folders) by name, with their bytes.
    static std::map<std::string, std::string> FolderContents(const std::string& folder);
};
