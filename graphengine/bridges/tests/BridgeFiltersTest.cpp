/*
 * Runs the bridges in a real DirectShow graph built from in-process test filters, and checks which
 * shapes of upstream chain they accept, how they link their filters and which pins they offer per
 * stage. The fixture registers a factory under each class id a bridge creates, then makes a source
 * with video, audio and DV pins. A test lists pins in a fake upstream chain, calls Connect, and
 * looks at the real connections and the offered pins. Counting the filters in the graph before and
 * after shows whether a refusal or a Release left something behind. Factories must be registered
 * before a filter is created from them.
 */
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/bridges/C3dBridges.h"
#include "graphengine/bridges/CBridgeFilters.h"
#include "graphengine/bridges/CCaptureBridges.h"
#include "graphengine/bridges/CDvBridges.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/C3dMixerFilter.h"
#include "graphengine/inputs/CTeeFilters.h"

#include <mmreg.h>
#include <uuids.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An upstream chain whose pins per stage the test lists.
class CFakeInput : public CInputFilters2 {
public:
    explicit CFakeInput(CDirectShowGraph* graph) : CInputFilters2(graph) {}

    // The arrays are indexed directly by EOutputType, so a kind must lie between 0 and 3. The
    // pointers are borrowed: a test keeps its pins alive for as long as the chain is used.
    std::vector<CFilterPin*> mVideo[4], mAudio[4], mStreams, mSubtitles;

    int GetVideoPinCount(EOutputType kind) override { return static_cast<int>(mVideo[kind].size()); }
    CFilterPin* GetVideoPin(EOutputType kind, int index) override { return At(mVideo[kind], index); }
    int GetAudioPinCount(EOutputType kind) override { return static_cast<int>(mAudio[kind].size()); }
    CFilterPin* GetAudioPin(EOutputType kind, int index) override { return At(mAudio[kind], index); }
    int GetStreamPinCount() override { return static_cast<int>(mStreams.size()); }
    CFilterPin* GetStreamPin(int index) override { return At(mStreams, index); }
    int GetTotalSubtitlePinCount() override { return static_cast<int>(mSubtitles.size()); }
    CFilterPin* GetSubtitlePin(int index) override { return At(mSubtitles, index); }

private:
    // An index below zero or past the end gives null rather than reading outside the list, so a
    // bridge may probe for a pin that was not listed.
    static CFilterPin* At(const std::vector<CFilterPin*>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
    }
};

class CTestWrapper : public CDirectShowFilter {
public:
    // The class id has to be set before Create is called, since it selects the registered factory
    // that makes the filter. The tests use it for their sources.
    CTestWrapper(CDirectShowGraph* graph, const char* name, const GUID& id) : CDirectShowFilter(graph, name) {
        SetId(id, false, false, false);
    }
};

// The class id of the platform's Smart Tee. Registering a factory under it puts the test tee in
// the place of the system filter when a bridge creates one.
const GUID kSmartTeeId = {0xCC58E280, 0x8AA1, 0x11D1, {0xB3, 0xF1, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};

// A pin answering the stream control a Smart Tee's capture pin has.
class CStreamControlPin : public CTestPin, public IAMStreamControl {
public:
    CStreamControlPin(CTestFilter* filter, const WCHAR* name, PIN_DIRECTION direction)
        : CTestPin(filter, name, direction) {}
    // Both base classes bring in IUnknown. The macro defines one set of its methods for this class
    // and forwards them to the owner, which leads interface queries to the override below.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        // The extra interface is answered here and everything else goes to the base pin, so the
        // pin still connects like an ordinary one.
        if (riid == IID_IAMStreamControl)
            return GetInterface(static_cast<IAMStreamControl*>(this), ppv);
        return CTestPin::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP StartAt(const REFERENCE_TIME*, DWORD) override { return S_OK; }
    STDMETHODIMP StopAt(const REFERENCE_TIME*, BOOL, DWORD) override { return S_OK; }
    // Reports success without filling the structure, so a caller must not rely on its contents.
    STDMETHODIMP GetInfo(AM_STREAM_INFO*) override { return S_OK; }
};

// The platform's Smart Tee has no stream control here: a stand-in with its pin names.
class CSmartTeeStandIn : public CTestFilter {
public:
    explicit CSmartTeeStandIn(const std::vector<CMediaType>& types) : CTestFilter(kSmartTeeId) {
        // The order matters: the constructor addresses the outputs by position, 1 for capture and
        // 2 for preview.
        mPins.push_back(new CStreamControlPin(this, L"Input", PINDIR_INPUT));
        mPins.push_back(new CStreamControlPin(this, L"Capture", PINDIR_OUTPUT));
        mPins.push_back(new CStreamControlPin(this, L"Preview", PINDIR_OUTPUT));
        // Both outputs offer the same types, whichever one is connected to the input. The list
        // therefore has to cover what the tests send through a tee.
        for (const CMediaType& type : types) {
            mPins[1]->Offer(type);
            mPins[2]->Offer(type);
        }
    }
    // These pins are made here and not by AddPin, so this class owns and deletes them. That is
    // also why it overrides the pin count and the pin lookup.
    ~CSmartTeeStandIn() {
        for (CStreamControlPin* pin : mPins)
            delete pin;
    }
    int GetPinCount() override { return static_cast<int>(mPins.size()); }
    CBasePin* GetPin(int n) override { return n >= 0 && n < GetPinCount() ? mPins[n] : nullptr; }

private:
    std::vector<CStreamControlPin*> mPins;
};

// The DV pin of the source and the outputs of the tee use this one subtype, so that both ends of a
// DV link describe the same stream.
const GUID kMediaTypeDv = {0x76736476, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// A 3D mixer stand-in keeping what it is told.
class CMixerStandIn : public CTestFilter, public I3dMixer {
public:
    // Two inputs, one for each camera, and one output. The output type is fixed here and does not
    // depend on what is connected to the inputs.
    CMixerStandIn() : CTestFilter(CLSID_Selvane3dMixer) {
        AddPin(L"Input 1", PINDIR_INPUT);
        AddPin(L"Input 2", PINDIR_INPUT);
        AddPin(L"Output", PINDIR_OUTPUT)->Offer(TestVideoType(204, 640, 240));
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_I3dMixer)
            return GetInterface(static_cast<I3dMixer*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetMixMode(int) override { return S_OK; }
    STDMETHODIMP GetMixMode(int*) override { return S_OK; }
    // The value is only stored. Reading it back through the interface shows that a setting made on
    // the bridge has reached the filter.
    STDMETHODIMP SetGreyAnaglyph(int grey) override {
        mGrey = grey;
        return S_OK;
    }
    STDMETHODIMP GetGreyAnaglyph(int* grey) override {
        *grey = mGrey;
        return S_OK;
    }
    STDMETHODIMP SetAnaglyphFilter(int filter) override {
        mFilterKind = filter;
        return S_OK;
    }
    STDMETHODIMP GetAnaglyphFilter(int* filter) override {
        *filter = mFilterKind;
        return S_OK;
    }
    // Both start at -1, a value that stays until a setter is called, so a setting that did not
    // arrive shows up in the comparison.
    int mGrey = -1, mFilterKind = -1;
};

// A wrapper pin held on the source's pin of that name.
CFilterPin* SourcePin(CDirectShowFilter* source, const WCHAR* name) {
    // The caller owns the returned wrapper. It is returned even when no pin of that name exists,
    // and then holds a null pin.
    CFilterPin* pin = new CFilterPin(source, "", false);
    IEnumPins* pins = nullptr;
    IPin* found = nullptr;
    if (SUCCEEDED(source->GetFilter()->EnumPins(&pins))) {
        IPin* each = nullptr;
        // Testing found first matters: once a pin matches, Next is not called again, so no further
        // reference is taken that would need releasing.
        while (!found && pins->Next(1, &each, nullptr) == S_OK) {
            PIN_INFO info = {};
            each->QueryPinInfo(&info);
            // QueryPinInfo adds a reference to the filter it reports. Without this release the
            // filter would outlive its wrapper.
            if (info.pFilter)
                info.pFilter->Release();
            // Next hands over a reference with each pin. The matching pin keeps it for SetPin
            // below, and the others give theirs back at once.
            if (!lstrcmpW(info.achName, name))
                found = each;
            else
                each->Release();
        }
        pins->Release();
    }
    pin->SetPin(found);
    return pin;
}

void FreeType(AM_MEDIA_TYPE* type) {
    if (!type)
        return;
    // The format block is a separate allocation and is reached through the structure, so it has to
    // go first. Both come from the COM task allocator. A null type is accepted, and so is one
    // without a format block.
    if (type->pbFormat)
        CoTaskMemFree(type->pbFormat);
    CoTaskMemFree(type);
}

class BridgeFiltersTest : public ::testing::Test {
protected:
    // The order is COM, then the graph, then the factories, then the source. The source is created
    // by class id, so its factory must already be registered, and its pins can be looked up only
    // once the filter exists.
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_TRUE(mGraph.Create());
        // Sources: video, 44.1 kHz stereo audio offered at several rates, a DV stream.
        mSources.reset(new CTestClassRegistration(TestClassId(0x90), [] {
            CTestFilter* filter = new CTestFilter(TestClassId(0x90));
            filter->AddPin(L"Video", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
            CTestPin* audio = filter->AddPin(L"Audio", PINDIR_OUTPUT);
            // Neither type is 44100 Hz, but 88200 is twice that. A bridge set to 44100 therefore
            // has to find the multiple, and one set to 48000 finds nothing suitable.
            audio->Offer(TestAudioType(22050, 2, 16));
            audio->Offer(TestAudioType(88200, 2, 16));
            CTestPin* dv = filter->AddPin(L"DV", PINDIR_OUTPUT);
            CMediaType type;
            type.majortype = MEDIATYPE_Interleaved;
            type.subtype = kMediaTypeDv;
            dv->Offer(type);
            return filter;
        }));
        // Stand-ins for the DV splitter and the level indicator, which the platform here lacks.
        mDvSplitter.reset(new CTestClassRegistration(kDvSplitterId, [] {
            CTestFilter* filter = new CTestFilter(kDvSplitterId);
            filter->AddPin(L"Input", PINDIR_INPUT);
            filter->AddPin(L"DVVidOut0", PINDIR_OUTPUT)->Offer(TestVideoType(204, 720, 576));
            filter->AddPin(L"AudOut00", PINDIR_OUTPUT)->Offer(TestAudioType(48000, 2, 16));
            // With a second audio pin the tests can tell the two apart: the 3D DV bridge offers
            // the first for processing and the second as nil.
            filter->AddPin(L"AudOut01", PINDIR_OUTPUT)->Offer(TestAudioType(48000, 2, 16));
            return filter;
        }));
        mTee.reset(new CTestClassRegistration(kSmartTeeId, [] {
            CMediaType dv;
            dv.majortype = MEDIATYPE_Interleaved;
            dv.subtype = kMediaTypeDv;
            // One tee serves bridges that split video, audio or a DV stream, so it offers a type
            // for each of the three.
            return new CSmartTeeStandIn({TestVideoType(204, 320, 240), TestAudioType(88200, 2, 16), dv});
        }));
        mIndicator.reset(new CTestClassRegistration(kAudioIndicatorId, [] {
            CTestFilter* filter = new CTestFilter(kAudioIndicatorId);
            filter->AddPin(L"Audio In", PINDIR_INPUT);
            filter->AddPin(L"Video Out", PINDIR_OUTPUT)->Offer(TestVideoType(204, 160, 120));
            return filter;
        }));
        mMixer.reset(new CTestClassRegistration(CLSID_Selvane3dMixer, [] { return new CMixerStandIn(); }));
        mDvDecoder.reset(new CTestClassRegistration(kDvVideoDecoderId, [] {
            CTestFilter* filter = new CTestFilter(kDvVideoDecoderId);
            filter->AddPin(L"In", PINDIR_INPUT);
            filter->AddPin(L"Out", PINDIR_OUTPUT)->Offer(TestVideoType(204, 720, 576));
            return filter;
        }));
        mSource.reset(new CTestWrapper(&mGraph, "Source", TestClassId(0x90)));
        ASSERT_TRUE(mSource->Create());
        mVideoOut.reset(SourcePin(mSource.get(), L"Video"));
        mAudioOut.reset(SourcePin(mSource.get(), L"Audio"));
        mDvOut.reset(SourcePin(mSource.get(), L"DV"));
    }
    void TearDown() override {
        // Wrappers go before the objects they refer to: pins before the source, the source before
        // the graph. The factories follow once the graph is released, and COM closes last, because
        // the steps before it still release COM objects.
        mVideoOut.reset();
        mAudioOut.reset();
        mDvOut.reset();
        mSource.reset();
        mGraph.Release();
        mIndicator.reset();
        mMixer.reset();
        mDvDecoder.reset();
        mTee.reset();
        mDvSplitter.reset();
        mSources.reset();
        CoUninitialize();
    }
    // Counts the filters by enumeration and releases each one as it goes, so the count itself
    // keeps nothing alive. Tests compare the number before and after a bridge's work. A failed
    // enumeration counts as 0.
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
    // Asks the input for its real peer, so the link is checked in the graph and not from what a
    // bridge believes. ConnectedTo fails on an unconnected pin, which gives false, as does a
    // missing wrapper or a wrapper without a pin.
    static bool Joined(CFilterPin* input, CFilterPin* output) {
        IPin* peer = nullptr;
        if (!input || !output || !input->GetPin() || FAILED(input->GetPin()->ConnectedTo(&peer)))
            return false;
        bool same = peer == output->GetPin();
        // ConnectedTo returned a reference. The pointers have been compared by now, so it can be
        // given back.
        peer->Release();
        return same;
    }

    CDirectShowGraph mGraph;
    std::unique_ptr<CTestClassRegistration> mSources, mDvSplitter, mIndicator, mTee, mMixer, mDvDecoder;
    std::unique_ptr<CTestWrapper> mSource;
    std::unique_ptr<CFilterPin> mVideoOut, mAudioOut, mDvOut;
};

TEST_F(BridgeFiltersTest, PreviewBridgeOffersProcessingPinsToTheRenderStage) {
    // These wrappers belong to no filter and hold no real pin. Only their addresses are compared,
    // which is enough because this bridge passes pins on without linking anything.
    CFilterPin nil(nullptr, "n", false), render(nullptr, "r", false), first(nullptr, "p0", false),
        second(nullptr, "p1", false), audio(nullptr, "a", false), subtitle(nullptr, "s", false);
    CFakeInput upstream(&mGraph);
    upstream.mVideo[kOutputNil] = {&nil};
    upstream.mVideo[kOutputRender] = {&render};
    upstream.mVideo[kOutputProcessing] = {&first, &second};
    upstream.mAudio[kOutputProcessing] = {&audio};
    upstream.mSubtitles = {&subtitle};
    int before = FiltersInGraph();

    CPreviewBridge bridge(&mGraph);
    ASSERT_TRUE(bridge.Connect(&upstream));
    // Connecting adds no filter to the graph.
    EXPECT_EQ(before, FiltersInGraph());
    // The render list is the upstream render pins followed by the processing pins: 1 + 2 = 3.
    // Index 0 is the render pin, and indexes 1 and 2 map to processing pins 0 and 1. Index 3 is
    // past the end and gives null.
    ASSERT_EQ(3, bridge.GetVideoPinCount(kOutputRender));
    EXPECT_EQ(&render, bridge.GetVideoPin(kOutputRender, 0));
    EXPECT_EQ(&first, bridge.GetVideoPin(kOutputRender, 1));
    EXPECT_EQ(&second, bridge.GetVideoPin(kOutputRender, 2));
    EXPECT_EQ(nullptr, bridge.GetVideoPin(kOutputRender, 3));
    EXPECT_EQ(nullptr, bridge.GetVideoPin(kOutputRender, -1));
    // Nil pins keep their stage. This one and the three render pins make up the video total of 4
    // checked below.
    EXPECT_EQ(1, bridge.GetVideoPinCount(kOutputNil));
    EXPECT_EQ(&nil, bridge.GetVideoPin(kOutputNil, 0));
    ASSERT_EQ(1, bridge.GetAudioPinCount(kOutputRender));
    EXPECT_EQ(&audio, bridge.GetAudioPin(kOutputRender, 0));
    // The processing pins have moved to the render stage, so they are no longer offered for
    // processing. Otherwise a later stage could try to connect the same output twice.
    for (EOutputType kind : {kOutputProcessing, kOutputStreaming}) {
        EXPECT_EQ(0, bridge.GetVideoPinCount(kind));
        EXPECT_EQ(nullptr, bridge.GetVideoPin(kind, 0));
        EXPECT_EQ(0, bridge.GetAudioPinCount(kind));
        EXPECT_EQ(nullptr, bridge.GetAudioPin(kind, 0));
    }
    // Sums over the bridge's own stages; subtitles come from upstream.
    EXPECT_EQ(4, bridge.GetTotalVideoPinCount());
    EXPECT_EQ(1, bridge.GetTotalAudioPinCount());
    EXPECT_EQ(1, bridge.GetTotalSubtitlePinCount());
    EXPECT_EQ(&subtitle, bridge.GetSubtitlePin(0));
}

// Each bridge against upstream shapes: a refused shape leaves the graph as it was.
TEST_F(BridgeFiltersTest, BridgesRefuseUpstreamChainsOfTheWrongShape) {
    CFilterPin a(nullptr, "a", false), b(nullptr, "b", false), c(nullptr, "c", false);
    typedef std::function<CBridgeFilters*()> TMaker;
    // Each maker returns a new bridge that the caller owns, so a case starts without state from
    // the one before.
    TMaker preview = [this] { return new CPreviewBridge(&mGraph); };
    TMaker indicator = [this] { return new CAudioIndicatorBridge(&mGraph); };
    TMaker capture = [this] { return new CVideoCaptureBridge(&mGraph); };
    TMaker dv = [this] { return new CDvBridge(&mGraph); };
    TMaker dvCapture = [this] { return new CDvCaptureBridge(&mGraph); };
    TMaker dvAvi = [this] { return new CDvAviBridge(&mGraph); };
    TMaker mix3d = [this] { return new C3dMixBridge(&mGraph); };
    TMaker preview3d = [this] { return new C3dPreviewBridge(&mGraph); };
    TMaker dv3d = [this] { return new CDv3dPreviewBridge(&mGraph); };
    struct SCase {
        const char* what;
        TMaker make;
        std::function<void(CFakeInput&)> shape;
        // The expected result of both Connect and VerifyInput for this shape.
        bool accepted;
    } cases[] = {
        {"preview, stream pin", preview, [&](CFakeInput& in) { in.mStreams = {&a}; }, false},
        {"preview, no pin", preview, [&](CFakeInput&) {}, true},
        {"indicator, no audio", indicator, [&](CFakeInput&) {}, false},
        {"indicator, two audio", indicator,
         [&](CFakeInput& in) {
             // The indicator takes exactly one processing audio pin: none and two are both
             // refused. The next cases show that a video or stream pin beside it is refused too,
             // and that a render audio pin does not count as the processing one.
             in.mAudio[kOutputProcessing] = {&a, &b};
         },
         false},
        {"indicator, audio and video", indicator,
         [&](CFakeInput& in) {
             in.mAudio[kOutputProcessing] = {&a};
             in.mVideo[kOutputRender] = {&b};
         },
         false},
        {"indicator, audio and stream", indicator,
         [&](CFakeInput& in) {
             in.mAudio[kOutputProcessing] = {&a};
             in.mStreams = {&b};
         },
         false},
        {"indicator, render audio only", indicator, [&](CFakeInput& in) { in.mAudio[kOutputRender] = {&a}; },
         false},
        {"capture, render video", capture,
         [&](CFakeInput& in) {
             // The processing pin alone would fit, as a later test shows. What makes the chain
             // unsuitable here is the extra pin in the render stage, and in the next case the one
             // in the nil stage.
             in.mVideo[kOutputProcessing] = {&a};
             in.mVideo[kOutputRender] = {&b};
         },
         false},
        {"capture, nil video", capture,
         [&](CFakeInput& in) {
             in.mVideo[kOutputProcessing] = {&a};
             in.mVideo[kOutputNil] = {&b};
         },
         false},
        {"capture, two video", capture,
         [&](CFakeInput& in) {
             in.mVideo[kOutputProcessing] = {&a, &b};
         },
         false},
        {"capture, stream", capture,
         [&](CFakeInput& in) {
             in.mVideo[kOutputProcessing] = {&a};
             in.mStreams = {&b};
         },
         false},
        {"dv, no stream", dv, [&](CFakeInput& in) { in.mVideo[kOutputProcessing] = {&a}; }, false},
        {"dv, two streams", dv,
         [&](CFakeInput& in) {
             in.mStreams = {&a, &b};
         },
         false},
        {"dv capture, three streams", dvCapture,
         [&](CFakeInput& in) {
             in.mStreams = {&a, &b, &c};
         },
         false},
        {"dv avi, no stream", dvAvi, [&](CFakeInput&) {}, false},
        {"3d mix, one video", mix3d, [&](CFakeInput& in) { in.mVideo[kOutputProcessing] = {&a}; }, false},
        {"3d mix, three video", mix3d,
         [&](CFakeInput& in) {
             in.mVideo[kOutputProcessing] = {&a, &b, &c};
         },
         false},
        {"3d mix, render video", mix3d,
         [&](CFakeInput& in) {
             // Two pins are the right number but in the wrong stage: the mixer's inputs are taken
             // from the processing pins.
             in.mVideo[kOutputRender] = {&a, &b};
         },
         false},
        {"3d preview, two video and a stream", preview3d,
         [&](CFakeInput& in) {
             in.mVideo[kOutputProcessing] = {&a, &b};
             in.mStreams = {&c};
         },
         false},
        {"dv 3d, one stream", dv3d, [&](CFakeInput& in) { in.mStreams = {&a}; }, false},
        {"dv 3d, two video", dv3d,
         [&](CFakeInput& in) {
             // Two processing video pins suit the other two 3D bridges, but this one wants two raw
             // streams instead.
             in.mVideo[kOutputProcessing] = {&a, &b};
         },
         false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The chain is declared before the bridge, so the bridge is destroyed first and its
        // upstream pointer stays valid throughout its life.
        CFakeInput upstream(&mGraph);
        test.shape(upstream);
        std::unique_ptr<CBridgeFilters> bridge(test.make());
        int before = FiltersInGraph();
        EXPECT_EQ(test.accepted, bridge->Connect(&upstream));
        EXPECT_EQ(test.accepted, bridge->VerifyInput());
        // The upstream chain is remembered even when it is refused. That is why VerifyInput,
        // called on its own above, can repeat the answer.
        EXPECT_EQ(&upstream, bridge->GetUpstream());
        // A refusal comes before any filter is made. The one accepted shape belongs to the preview
        // bridge, which adds none, so the count holds for it too.
        EXPECT_EQ(before, FiltersInGraph());
    }
    CPreviewBridge alone(&mGraph);
    // Without an upstream chain Connect fails, and the pin queries still answer with 0 and null.
    EXPECT_FALSE(alone.Connect(nullptr));
    EXPECT_EQ(0, alone.GetVideoPinCount(kOutputRender));
    EXPECT_EQ(nullptr, alone.GetStreamPin(0));
}

// Which offered type the indicator's tee is connected with, by the settings.
TEST_F(BridgeFiltersTest, IndicatorPicksTheFirstTypeAtTheRateOrAMultiple) {
    CTestFilter* holder = new CTestFilter();
    // A new filter has no references yet. Holding one here keeps a passing AddRef and Release
    // during the type search from deleting it. The Release at the end of the test destroys it
    // together with its pin.
    holder->AddRef();
    CTestPin* pin = holder->AddPin(L"Audio", PINDIR_OUTPUT);
    // The rate matches the first case, but this type is mono. A stereo request must pass over it,
    // although it comes first.
    pin->Offer(TestAudioType(44100, 1, 16));
    pin->Offer(TestAudioType(176400, 2, 16)); // four times 44100: never tried
    pin->Offer(TestAudioType(132300, 2, 16)); // three times
    pin->Offer(TestAudioType(48000, 2, 24));
    pin->Offer(TestAudioType(96000, 2, 8));
    // A type that is not audio sits in the list as well, so the search has to cope with a format
    // block that is not a wave format.
    CMediaType video = TestVideoType(204, 320, 240);
    pin->Offer(video);
    // For 44100 Hz stereo with 16 bits, the mono type fails on channels and 88200 is not offered,
    // so 132300, three times the rate, is chosen. A request for 32 bits accepts the 24 bit type:
    // 24000 doubled is 48000. A request for 16 bits at 48000 accepts neither the 24 bit type nor
    // the 8 bit one at 96000, and gets null.
    struct SCase {
        DWORD rate;
        WORD channels, bits;
        DWORD expectedRate; // 0: none
        WORD expectedBits;
    } cases[] = {
        {44100, 2, 16, 132300, 16},
        {44100, 1, 16, 44100, 16},
        {48000, 2, 16, 0, 0},
        {48000, 2, 24, 48000, 24},
        {48000, 2, 8, 96000, 8},
        {24000, 2, 32, 48000, 24},
        {88200, 2, 16, 176400, 16},
        {96000, 2, 16, 0, 0},
        // Six and four times are past the limit: five times 22050 and three times 33075 exceed 96000.
        {22050, 2, 16, 0, 0},
        {33075, 2, 16, 0, 0},
        {66150, 2, 16, 132300, 16},
        {11025, 6, 16, 0, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.rate << " Hz " << test.channels << "x" << test.bits);
        CAudioIndicatorBridge bridge(&mGraph);
        bridge.SetSampleRate(test.rate);
        bridge.SetChannelCount(test.channels);
        bridge.SetBitsPerSample(test.bits);
        // The caller owns the returned type and frees it with FreeType, format block included.
        // Null means that no offered type fits.
        AM_MEDIA_TYPE* type = bridge.GetProperMediaType(pin);
        if (!test.expectedRate) {
            EXPECT_EQ(nullptr, type);
            continue;
        }
        ASSERT_NE(nullptr, type);
        // The format block may be read as a wave format only after this check, so it is an ASSERT
        // that stops the test.
        ASSERT_EQ(FORMAT_WaveFormatEx, type->formattype);
        const WAVEFORMATEX* wave = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
        EXPECT_EQ(test.expectedRate, wave->nSamplesPerSec);
        EXPECT_EQ(test.expectedBits, wave->wBitsPerSample);
        FreeType(type);
    }
    CAudioIndicatorBridge bridge(&mGraph);
    EXPECT_EQ(nullptr, bridge.GetProperMediaType(nullptr));
    EXPECT_EQ(nullptr, bridge.GetParticularMediaType(pin, 44100)); // channels 2 by default
    holder->Release();
}

TEST_F(BridgeFiltersTest, VideoCaptureBridgeSplitsTheProcessingPinThroughASmartTee) {
    CFakeInput upstream(&mGraph);
    upstream.mVideo[kOutputProcessing] = {mVideoOut.get()};
    upstream.mAudio[kOutputProcessing] = {mAudioOut.get()};
    CVideoCaptureBridge bridge(&mGraph);
    ASSERT_TRUE(bridge.Connect(&upstream));
    EXPECT_TRUE(Joined(bridge.GetTee()->GetInputPin(), mVideoOut.get()));
    // The preview side goes to the render stage and the capture side to processing, so one
    // upstream pin now feeds both.
    EXPECT_EQ(bridge.GetTee()->GetPreviewPin(), bridge.GetVideoPin(kOutputRender, 0));
    EXPECT_EQ(bridge.GetTee()->GetCapturePin(), bridge.GetVideoPin(kOutputProcessing, 0));
    // The offered wrapper holds a real pin, so a later stage can connect to it.
    EXPECT_NE(nullptr, bridge.GetVideoPin(kOutputRender, 0)->GetPin());
    EXPECT_EQ(nullptr, bridge.GetVideoPin(kOutputProcessing, 1));
    EXPECT_EQ(0, bridge.GetVideoPinCount(kOutputNil));
    // Audio passes by untouched.
    EXPECT_EQ(mAudioOut.get(), bridge.GetAudioPin(kOutputProcessing, 0));
    // Disconnect breaks the link but leaves the tee wrapper in place, which is why it can still be
    // queried on the next line.
    bridge.Disconnect();
    EXPECT_FALSE(Joined(bridge.GetTee()->GetInputPin(), mVideoOut.get()));
}

TEST_F(BridgeFiltersTest, IndicatorBridgeConnectsTheTeeWithTheChosenTypeAndFeedsTheIndicator) {
    CFakeInput upstream(&mGraph);
    upstream.mAudio[kOutputProcessing] = {mAudioOut.get()};
    CAudioIndicatorBridge bridge(&mGraph);
    // The source offers 22050 and 88200. At 44100 the bridge has to settle on 88200, the doubled
    // rate. The lower rate comes first in the list, so a plain connection could end up with it.
    bridge.SetSampleRate(44100);
    ASSERT_TRUE(bridge.Connect(&upstream));
    ASSERT_TRUE(Joined(bridge.GetTee()->GetInputPin(), mAudioOut.get()));
    AM_MEDIA_TYPE connected = {};
    ASSERT_EQ(S_OK, mAudioOut->GetPin()->ConnectionMediaType(&connected));
    ASSERT_EQ(FORMAT_WaveFormatEx, connected.formattype) << connected.cbFormat;
    EXPECT_EQ(88200u, reinterpret_cast<WAVEFORMATEX*>(connected.pbFormat)->nSamplesPerSec);
    // ConnectionMediaType fills a structure on the stack, so only its format block is freed.
    // FreeType would also try to free the structure itself.
    CoTaskMemFree(connected.pbFormat);
    EXPECT_TRUE(Joined(bridge.GetIndicator()->GetInPin(), bridge.GetTee()->GetPreviewPin()));
    EXPECT_EQ(1, bridge.GetVideoPinCount(kOutputRender));
    // The indicator turns audio into a picture, so an upstream chain with audio alone gains a
    // render video pin here.
    EXPECT_EQ(bridge.GetIndicator()->GetOutPin(), bridge.GetVideoPin(kOutputRender, 0));
    EXPECT_EQ(0, bridge.GetVideoPinCount(kOutputProcessing));
    // The sound itself continues from the tee's capture side and stays available for processing.
    EXPECT_EQ(bridge.GetTee()->GetCapturePin(), bridge.GetAudioPin(kOutputProcessing, 0));
    EXPECT_EQ(1, bridge.GetAudioPinCount(kOutputProcessing));
}

TEST_F(BridgeFiltersTest, IndicatorBridgeWithoutAMatchingTypeStillConnects) {
    CFakeInput upstream(&mGraph);
    upstream.mAudio[kOutputProcessing] = {mAudioOut.get()};
    CAudioIndicatorBridge bridge(&mGraph); // 48 kHz: none offered
    // Neither 22050 nor 88200 is 48000 or a multiple of it, so there is no type to ask for. The
    // bridge then connects without a chosen type instead of failing.
    ASSERT_TRUE(bridge.Connect(&upstream));
    EXPECT_TRUE(Joined(bridge.GetTee()->GetInputPin(), mAudioOut.get()));
}

TEST_F(BridgeFiltersTest, DvBridgesSplitTheStreamForPreviewAndCapture) {
    {
        // Each block has a chain and a bridge of its own. An output pin takes one connection at a
        // time, so the first two blocks disconnect to free the DV pin for the next.
        CFakeInput upstream(&mGraph);
        upstream.mStreams = {mDvOut.get()};
        CDvBridge bridge(&mGraph);
        ASSERT_TRUE(bridge.Connect(&upstream));
        EXPECT_TRUE(Joined(bridge.GetSplitter()->GetInputPin(), mDvOut.get()));
        EXPECT_EQ(bridge.GetSplitter()->GetVideoPin(0), bridge.GetVideoPin(kOutputRender, 0));
        EXPECT_EQ(bridge.GetSplitter()->GetAudioPin(0), bridge.GetAudioPin(kOutputRender, 0));
        EXPECT_NE(nullptr, bridge.GetVideoPin(kOutputRender, 0));
        EXPECT_EQ(0, bridge.GetVideoPinCount(kOutputProcessing));
        // The plain bridge has no tee, so the stream pin it reports is still the upstream one,
        // which its splitter already occupies.
        EXPECT_EQ(mDvOut.get(), bridge.GetStreamPin(0));
        bridge.Disconnect();
        bridge.Release();
    }
    {
        CFakeInput upstream(&mGraph);
        upstream.mStreams = {mDvOut.get()};
        CDvCaptureBridge bridge(&mGraph);
        ASSERT_TRUE(bridge.Connect(&upstream));
        EXPECT_TRUE(Joined(bridge.GetTee()->GetInputPin(), mDvOut.get()));
        // The stream runs from the source into the tee, and from its preview pin into the
        // splitter. That leaves the capture pin free, and the bridge offers it as its stream pin.
        EXPECT_TRUE(Joined(bridge.GetSplitter()->GetInputPin(), bridge.GetTee()->GetPreviewPin()));
        EXPECT_EQ(1, bridge.GetStreamPinCount());
        EXPECT_EQ(bridge.GetTee()->GetCapturePin(), bridge.GetStreamPin(0));
        EXPECT_NE(nullptr, bridge.GetAudioPin(kOutputRender, 0));
        bridge.Disconnect();
        bridge.Release();
    }
    {
        CFakeInput upstream(&mGraph);
        upstream.mStreams = {mDvOut.get()};
        CDvAviBridge bridge(&mGraph);
        ASSERT_TRUE(bridge.Connect(&upstream));
        EXPECT_TRUE(Joined(bridge.GetSplitter()->GetInputPin(), bridge.GetTee()->GetPreviewPin()));
        // The capture side gets a splitter too. Render pins come from the first splitter and
        // processing pins from the second, so the two stages do not compete for an output.
        EXPECT_TRUE(Joined(bridge.GetSplitter2()->GetInputPin(), bridge.GetTee()->GetCapturePin()));
        EXPECT_EQ(bridge.GetSplitter()->GetVideoPin(0), bridge.GetVideoPin(kOutputRender, 0));
        EXPECT_EQ(bridge.GetSplitter2()->GetVideoPin(0), bridge.GetVideoPin(kOutputProcessing, 0));
        EXPECT_EQ(bridge.GetSplitter2()->GetAudioPin(0), bridge.GetAudioPin(kOutputProcessing, 0));
        EXPECT_NE(bridge.GetVideoPin(kOutputRender, 0), bridge.GetVideoPin(kOutputProcessing, 0));
        // The second splitter occupies the capture pin, so no raw stream is left to offer.
        EXPECT_EQ(0, bridge.GetStreamPinCount());
    }
}

// Copies keep the upstream chain and the settings but own wrappers of their own,
// so the original and each copy delete only what is theirs.
TEST_F(BridgeFiltersTest, CopiesOwnTheirWrappers) {
    CFakeInput upstream(&mGraph);
    upstream.mAudio[kOutputProcessing] = {mAudioOut.get()};
    // Held by pointer so that the original can be destroyed inside the test, after the copy is
    // gone and before the graph is counted.
    std::unique_ptr<CAudioIndicatorBridge> bridge(new CAudioIndicatorBridge(&mGraph));
    bridge->SetSampleRate(44100);
    ASSERT_TRUE(bridge->Connect(&upstream));
    bridge->SetErrorText("kept");
    {
        CAudioIndicatorBridge copy(*bridge);
        EXPECT_EQ(&upstream, copy.GetUpstream());
        EXPECT_STREQ("kept", (const char*)copy.GetErrorText());
        EXPECT_NE(bridge->GetTee(), copy.GetTee());
        // The copy has a tee wrapper of its own, but no filter has been created for it. The
        // connected filter stays with the original.
        EXPECT_EQ(nullptr, copy.GetTee()->GetFilter());
        CDvAviBridge dv(&mGraph), other(&mGraph);
        // Assignment follows the same rule as copying: the target ends up with its own splitter
        // wrapper and not the source's pointer.
        other = dv;
        EXPECT_NE(dv.GetSplitter2(), other.GetSplitter2());
    }
    // The copy has been destroyed by now. If it had shared the tee, the original's link would be
    // gone or its pointer dangling.
    EXPECT_TRUE(Joined(bridge->GetTee()->GetInputPin(), mAudioOut.get()));
    bridge->Disconnect();
    bridge.reset();
    EXPECT_EQ(1, FiltersInGraph()); // the source alone
}

// A bridge filter that cannot be made fails the connection; teardown takes away what was made.
TEST_F(BridgeFiltersTest, MissingBridgeFilterFailsTheConnection) {
    // Without its factory the indicator cannot be created, so Connect fails although the upstream
    // shape is accepted.
    mIndicator.reset();
    CFakeInput upstream(&mGraph);
    upstream.mAudio[kOutputProcessing] = {mAudioOut.get()};
    int before = FiltersInGraph();
    CAudioIndicatorBridge bridge(&mGraph);
    bool previous = CDirectShowFilter::sPromptError;
    // This flag is static and shared by the wrappers, so the earlier value is saved and put back
    // right after the call. Otherwise the change would carry over into later tests.
    CDirectShowFilter::sPromptError = false;
    EXPECT_FALSE(bridge.Connect(&upstream));
    CDirectShowFilter::sPromptError = previous;
    EXPECT_FALSE(bridge.GetErrorText().IsEmpty());
    // The failed Connect may leave filters that were made before the missing one. Release removes
    // them, and the count then matches the one taken before.
    bridge.Release();
    EXPECT_EQ(before, FiltersInGraph());
}

} // namespace

namespace {

// Two cameras through the mixer, and the three 3D bridges' links and pins.
TEST_F(BridgeFiltersTest, ThreeDBridgesMixTwoCameras) {
    // A second source is needed because an output pin can feed only one input. The locals are
    // destroyed in reverse order, pins before their filter, and before TearDown releases the
    // graph.
    std::unique_ptr<CTestWrapper> source2(new CTestWrapper(&mGraph, "Source 2", TestClassId(0x90)));
    ASSERT_TRUE(source2->Create());
    std::unique_ptr<CFilterPin> video2(SourcePin(source2.get(), L"Video"));
    std::unique_ptr<CFilterPin> dv2(SourcePin(source2.get(), L"DV"));
    CFilterPin nil(nullptr, "n", false);
    {
        CFakeInput upstream(&mGraph);
        // The order of the pins decides the mixer inputs: the first goes to input 1 and the second
        // to input 2.
        upstream.mVideo[kOutputProcessing] = {mVideoOut.get(), video2.get()};
        upstream.mVideo[kOutputRender] = {&nil};
        C3dMixBridge bridge(&mGraph);
        // Set before the mixer filter exists. The bridge keeps the value and passes it on while
        // connecting, which the read-back below confirms.
        bridge.SetAnaglyphColor(kAnaglyphGreyScale);
        ASSERT_TRUE(bridge.Connect(&upstream));
        C3dMixerFilter* mixer = bridge.GetMixer();
        EXPECT_TRUE(Joined(mixer->GetInputPin1(), mVideoOut.get()));
        EXPECT_TRUE(Joined(mixer->GetInputPin2(), video2.get()));
        EXPECT_TRUE(Joined(bridge.GetTee()->GetInputPin(), mixer->GetOutputPin()));
        // The upstream render pin comes out as a nil pin, because the bridge's own render pin is
        // now the preview side of the mixed picture.
        EXPECT_EQ(&nil, bridge.GetVideoPin(kOutputNil, 0));
        EXPECT_EQ(bridge.GetTee()->GetPreviewPin(), bridge.GetVideoPin(kOutputRender, 0));
        EXPECT_EQ(bridge.GetTee()->GetCapturePin(), bridge.GetVideoPin(kOutputProcessing, 0));
        EXPECT_EQ(nullptr, bridge.GetVideoPin(kOutputProcessing, 1));
        EXPECT_EQ(0, bridge.GetVideoPinCount(kOutputStreaming));
        int grey = -1, filter = -1;
        mixer->GetMixer()->GetGreyAnaglyph(&grey);
        EXPECT_EQ(kAnaglyphGreyScale, grey);
        // A running mixer takes a new setting at once.
        bridge.SetAnaglyphFilter(kAnaglyphBlue);
        mixer->GetMixer()->GetAnaglyphFilter(&filter);
        EXPECT_EQ(kAnaglyphBlue, filter);
        bridge.Disconnect();
        // Both camera links have to be broken, since the next block connects the same two source
        // pins again.
        EXPECT_FALSE(Joined(mixer->GetInputPin1(), mVideoOut.get()));
        EXPECT_FALSE(Joined(mixer->GetInputPin2(), video2.get()));
        bridge.Release();
    }
    {
        CFakeInput upstream(&mGraph);
        upstream.mVideo[kOutputProcessing] = {mVideoOut.get(), video2.get()};
        C3dPreviewBridge bridge(&mGraph);
        ASSERT_TRUE(bridge.Connect(&upstream));
        C3dMixerFilter* mixer = bridge.GetMixer();
        // Here the tees sit in front of the mixer, not behind it. Each camera is split first and
        // only the preview sides are mixed.
        EXPECT_TRUE(Joined(bridge.GetTee()->GetInputPin(), mVideoOut.get()));
        EXPECT_TRUE(Joined(bridge.GetTee2()->GetInputPin(), video2.get()));
        EXPECT_TRUE(Joined(mixer->GetInputPin1(), bridge.GetTee()->GetPreviewPin()));
        EXPECT_TRUE(Joined(mixer->GetInputPin2(), bridge.GetTee2()->GetPreviewPin()));
        EXPECT_EQ(mixer->GetOutputPin(), bridge.GetVideoPin(kOutputRender, 0));
        // The cameras stay separate for processing, one capture pin each, while the render stage
        // gets the single mixed picture.
        ASSERT_EQ(2, bridge.GetVideoPinCount(kOutputProcessing));
        EXPECT_EQ(bridge.GetTee()->GetCapturePin(), bridge.GetVideoPin(kOutputProcessing, 0));
        EXPECT_EQ(bridge.GetTee2()->GetCapturePin(), bridge.GetVideoPin(kOutputProcessing, 1));
        bridge.Disconnect();
        bridge.Release();
    }
    {
        // Two DV camcorders: the raw streams are what the bridge verifies and links.
        CFakeInput upstream(&mGraph);
        upstream.mStreams = {mDvOut.get(), dv2.get()};
        int before = FiltersInGraph();
        CDv3dPreviewBridge bridge(&mGraph);
        ASSERT_TRUE(bridge.Connect(&upstream));
        // Two splitters, two tees, two decoders and one mixer make the 7 added filters.
        EXPECT_EQ(before + 7, FiltersInGraph());
        C3dMixerFilter* mixer = bridge.GetMixer();
        EXPECT_TRUE(Joined(bridge.GetSplitter()->GetInputPin(), mDvOut.get()));
        EXPECT_TRUE(Joined(bridge.GetSplitter2()->GetInputPin(), dv2.get()));
        EXPECT_TRUE(Joined(bridge.GetTee()->GetInputPin(), bridge.GetSplitter()->GetVideoPin(0)));
        EXPECT_TRUE(Joined(bridge.GetTee2()->GetInputPin(), bridge.GetSplitter2()->GetVideoPin(0)));
        // A decoder stands between each tee and the mixer, so only the preview branch is decoded.
        // The capture pins lie before the decoders and carry the video as the splitter delivers
        // it.
        EXPECT_TRUE(Joined(bridge.GetDecoder()->GetInPin(), bridge.GetTee()->GetPreviewPin()));
        EXPECT_TRUE(Joined(bridge.GetDecoder2()->GetInPin(), bridge.GetTee2()->GetPreviewPin()));
        EXPECT_TRUE(Joined(mixer->GetInputPin1(), bridge.GetDecoder()->GetOutPin()));
        EXPECT_TRUE(Joined(mixer->GetInputPin2(), bridge.GetDecoder2()->GetOutPin()));
        EXPECT_EQ(mixer->GetOutputPin(), bridge.GetVideoPin(kOutputRender, 0));
        // The capture pins are offered as the two stream pins checked below and not as processing
        // video.
        EXPECT_EQ(0, bridge.GetVideoPinCount(kOutputProcessing));
        // Audio comes from the first camera's splitter: pin 0 goes to processing and pin 1 is
        // offered as nil.
        EXPECT_EQ(bridge.GetSplitter()->GetAudioPin(0), bridge.GetAudioPin(kOutputProcessing, 0));
        EXPECT_EQ(bridge.GetSplitter()->GetAudioPin(1), bridge.GetAudioPin(kOutputNil, 0));
        EXPECT_NE(nullptr, bridge.GetAudioPin(kOutputNil, 0));
        EXPECT_NE(bridge.GetAudioPin(kOutputNil, 0), bridge.GetAudioPin(kOutputProcessing, 0));
        ASSERT_EQ(2, bridge.GetStreamPinCount());
        EXPECT_EQ(bridge.GetTee()->GetCapturePin(), bridge.GetStreamPin(0));
        EXPECT_EQ(bridge.GetTee2()->GetCapturePin(), bridge.GetStreamPin(1));
        bridge.Disconnect();
        bridge.Release();
        // Release takes away the 7 filters again, so the graph is back at the count from before.
        EXPECT_EQ(before, FiltersInGraph());
    }
    // Without the mixer the bridge fails; teardown leaves the graph as it was.
    mMixer.reset();
    CFakeInput upstream(&mGraph);
    // The blocks above have disconnected these pins, so the missing mixer factory is what makes
    // this Connect fail.
    upstream.mVideo[kOutputProcessing] = {mVideoOut.get(), video2.get()};
    int before = FiltersInGraph();
    C3dMixBridge bridge(&mGraph);
    bool previous = CDirectShowFilter::sPromptError;
    CDirectShowFilter::sPromptError = false;
    EXPECT_FALSE(bridge.Connect(&upstream));
    CDirectShowFilter::sPromptError = previous;
    bridge.Release();
    EXPECT_EQ(before, FiltersInGraph());
}

} // namespace
