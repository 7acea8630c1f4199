/*
 * Mixes interleaved PCM or float audio of several channels down to stereo. Configure builds a
 * table with a left and a right weight for each channel, from the speaker mask or a default
 * layout, and sets the sample width and kind. Mix then sums the weighted channels frame by frame
 * and limits the result to the output range. Until a table has been built, Mix refuses to work.
 */
#include "commonfilters/audio/CStereoDownMixer.h"

#include <cmath>

namespace {

// Weights are in 128ths: 128 is full level and 64 is half. The two weights of a speaker add up to
// 128.
struct SpeakerWeight {
    DWORD bit;
    BYTE left, right;
};

// The speaker bits of WAVE_FORMAT_EXTENSIBLE in the order of the interleaved channels.
const SpeakerWeight kSpeakers[] = {
    {0x1, 128, 0},    {0x2, 0, 128},     {0x4, 64, 64},     {0x8, 64, 64},    {0x10, 128, 0},
    {0x20, 0, 128},   {0x40, 96, 32},    {0x80, 32, 96},    {0x100, 64, 64},  {0x200, 128, 0},
    {0x400, 0, 128},  {0x800, 64, 64},   {0x1000, 128, 0},  {0x2000, 64, 64}, {0x4000, 0, 128},
    {0x8000, 128, 0}, {0x10000, 64, 64}, {0x20000, 0, 128},
};

struct DefaultLayout {
    WORD channels;
    BYTE weights[6][2];
};

// Used when the mask names no known speaker. The centre comes second here, unlike in the mask
// order, where it follows left and right.
const DefaultLayout kDefaultLayouts[] = {
    {3, {{128, 0}, {64, 64}, {0, 128}}},
    {4, {{128, 0}, {64, 64}, {0, 128}, {64, 64}}},
    {5, {{128, 0}, {64, 64}, {0, 128}, {128, 0}, {0, 128}}},
    {6, {{128, 0}, {64, 64}, {0, 128}, {128, 0}, {0, 128}, {64, 64}}},
};

inline int Clip(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Full scale is 1.0; rounded to the nearest step, with no dither, so the
// same samples always give the same bytes.
inline short FloatToPcm16(double value) {
    // 0.5 gives 16384, while 1.0 gives 32768 and is held at 32767. A NaN fails both comparisons
    // and becomes -32768, so it never reaches the conversion to int.
    const double scaled = value * 32768.0;
    return short(scaled >= 32767.0 ? 32767 : scaled > -32768.0 ? int(std::floor(scaled + 0.5)) : -32768);
}

} // namespace

CChannelWeightTable::CChannelWeightTable() : mBitsPerSample(16), mBytesPerSample(2), mFloat(false) {}

CChannelWeightTable::~CChannelWeightTable() { Clear(); }

void CChannelWeightTable::Clear() {
    for (int i = 0; i < mWeights.GetItemCount(); ++i)
        delete static_cast<CChannelWeight*>(mWeights.GetAt(i));
    // Build clears a table that may be filled already, so the freed pointers must leave the list.
    mWeights.RemoveAll();
}

void CChannelWeightTable::Add(BYTE left, BYTE right) { mWeights.Add(new CChannelWeight(left, right)); }

void CChannelWeightTable::Build(WORD channels, DWORD channelMask) {
    Clear();
    // More channels than the mixer's working array are not mixed at all.
    if (channels > kMaxChannels)
        return;
    if (channels == 1) {
        Add(64, 64);
        return;
    }
    if (channels == 2) {
        Add(128, 0);
        Add(0, 128);
        return;
    }
    // Channels take the set bits from the lowest up, and surplus bits are ignored. With 4 channels
    // and mask 0x3, the first two go left and right, and the loop at the end centres the other
    // two.
    for (const SpeakerWeight& speaker : kSpeakers)
        if ((channelMask & speaker.bit) && GetCount() < channels)
            Add(speaker.left, speaker.right);
    if (GetCount() == 0)
        for (const DefaultLayout& layout : kDefaultLayouts)
            if (layout.channels == channels)
                for (int i = 0; i < channels; ++i)
                    Add(layout.weights[i][0], layout.weights[i][1]);
    while (GetCount() < channels)
        Add(64, 64);
}

void CChannelWeightTable::SetBitsPerSample(BYTE bits) {
    mBitsPerSample = bits;
    // Rounds up to whole bytes: 20 bits take 3, a width Mix refuses.
    mBytesPerSample = BYTE((bits + 7) / 8);
}

bool CChannelWeightTable::Mix(const BYTE* source, DWORD sourceBytes, BYTE* destination, DWORD capacity,
                              DWORD& destinationBytes, DWORD& consumed) const {
    const int channels = GetCount();
    // Only 8- and 16-bit PCM and 32-bit float are mixed; other widths would be cut to garbage.
    const bool known = mFloat ? mBytesPerSample == 4 : mBytesPerSample == 1 || mBytesPerSample == 2;
    if (!known || channels == 0 || !source || !destination)
        return false;
    const DWORD frameBytes = DWORD(channels) * mBytesPerSample;
    const DWORD outFrameBytes = 2u * GetOutputBytesPerSample();
    // Only whole frames that also fit the destination are mixed. With enough room, 1000 bytes of
    // 6-channel 16-bit input hold 83 frames, so consumed is 996 and the caller keeps 4 bytes.
    DWORD frames = sourceBytes / frameBytes;
    if (frames > capacity / outFrameBytes)
        frames = capacity / outFrameBytes;
    // Build leaves the table empty above kMaxChannels, so the channel index stays within this
    // array.
    int weights[kMaxChannels][2];
    for (int c = 0; c < channels; ++c) {
        weights[c][0] = GetAt(c)->GetLeft();
        weights[c][1] = GetAt(c)->GetRight();
    }
    if (mFloat) {
        const float* in = reinterpret_cast<const float*>(source);
        short* out = reinterpret_cast<short*>(destination);
        for (DWORD f = 0; f < frames; ++f) {
            double left = 0, right = 0;
            for (int c = 0; c < channels; ++c) {
                const double s = *in++;
                left += s * weights[c][0];
                right += s * weights[c][1];
            }
            *out++ = FloatToPcm16(left / 128);
            *out++ = FloatToPcm16(right / 128);
        }
    } else if (mBytesPerSample == 2) {
        const short* in = reinterpret_cast<const short*>(source);
        short* out = reinterpret_cast<short*>(destination);
        for (DWORD f = 0; f < frames; ++f) {
            int left = 0, right = 0;
            for (int c = 0; c < channels; ++c) {
                int s = *in++;
                // The shift divides by 128. Sums can pass 16 bits, so they stay in int until
                // clipped: three channels of 20000 weighted 128, 64 and 128 give 50000, stored as
                // 32767.
                left += (s * weights[c][0]) >> 7;
                right += (s * weights[c][1]) >> 7;
            }
            *out++ = short(Clip(left, -32768, 32767));
            *out++ = short(Clip(right, -32768, 32767));
        }
    } else {
        const BYTE* in = source;
        BYTE* out = destination;
        for (DWORD f = 0; f < frames; ++f) {
            int left = 0, right = 0;
            for (int c = 0; c < channels; ++c) {
                // 8-bit PCM is unsigned with silence at 128, so it is centred on 0 for the sum and
                // moved back afterwards.
                int s = int(*in++) - 128;
                left += (s * weights[c][0]) >> 7;
                right += (s * weights[c][1]) >> 7;
            }
            *out++ = BYTE(Clip(left, -128, 127) + 128);
            *out++ = BYTE(Clip(right, -128, 127) + 128);
        }
    }
    destinationBytes = frames * outFrameBytes;
    consumed = frames * frameBytes;
    return true;
}

// Replaces the whole setup, so it has to run before Mix and again whenever the input format
// changes.
void CStereoDownMixer::Configure(DWORD sampleRate, WORD channels, DWORD channelMask, WORD bitsPerSample,
                                 bool floating) {
    mSampleRate = sampleRate;
    mTable.Build(channels, channelMask);
    mTable.SetBitsPerSample(BYTE(bitsPerSample));
    mTable.SetFloat(floating);
}
