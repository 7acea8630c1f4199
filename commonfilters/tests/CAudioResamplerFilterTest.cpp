/*
 * Runs the audio resampler between a source the test feeds and a sink that keeps what arrives, and
 * checks the offered types, the sample times and a refused conversion. Each test passes
 * Accept24kStereo to its FilterChain to settle the output type, and the length checks rest on that
 * type's 96000 bytes per second. The graph must be built and then running before samples are
 * delivered.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/tests/AudioTypes.h"
#include "commonfilters/tests/FilterChain.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cmath>
#include <vector>

namespace {

// At 24000 frames a second, with two channels of two bytes each, this type carries 96000 bytes per
// second.
bool Accept24kStereo(const AM_MEDIA_TYPE& type) {
    const WAVEFORMATEX* wave = WaveOf(type);
    return wave && wave->nSamplesPerSec == 24000 && wave->nChannels == 2 && wave->wBitsPerSample == 16;
}

} // namespace

TEST(CAudioResamplerFilter, OffersSixtyPcmTypesAndRefusesOtherTags) {
    FilterChain g(CLSID_SelvaneAudioResampler, WaveType(44100, 2, 16, MEDIASUBTYPE_PCM), Accept24kStereo);
    ASSERT_TRUE(g.Build());
    IPin* out = FindPin(g.filter, PINDIR_OUTPUT);
    ASSERT_NE(nullptr, out);
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(S_OK, out->EnumMediaTypes(&types));
    std::vector<WAVEFORMATEX> offered;
    AM_MEDIA_TYPE* type = nullptr;
    // Next gives S_FALSE when no type is left, which ends the loop.
    while (types->Next(1, &type, nullptr) == S_OK) {
        // The wave header is copied by value, because DeleteMediaType frees the format block it
        // lies in.
        offered.push_back(*WaveOf(*type));
        DeleteMediaType(type);
    }
    types->Release();
    out->Release();
    ASSERT_EQ(60u, offered.size());
    EXPECT_EQ(8000u, offered.front().nSamplesPerSec);
    EXPECT_EQ(2, offered.front().nChannels);
    EXPECT_EQ(16, offered.front().wBitsPerSample);
    EXPECT_EQ(96000u, offered.back().nSamplesPerSec);
    EXPECT_EQ(1, offered.back().nChannels);
    EXPECT_EQ(24, offered.back().wBitsPerSample);
    // One channel of 24 bits takes 3 bytes a frame, and 96000 frames a second make 288000 bytes.
    EXPECT_EQ(3, offered.back().nBlockAlign);
    EXPECT_EQ(288000u, offered.back().nAvgBytesPerSec);

    // Acceptance is asked of a second filter that is not connected, so the chain's agreed types
    // play no part.
    IBaseFilter* fresh = CreateFilter(CLSID_SelvaneAudioResampler);
    ASSERT_NE(nullptr, fresh);
    IPin* in = FindPin(fresh, PINDIR_INPUT);
    CMediaType adpcm = WaveType(44100, 2, 4, MEDIASUBTYPE_PCM);
    // The subtype still says PCM, so a check of the subtype alone would not refuse this type.
    reinterpret_cast<WAVEFORMATEX*>(adpcm.pbFormat)->wFormatTag = WAVE_FORMAT_ADPCM;
    EXPECT_NE(S_OK, QueryAccept(in, adpcm));
    EXPECT_EQ(S_OK, QueryAccept(in, WaveType(11025, 1, 8, MEDIASUBTYPE_PCM)));
    in->Release();
    fresh->Release();
}

// A minute of 44.1 kHz stereo in 100 ms samples comes out as 24 kHz stereo
// whose times follow each other with no gap, overlap or drift.
TEST(CAudioResamplerFilter, AMinuteOfSamplesKeepsItsTimes) {
    FilterChain g(CLSID_SelvaneAudioResampler, WaveType(44100, 2, 16, MEDIASUBTYPE_PCM), Accept24kStereo);
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    // 4410 frames are 100 ms at 44100 Hz, which is 1000000 units of 100 ns; 600 such samples make
    // the minute.
    const int frames = 4410;
    std::vector<short> tone(frames * 2);
    for (int s = 0; s < 600; ++s) {
        for (int i = 0; i < frames; ++i)
            tone[2 * i] = tone[2 * i + 1] =
                short(8000 * std::sin((s * frames + i) * 2 * 3.14159265 * 440 / 44100));
        std::vector<BYTE> bytes = Pcm16(tone);
        ASSERT_EQ(S_OK,
                  g.source->Deliver(bytes.data(), LONG(bytes.size()), s * 1000000LL, (s + 1) * 1000000LL));
    }
    std::vector<CTestSink::Sample> samples = g.sink->Samples();
    // Allows for a few input samples that yield no output sample of their own.
    ASSERT_GE(samples.size(), 590u);
    size_t bytes = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(samples[i].hasTimes);
        if (i > 0)
            ASSERT_NEAR(samples[i - 1].stop, samples[i].start, 1) << i;
        // Each sample's length matches its duration at the output rate.
        const double seconds = (samples[i].stop - samples[i].start) * 1e-7;
        // A 100 ms sample should hold 9600 bytes; the tolerance of 8 bytes is two stereo frames.
        ASSERT_NEAR(seconds * 96000, double(samples[i].data.size()), 8) << i;
        bytes += samples[i].data.size();
    }
    EXPECT_NEAR(0, samples.front().start, 1);
    // What is still carried is less than one input sample.
    EXPECT_NEAR(600000000, samples.back().stop, 1000000);
    // A minute is 5760000 bytes, give or take 9600, which is 100 ms of output.
    EXPECT_NEAR(60.0 * 96000, double(bytes), 96000 * 0.1);
    // A tighter check than the one above: the last stop time and the bytes delivered must agree
    // within four frames, so small errors may not add up over the minute.
    EXPECT_NEAR(samples.back().stop * 1e-7 * 96000, double(bytes), 16);
}

// The converter has no 12-bit samples: the filter then delivers nothing
// rather than whatever its output buffer held before.
TEST(CAudioResamplerFilter, AConversionTheConverterRefusesDeliversNothing) {
    FilterChain g(CLSID_SelvaneAudioResampler, WaveType(44100, 2, 12, MEDIASUBTYPE_PCM), Accept24kStereo);
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    // Two channels of 12 bits take 3 bytes a frame, so 100 ms are 13230 bytes. The non-zero
    // filling makes real input of it.
    std::vector<BYTE> bytes(44100 * 3 / 10, 0x11);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(S_OK,
                  g.source->Deliver(bytes.data(), LONG(bytes.size()), s * 1000000LL, (s + 1) * 1000000LL));
    EXPECT_TRUE(g.sink->Samples().empty());
}
