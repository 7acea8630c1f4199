// The engine with its movie-services switch on, for one scope: the codec
// tables, the remembered compressor settings and the export presets. Kept
// apart from the data model's headers like the codec system's fixture; the
// output types are plain numbers here.
#pragma once

#include <windows.h>

#include <string>

class CPersistObject;
class CVideoOutput2;

struct STestPreset {
    LONG tvType;
    const char* videoName;
    const char* audioName;
    ULONG sampleRate;
    unsigned short channels;
    unsigned short bits;
    ULONG bitrate;
};

class CTestQuickTime {
public:
    // on: the switch as the test wants it; the tables, the remembered data
    // and the presets exist either way, as in an engine whose switch was
    // turned off after loading.
    explicit CTestQuickTime(bool on = true);
    ~CTestQuickTime();
    CTestQuickTime(const CTestQuickTime&) = delete;
    CTestQuickTime& operator=(const CTestQuickTime&) = delete;

    // The display name of the type's table entry of that code, "" if none.
    static std::string VideoCodecName(LONG type, const char* code);
    static int VideoCodecCount(LONG type);

    // A null code stands for the code 0 of names no table knows.
    static void Remember(const char* code, const std::string& bytes);
    // Whether settings are remembered for the code, and which.
    static bool Remembered(const char* code, std::string* bytes = nullptr);
    static int RememberedCount();

    // -1 when the type has no preset entry.
    static int PresetCount(LONG type);
    static void AddPreset(LONG type, const STestPreset& keys, const std::string& bytes);
    static std::string PresetSettings(LONG type, int index);
    static bool PresetMatches(LONG type, int index, const STestPreset& keys);

    // A format of the registry set up for the export dialog with that
    // movie-services file type, added once per id.
    static void AddConfiguredFormat(LONG type, const char* fileType);

    // The routines, with the output type as a number.
    static void Apply(LONG type, CVideoOutput2* track, bool prompt);
    static bool Prompt(LONG type, CVideoOutput2* track);
    static bool Configure(CPersistObject* output);
    static bool ShowExport(CPersistObject* output, std::string& bytes);

private:
    bool mPreviousSwitch;
    struct SState;
    SState* mState;
};

std::string TestBytes(const CVideoOutput2& track);
