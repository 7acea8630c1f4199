/*
 * A plain value object: the setters store what they are given, with no range check or
 * notification, and copies are memberwise. Judging the values is left to IsCompatibleWith, which
 * reads the rate, channel count and sample width but not the bit rate or block size.
 */
#pragma once

#include "contracts/ESplitterType.h"

// One audio setting an output asks of a compressor.
class CAudioCompressorSetting {
public:
    CAudioCompressorSetting();
    CAudioCompressorSetting(const CAudioCompressorSetting& other) = default;
    CAudioCompressorSetting& operator=(const CAudioCompressorSetting& other) = default;
    // Virtual, so that deleting a derived setting through a base pointer runs the derived
    // destructor.
    virtual ~CAudioCompressorSetting();

    void SetSampleRate(ULONG rate) { mSampleRate = rate; }
    ULONG GetSampleRate() const { return mSampleRate; }
    void SetChannelCount(unsigned short channels) { mChannelCount = channels; }
    unsigned short GetChannelCount() const { return mChannelCount; }
    void SetBitsPerSample(unsigned short bits) { mBitsPerSample = bits; }
    unsigned short GetBitsPerSample() const { return mBitsPerSample; }
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    ULONG GetBitrate() const { return mBitrate; }
    void SetBlockSize(unsigned short size) { mBlockSize = size; }
    unsigned short GetBlockSize() const { return mBlockSize; }

    // DV takes only 32000, 44100 or 48000 Hz stereo 16-bit; every other format anything.
    bool IsCompatibleWith(ESplitterType type) const;

private:
    ULONG mSampleRate;
    unsigned short mChannelCount;
    unsigned short mBitsPerSample;
    ULONG mBitrate;
    unsigned short mBlockSize;
};
