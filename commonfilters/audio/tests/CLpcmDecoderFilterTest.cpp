/*
 * Runs the LPCM decoder filter in a real graph between a pushed source and a recording sink. It
 * first asks the input pin about types it must refuse, then connects the chain, checks the PCM
 * format that reaches the sink, and last pushes raw bytes through and compares them with what the
 * sink recorded.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/tests/AudioTypes.h"
#include "commonfilters/audio/tests/FilterChain.h"

#include <uuids.h>

#include <vector>

namespace {

// {E06D8032-DB46-11CF-B4D1-00805F6CBBEA}
const GUID kDvdLpcm = {0xE06D8032, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

bool AcceptPcm(const AM_MEDIA_TYPE& type) { return type.subtype == MEDIASUBTYPE_PCM; }

} // namespace

TEST(CLpcmDecoderFilter, SwapsSampleBytesInPlaceAndOffersPcm) {
    FilterChain g(CLSID_SelvaneLpcmDecoder, WaveType(48000, 6, 16, kDvdLpcm), AcceptPcm, 4096);
    IBaseFilter* decoder = g.filter;
    ASSERT_NE(nullptr, decoder);
    IPin* in = FindPin(decoder, PINDIR_INPUT);
    EXPECT_EQ("Input", PinName(in));
    // The right subtype is not enough: 24-bit samples are refused, and so is plain PCM even at 16
    // bits.
    EXPECT_NE(S_OK, QueryAccept(in, WaveType(48000, 2, 24, kDvdLpcm)));
    EXPECT_NE(S_OK, QueryAccept(in, WaveType(48000, 2, 16, MEDIASUBTYPE_PCM)));
    in->Release();

    ASSERT_TRUE(g.Build());
    CMediaType out = g.sink->ConnectionType();
    const WAVEFORMATEX* wave = WaveOf(out);
    ASSERT_NE(nullptr, wave);
    EXPECT_EQ(WAVE_FORMAT_PCM, wave->wFormatTag);
    EXPECT_EQ(6, wave->nChannels);
    EXPECT_EQ(48000u, wave->nSamplesPerSec);
    EXPECT_EQ(16, wave->wBitsPerSample);
    EXPECT_EQ(12, wave->nBlockAlign); // whole frames of six channels
    EXPECT_EQ(12u * 48000, wave->nAvgBytesPerSec);

    ASSERT_EQ(S_OK, g.graph.Run());
    // The two bytes of each 16-bit sample trade places, so 12 34 comes out as 34 12; an odd last
    // byte has no partner and stays as it is.
    struct Case {
        std::vector<BYTE> in, out;
    } cases[] = {
        {{0x12, 0x34, 0x56, 0x78}, {0x34, 0x12, 0x78, 0x56}},
        {{0x12}, {0x12}},
        {{1, 2, 3}, {2, 1, 3}},
    };
    for (const Case& c : cases)
        ASSERT_EQ(S_OK, g.source->Deliver(c.in.data(), LONG(c.in.size()), 0, 10));
    std::vector<CTestSink::Sample> samples = g.sink->Samples();
    ASSERT_EQ(3u, samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(cases[i].out, samples[i].data) << i;
}
