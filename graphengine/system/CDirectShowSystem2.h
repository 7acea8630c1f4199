#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "contracts/ESplitterType.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/UDeviceIterator.h"
#include "graphengine/codecs/WmSdk.h"
#include "graphengine/registries/CGlobalSetting.h"
#include "graphengine/registries/CLocalSetting.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "graphengine/system/CQuickTimeExportPersist.h"
#include "graphengine/system/CQuickTimePersist.h"

class CRealSystem;
class StQuickTime;
class StQuickTimeLoader;
class StffMpegLoader;

// The process's knowledge of codecs, capture devices and output libraries:
// it fills the device and codec lists at construction, as the switches
// allow, and saves them and the settings at destruction. The first system
// constructed is sSystem while it lives.
class CDirectShowSystem2 : public CBroadcaster, public CListener {
public:
    enum : LONG {
        // Broadcast (no parameters) once the LAME codec was loaded again
        // after its library path changed.
        kLameReloaded = 4000030
    };
    static constexpr const char* sLameDllText = "Lame_enc.dll";

    CDirectShowSystem2();
    CDirectShowSystem2(const CDirectShowSystem2&) = delete;
    CDirectShowSystem2& operator=(const CDirectShowSystem2&) = delete;
    ~CDirectShowSystem2() override;

    virtual IWMProfileManager* GetProfileManager() { return mProfileManager; }
    virtual IWMStreamConfig* GetVideoStream(const char* codecName, LONG encoderControl);
    virtual IWMStreamConfig* GetAudioStream(const char* codecName, ULONG sampleRate, WORD channels, WORD bits,
                                            ULONG bitrate, bool preferAv);

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    // Whether the subtitle filter can be created; probed once per process.
    static bool SupportSubtitle();

    void LoadSettings();
    void SaveSettings();
    void LoadQuickTimeSettings();
    void SaveQuickTimeSettings();

    // The callback is given this system as its context.
    void IteratorThroughDevices(REFGUID category, TDeviceCallback callback);

    void PopulateVideoCaptures();
    void PopulateAudioCaptures();
    void LivePopulateVideoCaptures();
    void LivePopulateAudioCaptures();
    void PopulateVideoCodecs();
    void PopulateAudioCodecs();
    void LoadLame(bool firstTime);

    void AddVideoCaptureDevice(const char* displayName, const char* friendlyName);
    void LiveAddVideoCaptureDevice(const char* displayName, const char* friendlyName);
    void AddPlimsaDevice(const char* displayName, const char* friendlyName);
    void LiveAddPlimsaDevice(const char* displayName, const char* friendlyName);
    void AddVideoCodec(const char* displayName, const char* friendlyName);
    void AddAudioCodec(const char* displayName, const char* friendlyName);

    void AddQuickTimeCodecs(ESplitterType type);
    void AddffCodecs();
    void AddffCodecs(ESplitterType type);
    void AddffVideoCodec(CVideoCodecInfo* description, ESplitterType type);
    void AddffAudioCodec(CAudioCodecInfo* description, ESplitterType type);
    void AddQuickTimeVideoCodec(CVideoCodecInfo* description, ESplitterType type) {
        AddffVideoCodec(description, type);
    }
    void AddQuickTimeAudioCodec(CAudioCodecInfo* description, ESplitterType type) {
        AddffAudioCodec(description, type);
    }
    void AddRealVideoCodecs();
    void AddRealAudioCodecs();
    void AddMpeg1Codecs();
    void AddMpeg2Codecs();
    void AddMpegAudioCodecs();

    CVideoDevicesInfo& GetVideoDevices() { return mVideoDevices; }
    CAudioDevicesInfo& GetAudioDevices() { return mAudioDevices; }
    CVideoCodecsInfo& GetVideoCodecs() { return mVideoCodecs; }
    CAudioCodecsInfo& GetAudioCodecs() { return mAudioCodecs; }
    CQuickTimePersist& GetQuickTimeData() { return mQuickTimeData; }
    CQuickTimeExportPersist& GetQuickTimeExport() { return mQuickTimeExport; }
    CLocalSetting& GetLocalSetting() { return mLocalSetting; }
    CGlobalSetting& GetGlobalSetting() { return mGlobalSetting; }
    CQuilloVideoSetting& GetProductSetting() { return mProductSetting; }
    StQuickTime* GetQuickTime() const { return mQuickTime; }
    CRealSystem* GetRealSystem() const { return mRealSystem; }
    StQuickTimeLoader* GetQuickTimeLoader() const { return mQuickTimeLoader; }
    StffMpegLoader* GetffMpegLoader() const { return mffMpegLoader; }

    static CDirectShowSystem2* sSystem;
    static bool sHasSubtitleFilter;
    static bool sSupportSubtitleTested;

    // The application handles video: video compressors, QuickTime and
    // RealMedia are considered.
    static bool sNeedsVideo;
    // The application handles audio: audio compressors, LAME, QuickTime and
    // RealMedia are considered.
    static bool sNeedsAudio;
    // Video capture devices are enumerated, followed on device change and saved.
    static bool sNeedsVideoCapture;
    // Audio capture devices likewise.
    static bool sNeedsPlimsa;
    // Installed compressors and LAME are enumerated; codec testers may run.
    static bool sLoadAvi;
    static bool sLoadQt;
    static bool sLoadWm;
    static bool sLoadRm;
    // The FFmpeg formats 2000 and 2022 and their codecs are described.
    static bool sLoadff;
    // Recording from capture devices: the multiplexers interleave nothing.
    static bool sCapturing;

protected:
    IWMProfileManager* mProfileManager;

private:
    StQuickTime* mQuickTime;
    CRealSystem* mRealSystem;
    CVideoDevicesInfo mVideoDevices;
    CAudioDevicesInfo mAudioDevices;
    CVideoCodecsInfo mVideoCodecs;
    CAudioCodecsInfo mAudioCodecs;
    CQuickTimePersist mQuickTimeData;
    CQuickTimeExportPersist mQuickTimeExport;
    CLocalSetting mLocalSetting;
    CGlobalSetting mGlobalSetting;
    CQuilloVideoSetting mProductSetting;
    StQuickTimeLoader* mQuickTimeLoader;
    StffMpegLoader* mffMpegLoader;
};
