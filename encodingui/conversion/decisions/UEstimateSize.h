#pragma once

#include <windows.h>

class CMediaFile2;
class CMediaOutput2;

// The expected size of an output file: the output's bit rate times the
// input's duration, in kilobytes of 1000 bytes, kept by the input file.
class UEstimateSize {
public:
    // Stores the estimate in the file; nothing when either is null.
    static void EstimateSize(CMediaFile2* file, CMediaOutput2* output);
    // The sum of the file's slices; 0 for null.
    static double GetDuration(CMediaFile2* file);
    // Bits per second that the output writes for the file (or for any file
    // when null); 0 when it cannot be told.
    static ULONG GetBitrate(CMediaFile2* file, CMediaOutput2* output);
    // seconds × bits per second as kilobytes, rounded half up.
    static ULONG ToKilobytes(double seconds, ULONG bitrate);
};
