#pragma once

#include "graphengine/inputs/CInputFilters2.h"

class CDvTransportInterface;
class CSplitterFilter;
class CUntimedRenderer;
class CVideoCapture2;

// A recording from a DV camcorder: its raw DV stream, and the camcorder's
// tape transport when it has one.
class CDvCaptureInputFilters2 : public CInputFilters2 {
public:
    explicit CDvCaptureInputFilters2(CDirectShowGraph* graph);
    ~CDvCaptureInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    int GetStreamPinCount() override;
    CFilterPin* GetStreamPin(int index) override;
    bool Connect() override { return true; }

    void SetVideoDevice(const char* name);
    bool HasCamcorderControl();
    void CamcorderPlay();
    void CamcorderPause();
    void CamcorderStop();
    void CamcorderStepBackward();
    void CamcorderStepForward();
    void CamcorderRewind();
    void CamcorderFastForward();

protected:
    CVideoCapture2* mCamcorder;
    CDvTransportInterface* mTransport;

private:
    CDvCaptureInputFilters2(const CDvCaptureInputFilters2&) = delete;
    CDvCaptureInputFilters2& operator=(const CDvCaptureInputFilters2&) = delete;
};

// Two camcorders at once, one stream each; the transport commands drive the
// first one.
class CDv3dCaptureInputFilters2 : public CDvCaptureInputFilters2 {
public:
    explicit CDv3dCaptureInputFilters2(CDirectShowGraph* graph);
    ~CDv3dCaptureInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    int GetStreamPinCount() override;
    CFilterPin* GetStreamPin(int index) override;

    void SetVideoDevice2(const char* name);
    bool HasCamcorderControl2();

private:
    CVideoCapture2* mCamcorder2;
    CDvTransportInterface* mTransport2;
};

// Only the sound of a camcorder: the DV stream is split inside the chain and
// its picture discarded.
class CDvAudioCaptureInputFilters2 : public CDvCaptureInputFilters2 {
public:
    explicit CDvAudioCaptureInputFilters2(CDirectShowGraph* graph);
    ~CDvAudioCaptureInputFilters2() override;

    bool CreateSelf() override;
    void Release() override;
    int GetStreamPinCount() override { return 0; }
    CFilterPin* GetStreamPin(int) override { return nullptr; }
    int GetAudioPinCount(EOutputType kind) override;
    CFilterPin* GetAudioPin(EOutputType kind, int index) override;
    bool Connect() override;

private:
    CSplitterFilter* mSplitter;
    CUntimedRenderer* mVideoBlock;
};
