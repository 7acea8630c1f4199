#pragma once

#include "graphengine/chains/CFileWriters.h"

struct IOutsideAsfWriter;
struct IWMProfile;

// The platform's ASF writer. Its creation failures always explain the
// missing runtime; the concrete writers configure it before connecting.
class CWmFileWriter2 : public CMediaFileWriter {
public:
    static constexpr const char* kRuntimeText =
        "This is usually caused by absent or outdated Windows Media Format installation.";
    static constexpr const char* kInstallQuestion =
        "Would you like to install the Windows Media Format 9 runtime?";
    static constexpr const char* kInstallButton = "Install WMF9";

    CWmFileWriter2(CDirectShowGraph* graph, const char* name);
    ~CWmFileWriter2() override;

    // The file sink creation, then the writer's configuration interface.
    bool Create() override;
    void Release() override;
    void PromptCreateError() override;
    bool ConfigureFilter() override { return false; }
    CFilterPin* GetVideoInPin() override { return mVideoPin; }
    CFilterPin* GetAudioInPin() override { return mAudioPin; }

    CString GetPromptText() const;
    void SetVideoOn(bool on) { mVideoOn = on; }
    void SetAudioOn(bool on) { mAudioOn = on; }

protected:
    // The profile for the writer, with its index mode on.
    bool UseProfile(IWMProfile* profile);

    bool mVideoOn;
    bool mAudioOn;
    IOutsideAsfWriter* mConfig;
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
};

// Streams built from codec names through the system's profile manager.
class CWmCodecFileWriter2 : public CWmFileWriter2 {
public:
    CWmCodecFileWriter2(CDirectShowGraph* graph, const char* name);

    bool ConfigureFilter() override { return true; }
    bool ConfigureBeforeConnect() override;
    void SetVideoBitRate(LONG rate) {
        if (rate != 0)
            mVideoBitRate = rate;
    }

    CString mVideoCodecName;
    CString mAudioCodecName;
    unsigned short mWidth;
    unsigned short mHeight;
    double mFrameRate;
    int mVbrMode;
    LONG mVideoBitRate;
    BYTE mVideoQuality;
    LONG mAudioSampleRate;
    unsigned short mChannels;
    unsigned short mBitsPerSample;
    int mAudioQualityMode;
    LONG mAudioBitRate;
    BYTE mAudioQuality;
};

// The stream's attributes of a VBR mode: false when the mode sets none.
struct SWmVbrAttributes {
    bool enabled;
    DWORD passes;
    bool quality;
    bool peak;
    bool bitRateOnStream;
};
bool GetWmVbrAttributes(int mode, SWmVbrAttributes& attributes);

// A profile of the list, by version and name.
class CWmProfileFileWriter2 : public CWmFileWriter2 {
public:
    CWmProfileFileWriter2(CDirectShowGraph* graph, const char* name);

    bool ConfigureFilter() override { return true; }
    bool ConfigureBeforeConnect() override;

    unsigned short mProfileVersion;
    CString mProfileName;
};

// The profile of the list cloned with the writer's size and frame rate.
class CWmProfileResizingFileWriter2 : public CWmProfileFileWriter2 {
public:
    CWmProfileResizingFileWriter2(CDirectShowGraph* graph, const char* name);

    bool ConfigureBeforeConnect() override;

    double mResizeFrameRate;
    unsigned short mResizeWidth;
    unsigned short mResizeHeight;
};
