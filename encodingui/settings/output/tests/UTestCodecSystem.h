// The codec and format system of the tests, started as the product starts
// it: the application id 63387, the engine's switches of the executable,
// the product's formats, and codec lists filled from the FFmpeg formats'
// descriptions of 2000 and 2022 the way the system copies them. Kept apart from the data model's headers: the
// engine's output-type enumeration lives only in the fixture's source.
#pragma once

#include <windows.h>

#include <initializer_list>

class CCodecInfo;

struct STestAudioSetting {
    ULONG sampleRate;
    unsigned short channels;
    unsigned short bits;
    std::initializer_list<ULONG> bitrates;
};

struct STestSize {
    unsigned short width;
    unsigned short height;
};

class UTestCodecSystem {
public:
    // Once per process; later calls do nothing.
    static void Start();

    // A codec added to the process's list, activated and supported for the
    // types; RemoveCodec takes it out and deletes it.
    static CCodecInfo* AddVideoCodec(const char* name, std::initializer_list<LONG> types,
                                     unsigned short blockSize, LONG encoderControl,
                                     std::initializer_list<STestSize> sizes = {}, bool hasAbout = false,
                                     bool hasSettings = false);
    static CCodecInfo* AddAudioCodec(const char* name, std::initializer_list<LONG> types,
                                     std::initializer_list<STestAudioSetting> settings);
    static void RemoveCodec(CCodecInfo* codec);
    static void Activate(CCodecInfo* codec, bool activate);
    static void SetEncoderControl(CCodecInfo* codec, LONG control);
    static CCodecInfo* FindVideoCodec(LONG type, const char* name);
    static CCodecInfo* FindAudioCodec(LONG type, const char* name);
    static bool IsSupported(CCodecInfo* codec, LONG type);
    static const char* GetName(CCodecInfo* codec);
    static bool HasFormat(LONG type);
    static int GetTvOptionCount(LONG type);
};

// A codec that lives for one test.
class CTestCodec {
public:
    explicit CTestCodec(CCodecInfo* codec) : mCodec(codec) {}
    ~CTestCodec() { UTestCodecSystem::RemoveCodec(mCodec); }
    CTestCodec(const CTestCodec&) = delete;
    CTestCodec& operator=(const CTestCodec&) = delete;
    CCodecInfo* Get() const { return mCodec; }

private:
    CCodecInfo* mCodec;
};
