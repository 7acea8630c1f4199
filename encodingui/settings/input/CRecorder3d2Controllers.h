#pragma once

#include "encodingui/settings/input/CVideoRecorder2Controller.h"

// A DV stereo pair: the left and right camcorders, each switchable.
class CDvRecorder3d2Controller : public CDvRecorder2Controller {
public:
    CDvRecorder3d2Controller();
    ~CDvRecorder3d2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void SetDefault() override;
    void Refresh() override;
    CVideoCaptureDevice2* GetCaptureDevice() override;
    void HotPlugRemoveDevice(CCaptureDevice2* device) override;
    void RefreshSource() override;
    virtual CVideoCaptureDevice2* GetCaptureDevice2();
    virtual void ReflectLeftOn();
    virtual void ReflectRightOn();

    void SetMoreControls(CComboBox* deviceCombo2, CButton* leftOnCheck, CButton* rightOnCheck);
    void EnterDevice2() { mSourceController2.EnterDevice(); }
    void EnterVideoSource1Check();
    void EnterVideoSource2Check();
    CDvSource2Controller& GetSourceController2() { return mSourceController2; }

private:
    void SetVideoSource2(CVideoSource2* source);

    CDvSource2Controller mSourceController2;
    CVideoSource2* mVideoSource2;
    CButton* mLeftOnCheck;
    CButton* mRightOnCheck;
};

// A video stereo pair: two devices, each switchable, recorded at a size and
// rate both devices offer when both are on.
class CVideoRecorder3d2Controller : public CVideoRecorder2Controller {
public:
    CVideoRecorder3d2Controller();
    ~CVideoRecorder3d2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void SetDefault() override;
    void Refresh() override;
    const char* GetText() override;
    CVideoCaptureDevice2* GetCaptureDevice() override;
    void HotPlugRemoveDevice(CCaptureDevice2* device) override;
    void RefreshSource() override;
    void PopulateSizeCombo() override;
    void PopulateFrameRateCombo() override;
    void SetDefaultSize() override;
    void SetDefualtFrameRate() override;
    bool FindBestSize(unsigned short& width, unsigned short& height) override;
    bool FindBestFrameRate(double& rate) override;
    virtual CVideoCaptureDevice2* GetCaptureDevice2();
    virtual CVideoCaptureSize2* GetCaptureSize2();
    virtual void ReflectDevice2();
    virtual void ReflectAdvancedSettings2();
    virtual void Reflect3d();
    virtual void ReflectLeftOn();
    virtual void ReflectRightOn();

    void SetMoreControls(CComboBox* deviceCombo2, CButton* moreButton2, CButton* leftOnCheck,
                         CButton* rightOnCheck);
    void SetMorePanels(CPanel* panel3d) { m3dPanel = panel3d; }
    void EnterDevice2();
    void EnterVideoSource1Check();
    void EnterVideoSource2Check();
    CVideoSource2Controller& GetSourceController2() { return mSourceController2; }

private:
    void SetVideoSource2(CVideoSource2* source);
    // The device whose sizes are offered, and the one they must also suit
    // when both sides are on.
    CVideoCaptureDevice2* OfferingDevice();
    CVideoCaptureDevice2* FilterDevice();
    CVideoCaptureSize2* OfferingSize();
    CVideoCaptureSize2* FilterSize();
    // The offering size, unless both sides are on without a size in common.
    CVideoCaptureSize2* RateOfferingSize();

    CVideoSource2Controller mSourceController2;
    CVideoSource2* mVideoSource2;
    CButton* mMoreButton2;
    CButton* mLeftOnCheck;
    CButton* mRightOnCheck;
    CPanel* m3dPanel;
};
