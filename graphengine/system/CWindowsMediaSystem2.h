#pragma once

#include "graphengine/codecs/CWmProfilesInfo.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "windowsutils/CLibrary.h"

#include <vector>

struct IWMCodecInfo3;

// The codec and format system with the Windows Media runtime: with sLoadWm
// on it lists the runtime's profiles and codecs and answers the stream
// configuration of a codec; otherwise it loads nothing and answers null.
class CWindowsMediaSystem2 : public CDirectShowSystem2 {
public:
    CWindowsMediaSystem2();
    CWindowsMediaSystem2(const CWindowsMediaSystem2&) = delete;
    CWindowsMediaSystem2& operator=(const CWindowsMediaSystem2&) = delete;
    ~CWindowsMediaSystem2() override;

    IWMStreamConfig* GetVideoStream(const char* codecName, LONG encoderControl) override;
    IWMStreamConfig* GetAudioStream(const char* codecName, ULONG sampleRate, WORD channels, WORD bits,
                                    ULONG bitrate, bool preferAv) override;

    CWmProfilesInfo& GetProfiles() { return mProfiles; }

    void PopulateWmvProfiles();
    void PopulateSystemWmvProfiles(IWMProfileManager2* manager);
    void PopulateWmvProfile(IWMProfileManager2* manager, WMT_VERSION version);
    void QueryProfiles(IWMProfileManager2* manager, unsigned short version);
    void PopulateCustomWmvProfiles();
    void PopulateCustomWmvProfileFromPath(const char* path);
    // The file's bytes followed by a 16-bit zero, for the caller to free
    // with delete[]; null when it cannot be read.
    static BYTE* ReadProfile(const char* path);
    // 4, 7, 8 or 9 for the runtime versions 4.0 to 9.0; 0 for any other.
    static unsigned short GetVersionNumber(WMT_VERSION version);
    void AddWindowsMediaCodecs();
    void AddWindowsMediaVideoCodecs(IWMCodecInfo3* info);
    void AddWindowsMediaAudioCodecs(IWMCodecInfo3* info);
    void AddWindowsMediaAudioCodecFormat(IWMCodecInfo3* info, DWORD codec, DWORD format,
                                         CAudioCodecInfo* target);
    // The formats of the codec at the rate, channels and bits asked whose bit
    // rate is within 96 bit/s of the one asked; the caller releases them.
    struct SAudioCandidate {
        IWMStreamConfig* stream;
        bool audioVideo; // its description holds "A/V"
    };
    void CollectAudioStreams(IWMCodecInfo3* info, DWORD codec, ULONG sampleRate, WORD channels, WORD bits,
                             ULONG bitrate, std::vector<SAudioCandidate>& candidates);
    // The first candidate, replaced by each later one that holds "A/V"
    // exactly when preferAv; the others are released.
    static IWMStreamConfig* FindBestFitAudioStream(std::vector<SAudioCandidate>& candidates, bool preferAv);

    // Whether a format of that bit rate answers a request for bitrate.
    static bool IsWithinBitrate(ULONG formatBitrate, ULONG bitrate);

private:
    IWMCodecInfo3* GetCodecInfo() const;

    CLibrary mRuntime;
    CWmProfilesInfo mProfiles;
};
