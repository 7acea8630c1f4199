#pragma once

#include "basicutils/framework/CPointerList.h"

#include <windows.h>

// How much of one input channel goes to the left and to the right output
// channel, in 128ths (128 = full level).
class CChannelWeight {
public:
    CChannelWeight(BYTE left = 64, BYTE right = 64) : mLeft(left), mRight(right) {}
    virtual ~CChannelWeight() {}

    BYTE GetLeft() const { return mLeft; }
    BYTE GetRight() const { return mRight; }

private:
    BYTE mLeft;
    BYTE mRight;
};

// One weight per interleaved input channel, and the width of the samples:
// 8- or 16-bit PCM, or 32-bit IEEE float, which is mixed into 16-bit PCM.
class CChannelWeightTable {
public:
    enum { kMaxChannels = 128 };

    CChannelWeightTable();
    CChannelWeightTable(const CChannelWeightTable&) = delete;
    CChannelWeightTable& operator=(const CChannelWeightTable&) = delete;
    virtual ~CChannelWeightTable();

    // Weights for the channel count, from the speaker mask where it names them.
    void Build(WORD channels, DWORD channelMask);
    void Clear();
    void SetBitsPerSample(BYTE bits);
    void SetFloat(bool floating) { mFloat = floating; }
    bool IsFloat() const { return mFloat; }
    // The width of the input samples.
    BYTE GetBitsPerSample() const { return mBitsPerSample; }
    BYTE GetBytesPerSample() const { return mBytesPerSample; }
    // The width of the mixed samples.
    BYTE GetOutputBitsPerSample() const { return mFloat ? 16 : mBitsPerSample; }
    BYTE GetOutputBytesPerSample() const { return mFloat ? 2 : mBytesPerSample; }
    int GetCount() const { return mWeights.GetItemCount(); }
    const CChannelWeight* GetAt(int index) const {
        return static_cast<CChannelWeight*>(mWeights.GetAt(index));
    }

    // Mixes the whole frames of the source that fit in the destination's
    // capacity into stereo; consumed gets the source bytes used (a trailing
    // partial frame is never used). False, with nothing written, for a
    // width or layout it cannot mix.
    bool Mix(const BYTE* source, DWORD sourceBytes, BYTE* destination, DWORD capacity,
             DWORD& destinationBytes, DWORD& consumed) const;

private:
    void Add(BYTE left, BYTE right);

    CPointerList mWeights;
    BYTE mBitsPerSample;
    BYTE mBytesPerSample;
    bool mFloat;
};

// Mixes PCM of any channel count down to stereo at the same rate and width.
class CStereoDownMixer {
public:
    CStereoDownMixer() : mSampleRate(48000) {}
    virtual ~CStereoDownMixer() {}

    void Configure(DWORD sampleRate, WORD channels, DWORD channelMask, WORD bitsPerSample,
                   bool floating = false);
    // One second of stereo output.
    DWORD GetBufferSize() const { return DWORD(mTable.GetOutputBytesPerSample()) * mSampleRate * 2; }
    DWORD GetSampleRate() const { return mSampleRate; }
    const CChannelWeightTable& GetTable() const { return mTable; }
    bool Mix(const BYTE* source, DWORD sourceBytes, BYTE* destination, DWORD capacity,
             DWORD& destinationBytes, DWORD& consumed) const {
        return mTable.Mix(source, sourceBytes, destination, capacity, destinationBytes, consumed);
    }

private:
    DWORD mSampleRate;
    CChannelWeightTable mTable;
};
