#pragma once

#include "basicutils/video/CVideoProcessor.h"

// Removes isolated luma spikes in place: a sample brighter or darker than
// all four neighbours by more than 16 becomes their mean.
class CNoiceReducer : public CVideoProcessor {
public:
    void Process();
    void ProcessY();
    void ProcessU() {}
    void ProcessV() {}
    static void ProcessData(BYTE* sample, BYTE left, BYTE right, BYTE up, BYTE down);
};
