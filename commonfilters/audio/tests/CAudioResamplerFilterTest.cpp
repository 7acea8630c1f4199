/*
 * Runs the resampler between a test source and a sink that insists on 24 kHz stereo, which settles
 * the output format. The tests check the formats offered, the times and byte counts over a minute
 * of sound, the silence of the filter when a conversion is refused, and that the output is the
 * same however the input is cut. Byte counts are compared with times at 24000 * 4 = 96000 bytes
 * per second.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/audio/tests/FilterChain.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// WaveOf gives null for a format block that is too short, so that is tested before the fields are
// read.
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
    // One type is fetched per call, so no count is needed. The format is copied into the vector
    // before DeleteMediaType frees the block it lies in.
    while (types->Next(1, &type, nullptr) == S_OK) {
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
    // One channel of 24 bits takes 3 bytes, and 96000 * 3 = 288000 bytes per second.
    EXPECT_EQ(3, offered.back().nBlockAlign);
    EXPECT_EQ(288000u, offered.back().nAvgBytesPerSec);

    // A second, unconnected filter answers the input questions, apart from the chain whose input
    // already has a type.
    IBaseFilter* fresh = CreateFilter(CLSID_SelvaneAudioResampler);
    ASSERT_NE(nullptr, fresh);
    IPin* in = FindPin(fresh, PINDIR_INPUT);
    CMediaType adpcm = WaveType(44100, 2, 4, MEDIASUBTYPE_PCM);
    // The subtype still says PCM: the tag has to be looked at as well.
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
    // 100 ms at 44100 Hz, matching the 1000000 units of 100 ns between the times of consecutive
    // samples.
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
    // Fewer than 600 may arrive, as the filter can hold input back; the totals below limit how
    // much sound may be missing.
    ASSERT_GE(samples.size(), 590u);
    size_t bytes = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(samples[i].hasTimes);
        if (i > 0) {
            // One unit of 100 ns is allowed for rounding.
            ASSERT_NEAR(samples[i - 1].stop, samples[i].start, 1) << i;
        }
        // Each sample's length matches its duration at the output rate.
        const double seconds = (samples[i].stop - samples[i].start) * 1e-7;
        // A 100 ms sample comes to about 9600 bytes; the 8 bytes of tolerance are two stereo
        // frames.
        ASSERT_NEAR(seconds * 96000, double(samples[i].data.size()), 8) << i;
        bytes += samples[i].data.size();
    }
    EXPECT_NEAR(0, samples.front().start, 1);
    // What is still carried is less than one input sample.
    EXPECT_NEAR(600000000, samples.back().stop, 1000000);
    EXPECT_NEAR(60.0 * 96000, double(bytes), 96000 * 0.1);
    // The last stop time is set against all bytes delivered, within four frames, so small errors
    // that each pass the check per sample cannot add up unseen.
    EXPECT_NEAR(samples.back().stop * 1e-7 * 96000, double(bytes), 16);
}

// The converter has no 12-bit samples: the filter then delivers nothing
// rather than whatever its output buffer held before.
TEST(CAudioResamplerFilter, AConversionTheConverterRefusesDeliversNothing) {
    // The 12-bit type connects, so the refusal shows only once data is converted. Its frame is 2 *
    // 12 / 8 = 3 bytes, which makes the buffer below 100 ms long.
    FilterChain g(CLSID_SelvaneAudioResampler, WaveType(44100, 2, 12, MEDIASUBTYPE_PCM), Accept24kStereo);
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    std::vector<BYTE> bytes(44100 * 3 / 10, 0x11);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(S_OK,
                  g.source->Deliver(bytes.data(), LONG(bytes.size()), s * 1000000LL, (s + 1) * 1000000LL));
    EXPECT_TRUE(g.sink->Samples().empty());
}

namespace {

// The resampler's whole output for a sound cut into samples of the given frame counts, in turn.
std::vector<BYTE> ResampleInPieces(DWORD rate, const std::vector<short>& sound,
                                   const std::vector<int>& pieces) {
    FilterChain g(CLSID_SelvaneAudioResampler, WaveType(rate, 2, 16, MEDIASUBTYPE_PCM), Accept24kStereo);
    std::vector<BYTE> output;
    // A failure here gives an empty result, which the caller's minimum length check catches.
    if (!g.Build() || g.graph.Run() != S_OK)
        return output;
    const std::vector<BYTE> bytes = Pcm16(sound);
    size_t frame = 0;
    for (size_t k = 0; frame * 4 < bytes.size(); ++k) {
        // The piece sizes repeat in turn, so the list must not be empty, and the last piece is cut
        // to the frames that are left.
        const size_t n = std::min<size_t>(pieces[k % pieces.size()], bytes.size() / 4 - frame);
        // Both times come from the frame position, so each stop equals the next start and the
        // filter sees no gap between pieces.
        const REFERENCE_TIME start = REFERENCE_TIME(frame * 10000000 / rate),
                             stop = REFERENCE_TIME((frame + n) * 10000000 / rate);
        if (g.source->Deliver(&bytes[frame * 4], LONG(n * 4), start, stop) != S_OK)
            return std::vector<BYTE>();
        frame += n;
    }
    for (const CTestSink::Sample& s : g.sink->Samples())
        output.insert(output.end(), s.data.begin(), s.data.end());
    return output;
}

} // namespace

// How a decoder happens to cut the sound into samples (which may differ from
// run to run) never changes the resampled sound: no sample is split, dropped
// or doubled at the boundaries.
TEST(CAudioResamplerFilter, TheOutputDoesNotDependOnHowTheInputIsCut) {
    const struct {
        DWORD rate;
        std::vector<int> regular, irregular;
    } cases[] = {
        {48000, {1152}, {1151, 1153, 577, 2304, 3, 4605}},
        {44100, {1024}, {1023, 1, 4410, 147, 2047, 999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Two seconds of two channels.
        std::vector<short> sound(size_t(c.rate) * 2 * 2);
        // The fixed seed gives both runs, and every later one, the same sound. The noise of -1000
        // to 999 on top of the sine makes neighbouring frames differ, so a dropped or doubled
        // frame changes the output; the sum stays within 9000 and fits a short.
        unsigned noise = 7;
        for (size_t i = 0; i < sound.size(); ++i) {
            noise = noise * 1103515245u + 12345u;
            sound[i] = short(8000 * std::sin(i * 0.01) + int((noise >> 16) % 2000) - 1000);
        }
        const std::vector<BYTE> regular = ResampleInPieces(c.rate, sound, c.regular);
        const std::vector<BYTE> irregular = ResampleInPieces(c.rate, sound, c.irregular);
        // At least 1.9 of the 2 seconds, or 182400 bytes, so that the comparison cannot pass on
        // empty or nearly empty output.
        ASSERT_GT(regular.size(), size_t(24000 * 4 * 19 / 10));
        // The ends may differ by up to two frames, so only the common length is compared below.
        EXPECT_NEAR(double(regular.size()), double(irregular.size()), 4 * 2);
        const size_t common = std::min(regular.size(), irregular.size());
        size_t differing = 0;
        for (size_t i = 0; i < common; i += 2)
            differing += regular[i] != irregular[i] || regular[i + 1] != irregular[i + 1];
        EXPECT_EQ(0u, differing) << "of " << common / 2 << " samples";
    }
}
