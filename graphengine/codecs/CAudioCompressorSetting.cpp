/*
 * Gives an audio setting its starting values and tests it against an output format; the starting
 * 22050 Hz is not a rate DV accepts.
 */
#include "graphengine/codecs/CAudioCompressorSetting.h"

CAudioCompressorSetting::CAudioCompressorSetting()
    : mSampleRate(22050), mChannelCount(2), mBitsPerSample(16), mBitrate(0), mBlockSize(0) {}

CAudioCompressorSetting::~CAudioCompressorSetting() {}

bool CAudioCompressorSetting::IsCompatibleWith(ESplitterType type) const {
    if (type != kSplitterDv)
        return true;
    bool rate = mSampleRate == 32000 || mSampleRate == 44100 || mSampleRate == 48000;
    return rate && mChannelCount == 2 && mBitsPerSample == 16;
}
