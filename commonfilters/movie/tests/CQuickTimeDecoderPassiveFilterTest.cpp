/*
 * Drives the passive movie decoder directly, with no filter graph and no streaming threads. The
 * test loads a clip, seeks through the filter, then hands each pin in turn to a helper that asks
 * it for samples until it stops returning S_OK. The seek has to come before the filling, since the
 * expected counts cover only what remains after the asked time. Times, discontinuities and byte
 * totals are gathered per pin and checked afterwards.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/CQuickTimeDecoderPassiveFilter.h"
#include "platform/dshowbase/CBaseAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The length of -1 makes the conversion copy the terminating null too, which the extra element
// makes room for.
std::vector<WCHAR> ClipPath(const char* name) {
    const char* dir = getenv("QV_MOVIE_CLIPS");
    const std::string path = std::string(dir ? dir : "") + "\\" + name;
    std::vector<WCHAR> w(path.size() + 1, 0);
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, w.data(), int(w.size()));
    return w;
}

// Fills samples of one pin until it says the end, as the pin's owner would.
struct Filled {
    std::vector<int64_t> starts, stops; // REFERENCE_TIME without its alignment attribute
    std::vector<bool> discontinuities;
    LONG bytes = 0;
};

// Takes the buffer size from the pin's first offered type, so no connection is needed. The limit
// of 1000 samples ends the loop even if the pin never reports an end.
Filled FillAll(CQuickTimeDecoderPassivePin* pin) {
    Filled f;
    CMediaType type;
    pin->GetMediaType(0, &type);
    HRESULT hr = S_OK;
    CMemAllocator* allocator = new CMemAllocator(TEXT("test"), nullptr, &hr);
    allocator->AddRef();
    // A single buffer: each sample must be released before the next GetBuffer, which would
    // otherwise block forever.
    ALLOCATOR_PROPERTIES want = {1, LONG(type.lSampleSize), 1, 0}, got;
    allocator->SetProperties(&want, &got);
    allocator->Commit();
    for (int i = 0; i < 1000; ++i) {
        IMediaSample* sample = nullptr;
        if (allocator->GetBuffer(&sample, nullptr, nullptr, 0) != S_OK)
            break;
        const HRESULT filled = pin->FillSample(sample);
        if (filled == S_OK) {
            REFERENCE_TIME start = 0, stop = 0;
            sample->GetTime(&start, &stop);
            f.starts.push_back(start);
            f.stops.push_back(stop);
            f.discontinuities.push_back(sample->IsDiscontinuity() == S_OK);
            f.bytes += sample->GetActualDataLength();
        }
        sample->Release();
        if (filled != S_OK)
            break;
    }
    allocator->Decommit();
    allocator->Release();
    return f;
}

} // namespace

// Without threads the passive decoder gives the same pins, types and samples
// as the source filter, and a seek moves both pins.
TEST(PassiveDecoder, FillsEachPinOnRequestAndSeeks) {
    HRESULT hr = S_OK;
    CQuickTimeDecoderPassiveFilter* f = new CQuickTimeDecoderPassiveFilter(nullptr, &hr);
    f->AddRef();
    ASSERT_EQ(S_OK, f->Load(ClipPath("LONG.mp4").data(), nullptr));
    ASSERT_EQ(2, f->GetPinCount());
    // GetPin adds no reference, so these pointers are borrowed and must not be used after the
    // second Load below.
    CQuickTimeDecoderPassivePin* video = static_cast<CQuickTimeDecoderPassivePin*>(f->GetPin(0));
    CQuickTimeDecoderPassivePin* audio = static_cast<CQuickTimeDecoderPassivePin*>(f->GetPin(1));
    EXPECT_EQ(0, lstrcmpW(L"Video Pin", video->Name()));
    EXPECT_EQ(0, lstrcmpW(L"Audio Pin", audio->Name()));
    CMediaType type;
    ASSERT_EQ(S_OK, video->GetMediaType(0, &type));
    EXPECT_EQ(S_OK, video->CheckMediaType(&type));
    EXPECT_EQ(ULONG(160 * 120 * 4), type.lSampleSize);

    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(S_OK, f->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)));
    // 10 s in units of 100 ns; about 2 s of the clip remain, 50 frames at 25 per second.
    LONGLONG at = 100000000;
    EXPECT_EQ(S_OK,
              seeking->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
    seeking->Release();
    const Filled frames = FillAll(video);
    ASSERT_GE(frames.starts.size(), 49u);
    EXPECT_LE(frames.starts.size(), 51u);
    // Stamps count from the seek point, not from the start of the movie.
    EXPECT_NEAR(0.0, frames.starts[0] * 1e-7, 0.041);
    EXPECT_TRUE(frames.discontinuities[0]);
    const Filled sound = FillAll(audio);
    // 2 s of 44100 Hz sound at 4 bytes per sample frame is 352800 bytes, give or take 0.05 s.
    EXPECT_NEAR(2.0 * 44100 * 4, double(sound.bytes), 44100 * 4 * 0.05);
    ASSERT_FALSE(sound.starts.empty());
    EXPECT_NEAR(0.0, sound.starts[0] * 1e-7, 0.05);

    // A second load replaces the pins.
    ASSERT_EQ(S_OK, f->Load(ClipPath("sound.m4a").data(), nullptr));
    EXPECT_EQ(1, f->GetPinCount());
    f->Release();
}
