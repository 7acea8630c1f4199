#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"
#include "mediadata/C3dInfo2.h"

struct I3dMixer;

// Our 3D mixer: two camera pictures in, one stereo picture out.
class C3dMixerFilter : public CDirectShowFilter {
public:
    C3dMixerFilter(CDirectShowGraph* graph, const char* name);
    ~C3dMixerFilter() override;

    // Fails without the mixer's interface; the settings are pushed right after.
    bool Create() override;
    void Release() override;
    // 0 input 1, 1 input 2, 2 output; null otherwise.
    CFilterPin* GetPin(int index) const;
    CFilterPin* GetInputPin1() const { return mInputPin1; }
    CFilterPin* GetInputPin2() const { return mInputPin2; }
    CFilterPin* GetOutputPin() const { return mOutputPin; }
    I3dMixer* GetMixer() const { return mMixer; }

    // A running mixer takes the value at once.
    void SetAnaglyphColor(EAnaglyphColor color);
    void SetAnaglyphFilter(EAnaglyphFilter filter);
    EAnaglyphColor GetAnaglyphColor() const { return mColor; }
    EAnaglyphFilter GetAnaglyphFilter() const { return mAnaglyphFilter; }

private:
    C3dMixerFilter(const C3dMixerFilter&) = delete;
    C3dMixerFilter& operator=(const C3dMixerFilter&) = delete;

    CFilterPin* mInputPin1;
    CFilterPin* mInputPin2;
    CFilterPin* mOutputPin;
    EAnaglyphColor mColor;
    EAnaglyphFilter mAnaglyphFilter;
    I3dMixer* mMixer;
};
