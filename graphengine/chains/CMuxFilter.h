#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"

// A multiplexer with two video inputs, one audio input and one output; its
// id is the format's multiplexer.
class CMuxFilter : public CDirectShowFilter {
public:
    CMuxFilter(CDirectShowGraph* graph, const char* name);
    ~CMuxFilter() override;

    // Interleaving is off while the engine captures, full otherwise.
    bool Create() override;
    void Release() override;

    // Index 0 or 1; null otherwise.
    CFilterPin* GetVideoInPin(int index);
    CFilterPin* GetAudioInPin() { return mAudioIn; }
    CFilterPin* GetOutputPin() { return mOutput; }

private:
    CMuxFilter(const CMuxFilter&) = delete;
    CMuxFilter& operator=(const CMuxFilter&) = delete;

    CFilterPin* mVideoIn;
    CFilterPin* mVideoIn2;
    CFilterPin* mAudioIn;
    CFilterPin* mOutput;
};
