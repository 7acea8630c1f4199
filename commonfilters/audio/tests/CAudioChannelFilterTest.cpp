/*
 * Tests the mix to stereo at two levels. The weight table is checked directly, for the weights it
 * picks and for clipping and byte counts in Mix. The filter is then run between a test source and
 * a sink that takes PCM, where the connected output format, the mixed samples and their times are
 * compared with values worked out by hand. The filter cases cover PCM and float input, and an
 * input too long for one output buffer.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/CStereoDownMixer.h"
#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/audio/tests/FilterChain.h"

#include <uuids.h>

#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int, int>> Weights;

// Copies the weights out as plain pairs, since the table itself cannot be copied and has no
// comparison.
Weights TableOf(WORD channels, DWORD mask) {
    CChannelWeightTable table;
    table.Build(channels, mask);
    Weights weights;
    for (int i = 0; i < table.GetCount(); ++i)
        weights.push_back({table.GetAt(i)->GetLeft(), table.GetAt(i)->GetRight()});
    return weights;
}

// The sink's condition looks at the subtype alone, so channel count and width are left for the
// tests to check on the connected type.
bool AcceptPcm(const AM_MEDIA_TYPE& type) { return type.subtype == MEDIASUBTYPE_PCM; }

std::vector<BYTE> Float32(const std::vector<float>& samples) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(samples.data());
    return std::vector<BYTE>(bytes, bytes + samples.size() * sizeof(float));
}

} // namespace

TEST(CChannelWeightTable, WeightsFollowTheSpeakerMaskElseTheChannelCount) {
    const Weights L = {{128, 0}}, R = {{0, 128}}, C = {{64, 64}};
    // Strings single-channel weights together in channel order, so that an expected table reads
    // like a speaker layout.
    auto join = [](std::initializer_list<Weights> parts) {
        Weights all;
        for (const Weights& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // The mask's bits are taken from the lowest up, one per channel. With 0xC0 and three channels,
    // the two bits give 96/32 and 32/96, and the third channel, which has no bit left, gets 64/64.
    // 200 channels exceed kMaxChannels, and the table stays empty.
    struct Case {
        WORD channels;
        DWORD mask;
        Weights expected;
    } cases[] = {
        {1, 0x3, C},                               // mono ignores the mask
        {2, 0x4, join({L, R})},                    // stereo too
        {6, 0x3F, join({L, R, C, C, L, R})},       // 5.1 in the order of the mask bits
        {6, 0, join({L, C, R, L, R, C})},          // no mask: the default 5.1 layout
        {3, 0, join({L, C, R})},                   //
        {4, 0, join({L, C, R, C})},                //
        {5, 0, join({L, C, R, L, R})},             //
        {7, 0, join({C, C, C, C, C, C, C})},       // no default for 7
        {4, 0x3, join({L, R, C, C})},              // fewer bits than channels: padded
        {3, 0x3F, join({L, R, C})},                // more bits than channels: the first ones
        {3, 0xC0, {{96, 32}, {32, 96}, {64, 64}}}, // left and right of centre
        {4, 0x3F000, join({L, C, R, L})},          // top speakers
        {200, 0, {}},                              // beyond the working array: nothing to mix
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TableOf(c.channels, c.mask)) << c.channels << " channels, mask " << c.mask;
}

TEST(CChannelWeightTable, MixClipsEachWidthAndNeverWritesPastTheDestination) {
    CChannelWeightTable table;
    table.Build(6, 0x3F);
    // FL FR FC LFE BL BR: left = FL + FC/2 + LFE/2 + BL.
    std::vector<BYTE> source = Pcm16({1000, -2000, 400, 200, 32000, -32000, 100, 200, 300, 400, 500, 600});
    std::vector<BYTE> out(16, 0xAA);
    DWORD written = 0, consumed = 0;
    // The length is given as 29 bytes, two 12-byte frames and 5 over, but 7 bytes of room hold one
    // 4-byte stereo frame, so mixing ends after the first source frame.
    ASSERT_TRUE(table.Mix(source.data(), DWORD(source.size()) + 5, out.data(), 7, written, consumed));
    EXPECT_EQ(4u, written); // the capacity held one stereo frame of two
    EXPECT_EQ(12u, consumed);
    // Left is 1000 + 200 + 100 + 32000 = 33300 and right is -2000 + 200 + 100 - 32000 = -33700,
    // both beyond 16 bits, so they clip instead of wrapping round.
    EXPECT_EQ((std::vector<short>{32767, -32768}), Samples16({out.begin(), out.begin() + 4}));
    // The first byte after the written frame still holds the fill value, so the unused 3 bytes of
    // room were not begun either.
    EXPECT_EQ(0xAA, out[4]);
    // Starting at the 12 bytes reported as consumed picks up the second frame, the way a caller
    // goes on after a full destination.
    ASSERT_TRUE(table.Mix(source.data() + 12, 12, out.data(), 16, written, consumed));
    EXPECT_EQ((std::vector<short>{100 + 150 + 200 + 500, 200 + 150 + 200 + 600}),
              Samples16({out.begin(), out.begin() + 4}));

    // 8-bit samples are offset by 128 and clip to 0 and 255.
    table.Build(4, 0x33); // FL FR BL BR
    // The width is set apart from the weights. The second Build must also replace the six earlier
    // weights, or the 8 bytes below would not make two frames of four channels.
    table.SetBitsPerSample(8);
    const BYTE bytes[] = {255, 128, 255, 0, 0, 200, 0, 200};
    ASSERT_TRUE(table.Mix(bytes, sizeof(bytes), out.data(), 16, written, consumed));
    EXPECT_EQ(4u, written);
    // With 128 taken off, the first frame is 127, 0, 127, -128: left is 254 + 128 = 382, clipped
    // to 255, and right is -128 + 128 = 0. In the second, left is -256 + 128, clipped to 0, and
    // right is 144 + 128 = 272, clipped to 255.
    EXPECT_EQ((std::vector<BYTE>{255, 0, 0, 255}), std::vector<BYTE>(out.begin(), out.begin() + 4));
    table.SetBitsPerSample(24);
    EXPECT_FALSE(table.Mix(bytes, 4, out.data(), 16, written, consumed));
}

TEST(CAudioChannelFilter, OffersStereoBeforeAnInputAndMixesTheConnectedLayout) {
    IBaseFilter* mixer = CreateFilter(CLSID_SelvaneAudioChannelDownSampler);
    ASSERT_NE(nullptr, mixer);
    IPin* in = FindPin(mixer, PINDIR_INPUT);
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(S_OK, QueryAccept(in, ExtensibleType(48000, 6, 0x3F)));
    EXPECT_EQ(S_OK, QueryAccept(in, WaveType(22050, 1, 8, MEDIASUBTYPE_PCM)));
    // Float is taken at 32 bits, so a float subtype with 16-bit samples must be refused.
    EXPECT_NE(S_OK, QueryAccept(in, WaveType(48000, 2, 16, MEDIASUBTYPE_IEEE_FLOAT)));
    in->Release();
    mixer->Release();

    // Mono goes to both sides at half level, and -3 becomes -2, not -1, as the half is not cut
    // towards zero. In the last case cbSize is 21, one short of the full extension, so the mask is
    // not used and the default layout L C R L R C applies: left is 100 + 100 + 20 + 1000 = 1220,
    // right is 100 + 40 + 1000 + 1000 = 2140.
    struct Case {
        CMediaType type;
        std::vector<short> input;
        std::vector<short> expected;
    } cases[] = {
        {WaveType(44100, 2, 16, MEDIASUBTYPE_PCM), {-32768, 32767, 5, -7}, {-32768, 32767, 5, -7}},
        {WaveType(44100, 1, 16, MEDIASUBTYPE_PCM), {1000, -3}, {500, 500, -2, -2}},
        {ExtensibleType(48000, 6, 0x3F),
         {100, 200, 40, 20, 1000, 2000},
         {100 + 20 + 10 + 1000, 200 + 20 + 10 + 2000}},
        {ExtensibleType(48000, 6, 0x3F, 21), {100, 200, 40, 20, 1000, 2000}, {1220, 2140}},
    };
    for (Case& c : cases) {
        FilterChain g(CLSID_SelvaneAudioChannelDownSampler, c.type, AcceptPcm);
        ASSERT_TRUE(g.Build());
        // Kept in a local because WaveOf returns a pointer into its format block.
        const CMediaType connected = g.sink->ConnectionType();
        const WAVEFORMATEX* out = WaveOf(connected);
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(2, out->nChannels);
        EXPECT_EQ(WaveOf(c.type)->nSamplesPerSec, out->nSamplesPerSec);
        // Two channels of two bytes, whatever the channel count of the input.
        EXPECT_EQ(4, out->nBlockAlign);
        ASSERT_EQ(S_OK, g.graph.Run());
        std::vector<BYTE> bytes = Pcm16(c.input);
        ASSERT_EQ(S_OK, g.source->Deliver(bytes.data(), LONG(bytes.size()), 1000, 2000));
        std::vector<CTestSink::Sample> samples = g.sink->Samples();
        ASSERT_EQ(1u, samples.size());
        EXPECT_EQ(c.expected, Samples16(samples[0].data)) << WaveOf(c.type)->nChannels;
        // Mixing changes neither rate nor frame count, so the times must pass through unaltered.
        EXPECT_EQ(1000, samples[0].start);
        EXPECT_EQ(2000, samples[0].stop);
    }
}

// A decoder's own 16-bit PCM may carry dither noise that differs from run to
// run; its float samples are taken instead and rounded the same way each time.
TEST(CAudioChannelFilter, FloatSamplesBecomeRoundedSixteenBitStereo) {
    IBaseFilter* mixer = CreateFilter(CLSID_SelvaneAudioChannelDownSampler);
    ASSERT_NE(nullptr, mixer);
    IPin* in = FindPin(mixer, PINDIR_INPUT);
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(S_OK, QueryAccept(in, WaveType(44100, 6, 32, MEDIASUBTYPE_IEEE_FLOAT)));
    EXPECT_NE(S_OK, QueryAccept(in, WaveType(44100, 2, 64, MEDIASUBTYPE_IEEE_FLOAT)));
    in->Release();
    mixer->Release();

    // One 16-bit step in float terms. The small inputs below pin the rounding: a half goes up, so
    // 1.5 steps give 2 but -1.5 give -1, while -0.51 gives -1 and 0.49 gives 0. Full scale 1.0
    // would be 32768 and clips to 32767.
    const float step = 1.0f / 32768;
    struct Case {
        CMediaType type;
        std::vector<float> input;
        std::vector<short> expected;
    } cases[] = {
        {WaveType(44100, 2, 32, MEDIASUBTYPE_IEEE_FLOAT),
         {0.5f, -0.25f, 1.0f, -1.5f, 1.5f * step, -1.5f * step, 0.49f * step, -0.51f * step},
         {16384, -8192, 32767, -32768, 2, -1, 0, -1}},
        {WaveType(48000, 1, 32, MEDIASUBTYPE_IEEE_FLOAT), {0.5f, -0.25f}, {8192, 8192, -4096, -4096}},
        // The default 5.1 layout: L C R L R C.
        {WaveType(48000, 6, 32, MEDIASUBTYPE_IEEE_FLOAT),
         {0.25f, 0.5f, 0.125f, 0.0625f, 0.03125f, 0.5f},
         {short(0.8125 * 32768), short(0.65625 * 32768)}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(WaveOf(c.type)->nChannels);
        FilterChain g(CLSID_SelvaneAudioChannelDownSampler, c.type, AcceptPcm);
        ASSERT_TRUE(g.Build());
        const CMediaType connected = g.sink->ConnectionType();
        const WAVEFORMATEX* out = WaveOf(connected);
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(2, out->nChannels);
        // The output is 16-bit although the input samples are 32 bits wide.
        EXPECT_EQ(16, out->wBitsPerSample);
        EXPECT_EQ(4, out->nBlockAlign);
        EXPECT_EQ(WaveOf(c.type)->nSamplesPerSec, out->nSamplesPerSec);
        ASSERT_EQ(S_OK, g.graph.Run());
        std::vector<BYTE> bytes = Float32(c.input);
        ASSERT_EQ(S_OK, g.source->Deliver(bytes.data(), LONG(bytes.size()), 1000, 2000));
        std::vector<CTestSink::Sample> samples = g.sink->Samples();
        ASSERT_EQ(1u, samples.size());
        EXPECT_EQ(c.expected, Samples16(samples[0].data));
        EXPECT_EQ(1000, samples[0].start);
        EXPECT_EQ(2000, samples[0].stop);
    }
}

TEST(CAudioChannelFilter, ASampleLongerThanTheOutputBufferIsSplitNotCut) {
    // 1.5 s of mono becomes 3 s worth of stereo bytes: two buffers of one second's room.
    const DWORD rate = 8000;
    FilterChain g(CLSID_SelvaneAudioChannelDownSampler, WaveType(rate, 1, 16, MEDIASUBTYPE_PCM), AcceptPcm,
                  LONG(rate * 2 * 2));
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    // 12000 samples, or 24000 bytes, become 48000 bytes of stereo. A buffer of one second has room
    // for 8000 * 4 = 32000, so the second one carries 16000.
    std::vector<short> input(rate * 3 / 2);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = short(i * 2);
    std::vector<BYTE> bytes = Pcm16(input);
    ASSERT_EQ(S_OK, g.source->Deliver(bytes.data(), LONG(bytes.size()), 10000000, 25000000));
    std::vector<CTestSink::Sample> samples = g.sink->Samples();
    ASSERT_EQ(2u, samples.size());
    EXPECT_EQ(10000000, samples[0].start);
    // Times are in 100 ns units. The cut falls one second after the start, at 2.0 s, and the
    // second part must begin exactly there and end at the input's own stop.
    EXPECT_EQ(20000000, samples[0].stop);
    EXPECT_EQ(20000000, samples[1].start);
    EXPECT_EQ(25000000, samples[1].stop);
    std::vector<short> all = Samples16(samples[0].data), second = Samples16(samples[1].data);
    all.insert(all.end(), second.begin(), second.end());
    ASSERT_EQ(input.size() * 2, all.size());
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(short(i), all[2 * i]) << i;
}
