/*
 * Smooths single outlying luma samples in place, leaving the outermost rows and columns alone
 * because they lack a neighbour.
 */
#include "basicutils/video/CNoiceReducer.h"

#include "basicutils/video/ScalerLoops.h"

void CNoiceReducer::Process() {
    ProcessY();
    ProcessU();
    ProcessV();
}

// All four differences must exceed 16 in the same direction, so edges and lines survive. A 200
// among 100, 104, 96 and 100 becomes 100.
void CNoiceReducer::ProcessData(BYTE* sample, BYTE left, BYTE right, BYTE up, BYTE down) {
    const int s = *sample;
    const bool spike = s - left > 16 && s - right > 16 && s - up > 16 && s - down > 16;
    const bool hole = left - s > 16 && right - s > 16 && up - s > 16 && down - s > 16;
    if (spike || hole)
        *sample = static_cast<BYTE>((left + right + up + down) / 4);
}

void CNoiceReducer::ProcessY() {
    if (!ScalerLoops::IsYuvInput(GetInputColor()))
        return; // no luma plane
    if (!GetInputData() || !IsInputGeometryValid())
        return;
    const LONG step = GetInputYBytePerPixel(), line = GetInputYLineSize();
    BYTE* plane = GetInputYDataStart();
    const LONG w = GetInputYWidth(), h = GetInputYHeight();
    for (LONG r = 1; r + 1 < h; ++r)
        for (LONG c = 1; c + 1 < w; ++c) {
            // The left and upper neighbours may already have been replaced in this pass.
            BYTE* p = plane + static_cast<LONGLONG>(r) * line + c * step;
            ProcessData(p, p[-step], p[step], p[-line], p[line]);
        }
}
