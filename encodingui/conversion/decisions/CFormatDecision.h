#pragma once

#include "encodingui/conversion/decisions/CFileNameMonitors.h"
#include "encodingui/settings/output/CAudioOutput2Controller.h"
#include "encodingui/settings/output/CComplexityControllers.h"
#include "encodingui/settings/output/CTvOutputTypeController.h"
#include "encodingui/settings/output/CVideoKeyFrameController.h"
#include "encodingui/settings/output/CVideoModeController.h"
#include "encodingui/settings/output/CVideoOutput2Controller.h"

class CAudioTrack;
class CMediaFile2;
class CMediaOutput2;
class CVideoTrack;

// The rule of one device: configures an item's output settings from its
// input. The output-settings controllers are bound to the output for the
// time of one decision, so the codec lists and the format's limits apply
// while the device class writes its settings.
class CFormatDecision {
public:
    CFormatDecision();
    CFormatDecision(const CFormatDecision& other) = default;
    CFormatDecision& operator=(const CFormatDecision& other) = default;
    virtual ~CFormatDecision();

    virtual unsigned char GetQuality() = 0;
    // Bits per second.
    virtual ULONG GetMaxBitrate() = 0;
    // resetWants: the output wants exactly the tracks the input has.
    virtual void SetFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants);
    virtual void ConfigureFormat(CMediaFile2* input, CMediaOutput2* output, bool resetWants) = 0;

    // min(upper, max(maximum − audio, lower)) in unsigned 32-bit values, as
    // the devices' video bit rates are bounded.
    static ULONG BoundBitrate(ULONG upper, ULONG lower, ULONG maximum, ULONG audio);
    static ULONG RoundHalfUp(double value);

protected:
    // The wanted tracks follow the input's selected tracks.
    static void ResetWants(CMediaFile2* input, CMediaOutput2* output);
    // Stores the audio format nearest the wanted one and its bit rate,
    // limited to the codec's best rate at or below the limit.
    void StoreAudioFormat(CMediaOutput2* output, const char* codec, ULONG sampleRate, unsigned short channels,
                          unsigned short bits, ULONG limit);

    CVideoOutput2Controller mVideoOutputController;
    CVideoModeController mVideoModeController;
    CVideoComplexityController mVideoComplexityController;
    CVideoKeyFrameController mVideoKeyFrameController;
    CAudioOutput2Controller mAudioOutputController;
    CAudioComplexityController mAudioComplexityController;
    CTvOutputTypeController mTvOutputTypeController;
    CMediaConversionFileNameMonitor mFileNameMonitor;

private:
    void Bind(CMediaOutput2* output);
};
