#pragma once

#include "basicutils/framework/CHandle.h"

#include <windows.h>

#include <mmreg.h>
#include <msacm.h>

// Converts PCM between rates, channel counts and widths through the Audio
// Compression Manager. Source bytes a conversion leaves over are carried
// into the next one, whose start time moves back by their duration.
class CAcmPcmConverter {
public:
    CAcmPcmConverter();
    CAcmPcmConverter(const CAcmPcmConverter&) = delete;
    CAcmPcmConverter& operator=(const CAcmPcmConverter&) = delete;
    virtual ~CAcmPcmConverter();

    void SetInputFormat(DWORD rate, WORD channels, WORD bits);
    void SetOutputFormat(DWORD rate, WORD channels, WORD bits);
    bool Open();
    // Closes the stream and drops the carried bytes.
    void Close();
    bool IsOpen() const { return mStream != nullptr; }
    // Four seconds of output.
    DWORD GetBufferSize() const { return DWORD(mOutputBits) * mOutputChannels * mOutputRate * 4 / 8; }
    DWORD GetCarryOver() const { return mCarry.GetSize(); }

    // Converts the source into the destination (capacity in, bytes written
    // out); start moves back by the carried bytes and duration gets the
    // time of the source bytes used. On failure the destination length is
    // left alone.
    bool Convert(const BYTE* source, DWORD sourceBytes, BYTE* destination, DWORD& destinationBytes,
                 double& start, double& duration);

private:
    DWORD PeriodBytes() const;
    double InputSeconds(DWORD bytes) const;

    HACMSTREAM mStream;
    HACMDRIVER mDriver; // the driver opened for the stream, if one was
    DWORD mInputRate;
    WORD mInputChannels;
    WORD mInputBits;
    DWORD mOutputRate;
    WORD mOutputChannels;
    WORD mOutputBits;
    CHandle mCarry;
    CHandle mSource;
};
