#pragma once

#include "encodingui/settings/input/CCaptureSource2Controller.h"

class CPanel;
class CVideoCaptureDevice2;
class CVideoCaptureSize2;
class CVideoSource2;

// A video recorder's device, following devices being plugged in and out.
class CVideoHotPlugController : public CObjectController2 {
public:
    CVideoHotPlugController();
    ~CVideoHotPlugController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    virtual void SetVideoSource(CVideoSource2* source);
    virtual CVideoCaptureDevice2* GetCaptureDevice();
    virtual void HotPlugAddDevice(CCaptureDevice2* device);
    virtual void HotPlugRemoveDevice(CCaptureDevice2* device);
    virtual void RefreshSource() {}

protected:
    // The activated video device the source names, or null.
    static CVideoCaptureDevice2* FindActivatedDevice(CVideoSource2* source);
    // Listens to the source now held in the member, and binds the source's
    // controller, if any, to it.
    void FollowSource(CVideoSource2*& held, CObjectController2* controller, CVideoSource2* source);

    CVideoSource2* mVideoSource;
};

// A DV recorder: only the device; size and rate come from the DV stream.
class CDvRecorder2Controller : public CVideoHotPlugController {
public:
    CDvRecorder2Controller();
    ~CDvRecorder2Controller() override;

    void SetDefault() override;
    const char* GetText() override;
    void SetVideoSource(CVideoSource2* source) override;
    void RefreshSource() override;

    void SetControls(CComboBox* deviceCombo) { mSourceController.SetControls(deviceCombo); }
    void EnterDevice() { mSourceController.EnterDevice(); }
    CDvSource2Controller& GetSourceController() { return mSourceController; }

private:
    CDvSource2Controller mSourceController;
};

// A video recorder: its device, frame size and frame rate within what the
// device offers, and whether audio is recorded.
class CVideoRecorder2Controller : public CVideoHotPlugController {
public:
    CVideoRecorder2Controller();
    ~CVideoRecorder2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;
    void SetVideoSource(CVideoSource2* source) override;
    void RefreshSource() override;
    virtual void RefreshSize();
    virtual void RefreshFrameRate();
    virtual void PopulateSizeCombo();
    virtual void PopulateFrameRateCombo();
    virtual CVideoCaptureSize2* GetCaptureSize();
    virtual void ReflectDevice();
    virtual void ReflectAdvancedSettings();
    virtual void ReflectSize();
    virtual void ReflectFrameRate();
    virtual void ReflectCaptureAudio();
    virtual void SetDefaultSize();
    virtual void SetDefualtFrameRate();
    virtual bool FindBestSize(unsigned short& width, unsigned short& height);
    virtual bool FindBestFrameRate(double& rate);

    void SetControls(CComboBox* deviceCombo, CButton* moreButton, CComboBox* sizeCombo,
                     CComboBox* frameRateCombo, CButton* captureAudioCheck);
    void SetPanels(CPanel* audioPanel);
    void EnterDevice();
    void EnterSize();
    void EnterFrameRate();
    void EnterCaptureAudio();
    CVideoSource2Controller& GetSourceController() { return mSourceController; }

    // "%d x %d"; a size text is read up to its first "x".
    static CString GetSizeText(unsigned short width, unsigned short height);
    static bool GetSize(const char* text, unsigned short& width, unsigned short& height);
    static CString GetFrameRateText(double rate);
    static double GetFrameRate(const char* text);

protected:
    // The combo boxes' entries and the nearest offered values: the device's
    // sizes and the size's rates that the filter (if any) also offers.
    void PopulateSizes(CVideoCaptureDevice2* device, CVideoCaptureDevice2* filter);
    void PopulateFrameRates(CVideoCaptureSize2* size, CVideoCaptureSize2* filter);
    static bool FindBestSizeIn(CVideoCaptureDevice2* device, CVideoCaptureDevice2* filter,
                               unsigned short& width, unsigned short& height);
    static bool FindBestFrameRateIn(CVideoCaptureSize2* size, CVideoCaptureSize2* filter, double& rate);

    CVideoSource2Controller mSourceController;
    CButton* mMoreButton;
    CComboBox* mSizeCombo;
    CComboBox* mFrameRateCombo;
    CButton* mCaptureAudioCheck;
    CPanel* mAudioPanel;
};
