#pragma once

#include "graphengine/chains/CMultiOutputFilter.h"

// An audio input device: records from one of its inputs (connector) at an
// automatic or a fixed level.
class CAudioCapture2 : public CCaptureDeviceFilter {
public:
    CAudioCapture2(CDirectShowGraph* graph, const char* name);
    ~CAudioCapture2() override;

    bool Create() override;
    // Looks the device's moniker name up in the audio device list.
    void SetDisplayName(const char* name) override;
    void SetConnector(const char* connector);
    void SetLevel(bool automatic, BYTE level);

    // "Hardware Buffer" of section "Sound Card" in the common "settings.ini".
    static bool GetSettingUseSoundCardBuffer();
    static void SetSettingUseSoundCardBuffer(bool use);

private:
    IPin* FindConnectorPin() const;
    void EnableConnector(bool enable);
    void ApplyLevel();

    CString mConnector;
    bool mAutomaticLevel;
    BYTE mLevel;
};

// A video input device at a wanted capture size and frame rate.
class CVideoCapture2 : public CCaptureDeviceFilter {
public:
    CVideoCapture2(CDirectShowGraph* graph, const char* name);
    ~CVideoCapture2() override;

    bool Create() override;
    void Release() override;
    void SetDisplayName(const char* name) override;
    void SetWidth(WORD width) { mWidth = width; }
    void SetHeight(WORD height) { mHeight = height; }
    // 0.0 keeps the device's frame interval.
    void SetFrameRate(double rate) { mFrameRate = rate; }
    IAMStreamConfig* GetStreamConfig() const { return mStreamConfig; }
    IAMVideoControl* GetVideoControl() const { return mVideoControl; }

private:
    void SelectFormat();

    WORD mWidth;
    WORD mHeight;
    double mFrameRate;
    IAMStreamConfig* mStreamConfig;
    IAMVideoControl* mVideoControl;
};
