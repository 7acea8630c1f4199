#include "platform/gtest/WineGTest.h"

#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <uuids.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A file source of the test: loads any path.
class CLoadingSource : public CTestFilter, public IFileSourceFilter {
public:
    explicit CLoadingSource(const GUID& clsid) : CTestFilter(clsid) {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSourceFilter)
            return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP Load(LPCOLESTR, const AM_MEDIA_TYPE*) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE*) override {
        *name = nullptr;
        return E_NOTIMPL;
    }
};

CMediaType ByteStream() {
    CMediaType type;
    type.majortype = MEDIATYPE_Stream;
    type.subtype = MEDIASUBTYPE_Avi;
    return type;
}

// What one scripted filter offers: byte-stream outputs, video and audio
// outputs, and outputs with no media type at all (a stream the filter cannot
// describe, as the platform's AVI splitter does for codecs it does not know).
struct SScript {
    int id;
    bool source;
    int streams;
    int video;
    int audio;
    int untyped;
};

enum {
    kOneStream = 0x70,    // source: one byte stream
    kTwoStreams = 0x71,   // source: two byte streams
    kOwnPins = 0x72,      // source: video and audio of its own
    kSoundOnly = 0x78,    // splitter: audio, and the video as an untyped pin
    kBoth = 0x79,         // splitter: video and audio
    kUntypedOnly = 0x7A,  // splitter: the one untyped pin
    kTypedLeftover = 0x7B // splitter: video, audio and a byte stream it passes on
};

const SScript kScripts[] = {
    {kOneStream, true, 1, 0, 0, 0},      {kTwoStreams, true, 2, 0, 0, 0}, {kOwnPins, true, 0, 1, 1, 0},
    {kSoundOnly, false, 0, 0, 1, 1},     {kBoth, false, 0, 1, 1, 0},      {kUntypedOnly, false, 0, 0, 0, 1},
    {kTypedLeftover, false, 1, 1, 1, 0},
};

CTestFilter* MakeFilter(const SScript& script) {
    CTestFilter* filter =
        script.source ? new CLoadingSource(TestClassId(script.id)) : new CTestFilter(TestClassId(script.id));
    if (!script.source)
        filter->AddPin(L"Input", PINDIR_INPUT);
    for (int i = 0; i < script.untyped; ++i)
        filter->AddPin(L"Untyped", PINDIR_OUTPUT);
    for (int i = 0; i < script.streams; ++i)
        filter->AddPin(L"Stream", PINDIR_OUTPUT)->Offer(ByteStream());
    for (int i = 0; i < script.video; ++i)
        filter->AddPin(L"Video", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
    for (int i = 0; i < script.audio; ++i)
        filter->AddPin(L"Audio", PINDIR_OUTPUT)->Offer(TestAudioType(44100, 2, 16));
    return filter;
}

class UntypedStreamInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        for (const SScript& script : kScripts) {
            SScript copy = script;
            mRegistrations.emplace_back(
                new CTestClassRegistration(TestClassId(script.id), [copy] { return MakeFilter(copy); }));
        }
        ASSERT_TRUE(mGraph.Create());
        mInfo.reset(new CSplitterInfo());
        mInfo->GetFilterData() = CFileFilterData();
        CSplitterInfo::sSplitterInfo = mInfo.get();
    }
    void TearDown() override {
        CSplitterInfo::sSplitterInfo = nullptr;
        mInfo.reset();
        mGraph.Release();
        mRegistrations.clear();
        CoUninitialize();
    }
    int FiltersInGraph() {
        IEnumFilters* filters = nullptr;
        int count = 0;
        if (SUCCEEDED(mGraph.GetGraph()->EnumFilters(&filters))) {
            IBaseFilter* filter = nullptr;
            while (filters->Next(1, &filter, nullptr) == S_OK) {
                ++count;
                filter->Release();
            }
            filters->Release();
        }
        return count;
    }

    RedirectedAppData mFolders;
    std::vector<std::unique_ptr<CTestClassRegistration>> mRegistrations;
    CDirectShowGraph mGraph;
    std::unique_ptr<CSplitterInfo> mInfo;
};

TEST_F(UntypedStreamInputTest, ASplitterLeavingAStreamWithoutTypeGivesWayToTheNextChain) {
    struct SCase {
        const char* name;
        // The registry's sources in order, the first with these splitters.
        std::vector<int> sources;
        std::vector<int> splitters;
        int source;
        std::vector<int> chosen; // splitter ids kept, by slot
        int video;
        int audio;
    } cases[] = {
        {"the next splitter of the source", {kOneStream}, {kSoundOnly, kBoth}, kOneStream, {kBoth}, 1, 1},
        {"the next source", {kOneStream, kOwnPins}, {kSoundOnly}, kOwnPins, {}, 1, 1},
        {"nothing but an untyped pin", {kOneStream, kOwnPins}, {kUntypedOnly}, kOwnPins, {}, 1, 1},
        {"each parallel stream", {kTwoStreams}, {kSoundOnly, kBoth}, kTwoStreams, {kBoth, kBoth}, 2, 2},
        {"a typed stream left over is kept",
         {kOneStream},
         {kTypedLeftover, kBoth},
         kOneStream,
         {kTypedLeftover},
         1,
         1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        mInfo->GetFilterData() = CFileFilterData();
        for (size_t i = 0; i < c.sources.size(); ++i) {
            CFilterData* source = mInfo->GetFilterData().AddFileSource("Source", TestClassId(c.sources[i]));
            if (i == 0)
                for (int splitter : c.splitters)
                    source->AddNextFilter("Splitter", TestClassId(splitter));
        }
        CFileInputFilters2 input(&mGraph);
        input.SetFilePath("Z:\\clips\\movie.zzz");
        ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
        EXPECT_EQ(TestClassId(c.source), input.GetInputId());
        for (int i = 0; i < CSplitterInputFilters2::kMaxSplitters; ++i)
            EXPECT_EQ(i < int(c.chosen.size()) ? TestClassId(c.chosen[i]) : GUID_NULL, input.GetSplitterId(i))
                << i;
        EXPECT_EQ(c.video, input.GetVideoPinCount(kOutputProcessing));
        EXPECT_EQ(c.audio, input.GetAudioPinCount(kOutputProcessing));
        // The refused splitters and sources left nothing behind.
        EXPECT_EQ(1 + int(c.chosen.size()), FiltersInGraph());
        input.Disconnect();
        input.Release();
        EXPECT_EQ(0, FiltersInGraph());
    }
}

TEST_F(UntypedStreamInputTest, WithNoChainDeliveringEveryStreamTheBestPartialOneIsStillTaken) {
    // What the file still gives (its sound) is better than refusing it.
    mInfo->GetFilterData()
        .AddFileSource("Source", TestClassId(kOneStream))
        ->AddNextFilter("Splitter", TestClassId(kSoundOnly));
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\movie.zzz");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    EXPECT_TRUE(input.GetErrorText().IsEmpty());
    EXPECT_EQ(TestClassId(kSoundOnly), input.GetSplitterId(0));
    EXPECT_EQ(0, input.GetVideoPinCount(kOutputProcessing));
    EXPECT_EQ(1, input.GetAudioPinCount(kOutputProcessing));
    input.Disconnect();
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());

    // The last pass does not stay on: the next search refuses such a chain first.
    mInfo->GetFilterData().AddFileSource("Source", TestClassId(kOwnPins));
    CFileInputFilters2 next(&mGraph);
    next.SetFilePath("Z:\\clips\\movie.zzz");
    ASSERT_TRUE(next.CreateAndConnect()) << (const char*)next.GetErrorText();
    EXPECT_EQ(TestClassId(kOwnPins), next.GetInputId());
    EXPECT_EQ(1, next.GetVideoPinCount(kOutputProcessing));
    next.Disconnect();
    next.Release();

    // A chain with no sound or pictures at all is refused on both passes.
    mInfo->GetFilterData() = CFileFilterData();
    mInfo->GetFilterData()
        .AddFileSource("Source", TestClassId(kOneStream))
        ->AddNextFilter("Splitter", TestClassId(kUntypedOnly));
    CFileInputFilters2 nothing(&mGraph);
    nothing.SetFilePath("Z:\\clips\\movie.zzz");
    EXPECT_FALSE(nothing.CreateAndConnect());
    EXPECT_FALSE(nothing.GetErrorText().IsEmpty());
    nothing.Release();
    EXPECT_EQ(0, FiltersInGraph());
}

} // namespace
