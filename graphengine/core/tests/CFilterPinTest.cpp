/*
 * Tests how a pin wrapper finds its COM pin on a filter, by tag, index or media type, and how it
 * connects and disconnects. The fixture creates a source and a sink wrapper, whose class factories
 * build the test filters and their pins. A test puts search criteria on a wrapper, and GetPin or
 * Connect then works from them. A connection is recorded twice, as peer pointers in the wrappers
 * and in the COM pins themselves, so the tests check both.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"

#include <uuids.h>

#include <memory>
#include <string>

namespace {

// Gives "(none)" for a null pin or a failed query, so the case tables can expect a missing pin
// like any other name.
std::string NameOf(IPin* pin) {
    PIN_INFO info;
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return "(none)";
    // QueryPinInfo hands out a reference to the filter, and keeping it would leave the filter
    // alive after the test.
    if (info.pFilter)
        info.pFilter->Release();
    // A pin name holds at most 128 wide characters, so 256 bytes suffice at two bytes for each.
    char name[256];
    WideCharToMultiByte(CP_ACP, 0, info.achName, -1, name, sizeof name, nullptr, nullptr);
    return name;
}

// Asks COM itself and ignores what the wrappers recorded. ConnectedTo fails on an unconnected pin;
// on success it returns a reference that has to be released.
bool ComConnected(IPin* pin) {
    IPin* peer = nullptr;
    if (!pin || FAILED(pin->ConnectedTo(&peer)))
        return false;
    peer->Release();
    return true;
}

// A source with a video, an audio and a control pin, and a sink with two
// inputs and an output, both served by class id into one graph.
class CFilterPinTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        mSourceRegistration.reset(new CTestClassRegistration(TestClassId(0x200), [this] {
            mSourceFilter = new CTestFilter(TestClassId(0x200));
            CTestPin* video = mSourceFilter->AddPin(L"Video Out", PINDIR_OUTPUT, L"vid~1");
            // The first offer is YUY2 with a FORMAT_VideoInfo block, the second RGB24 with
            // FORMAT_VideoInfo2. Later tests tell the connected type from the merely offered one
            // by these differences.
            video->Offer(TestVideoType(204, 320, 240));
            video->Offer(TestVideoType(103, 320, 240, true));
            // The identifier "Out2" is what lets a search for the tag "Out" succeed even when an
            // input is wanted.
            mSourceFilter->AddPin(L"Audio Out", PINDIR_OUTPUT, L"Out2")->Offer(TestAudioType(44100, 2, 16));
            mSourceFilter->AddPin(L"Control In", PINDIR_INPUT, L"ctl");
            return mSourceFilter;
        }));
        mSinkRegistration.reset(new CTestClassRegistration(TestClassId(0x201), [this] {
            mSinkFilter = new CTestFilter(TestClassId(0x201));
            mSinkFilter->AddPin(L"Input 1", PINDIR_INPUT)->Offer(TestVideoType(204, 320, 240));
            // Has no offers of its own; it is there so that the sink has a second input to count
            // by index.
            mSinkFilter->AddPin(L"Input 2", PINDIR_INPUT);
            mSinkFilter->AddPin(L"Output", PINDIR_OUTPUT);
            return mSinkFilter;
        }));
        ASSERT_TRUE(mGraph.Create());
        mSource.reset(new CDirectShowFilter(&mGraph, "Source"));
        mSource->SetId(TestClassId(0x200), false, false, false);
        ASSERT_TRUE(mSource->Create());
        mSink.reset(new CDirectShowFilter(&mGraph, "Sink"));
        mSink->SetId(TestClassId(0x201), false, false, false);
        ASSERT_TRUE(mSink->Create());
    }
    // Wrappers go before the graph they point to and the registrations after it, with COM closed
    // last.
    void TearDown() override {
        mSink.reset();
        mSource.reset();
        mGraph.Release();
        mSinkRegistration.reset();
        mSourceRegistration.reset();
        CoUninitialize();
    }

    std::unique_ptr<CTestClassRegistration> mSourceRegistration, mSinkRegistration;
    // Set by the factories while SetUp creates the wrappers, so both are valid in every test body.
    CTestFilter* mSourceFilter = nullptr;
    CTestFilter* mSinkFilter = nullptr;
    CDirectShowGraph mGraph;
    std::unique_ptr<CDirectShowFilter> mSource, mSink;
};

} // namespace

TEST_F(CFilterPinTest, TagFindsNamesOfItsDirectionThenIdentifiersOfAny) {
    // The first tag is tried on the names of pins in the wanted direction, then on the identifiers
    // of pins in either; the second tag counts only if the first finds nothing. For "Out" as an
    // input, "Control In" does not match by name, "vid~1" does not match by identifier, and "Out2"
    // does, which gives "Audio Out". Among several matches the first pin in filter order wins.
    struct Case {
        const char* tag;
        const char* tag2;
        bool input;
        const char* found;
    } cases[] = {
        {"Audio", "", false, "Audio Out"},
        {"Out", "", false, "Video Out"},
        // No input is named "Out", but an output's identifier holds it.
        {"Out", "", true, "Audio Out"},
        {"vid", "", true, "Video Out"},
        {"Missing", "Control", true, "Control In"},
        {"Control", "Audio", true, "Control In"},
        {"Missing", "", true, "(none)"},
        {"Missing", "Also missing", false, "(none)"},
    };
    for (const Case& c : cases) {
        CFilterPin pin(mSource.get(), "", c.input);
        pin.SearchTag(c.tag, true);
        pin.SearchTag2(c.tag2);
        EXPECT_EQ(c.found, NameOf(pin.GetPin())) << c.tag << " / " << c.tag2 << (c.input ? " in" : " out");
    }
}

TEST_F(CFilterPinTest, IndexCountsOnlyThePinsOfItsDirection) {
    // Indexes start at 0 within each direction: "Output" is the third pin of the sink but output
    // number 0. An index past the last pin of the direction finds nothing.
    struct Case {
        bool input;
        int index;
        const char* found;
    } cases[] = {
        {true, 0, "Input 1"}, {true, 1, "Input 2"}, {false, 0, "Output"},
        {true, 2, "(none)"},  {false, 1, "(none)"},
    };
    for (const Case& c : cases) {
        // The name "Input" is passed for outputs as well, which shows that the wrapper's name
        // plays no part in the search.
        CFilterPin pin(mSink.get(), "Input", c.input);
        pin.SetIndex(c.index);
        EXPECT_EQ(c.found, NameOf(pin.GetPin())) << c.index << (c.input ? " in" : " out");
    }
}

TEST_F(CFilterPinTest, MediaTypeFindsAnAcceptedOfferOnAnUnconnectedPin) {
    // A null GUID matches anything in its half, and both halves have to match within one offer:
    // audio with YUY2 finds nothing, though each occurs somewhere on the source.
    struct Case {
        GUID major;
        GUID subtype;
        const char* found;
    } cases[] = {
        {GUID_NULL, GUID_NULL, "Video Out"}, // both null: the first unconnected pin
        {MEDIATYPE_Video, GUID_NULL, "Video Out"},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB24, "Video Out"},
        {GUID_NULL, MEDIASUBTYPE_PCM, "Audio Out"},
        {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, "Audio Out"},
        {MEDIATYPE_Audio, MEDIASUBTYPE_YUY2, "(none)"},
        {MEDIATYPE_Interleaved, GUID_NULL, "(none)"},
    };
    for (const Case& c : cases) {
        CFilterPin pin(mSource.get(), "", false);
        pin.SetMediaType(c.major, c.subtype);
        EXPECT_EQ(c.found, NameOf(pin.GetPin())) << c.found;
    }
    // An offer the pin itself refuses does not count.
    mSourceFilter->Pin(0)->Refuse(MEDIASUBTYPE_RGB24);
    CFilterPin refused(mSource.get(), "", false);
    refused.SetMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(nullptr, refused.GetPin());
    // Replaces the refused subtype with the null GUID, so RGB24 is no longer turned away in what
    // follows.
    mSourceFilter->Pin(0)->Refuse(GUID_NULL);

    // A connected pin never matches: the search moves on to the next free one.
    CFilterPin video(mSource.get(), "", false);
    CFilterPin sinkIn(mSink.get(), "", true);
    // Neither wrapper has criteria, so each takes the first free pin of its direction: "Video Out"
    // and "Input 1".
    ASSERT_TRUE(video.Connect(&sinkIn, nullptr));
    CFilterPin next(mSource.get(), "", false);
    EXPECT_EQ("Audio Out", NameOf(next.GetPin()));
    CFilterPin stillVideo(mSource.get(), "", false);
    stillVideo.SetMediaType(MEDIATYPE_Video, GUID_NULL);
    // "Video Out" is the only pin that offers video and it is now taken, so there is no next one
    // to move on to.
    EXPECT_EQ(nullptr, stillVideo.GetPin());
}

TEST_F(CFilterPinTest, DynamicPinIsLookedUpAgainUntilConnected) {
    CFilterPin fixed(mSource.get(), "", false);
    fixed.SearchTag("Video", true);
    CFilterPin dynamic(mSource.get(), "", false);
    dynamic.SearchTag("Video", true);
    dynamic.MakeDynamic(true);
    IPin* first = dynamic.GetPin();
    // This call also makes the plain wrapper look up and keep its pin, which the comparison after
    // the replacement depends on.
    ASSERT_EQ(first, fixed.GetPin());

    IPin* replaced = mSourceFilter->ReplacePin(0);
    EXPECT_EQ(first, fixed.GetPin()) << "a plain pin keeps what it found";
    EXPECT_EQ(replaced, dynamic.GetPin()) << "a dynamic pin finds the new one";

    CFilterPin sinkIn(mSink.get(), "", true);
    ASSERT_TRUE(dynamic.Connect(&sinkIn, nullptr));
    // The filter now has another new pin in that place. Looking it up again would separate the
    // wrapper from the pin that carries its connection.
    mSourceFilter->ReplacePin(0);
    EXPECT_EQ(replaced, dynamic.GetPin()) << "a connected dynamic pin keeps its pin";
}

TEST_F(CFilterPinTest, ConnectFallsBackToNoMediaTypeAndBothSidesRecordThePeer) {
    CFilterPin video(mSource.get(), "Video", false);
    video.SearchTag("Video", true);
    CFilterPin sinkIn(mSink.get(), "Input 1", true);
    sinkIn.SearchTag("Input 1", true);
    // The sink takes only YUY2: the RGB24 type fails, no type succeeds.
    CMediaType rgb = TestVideoType(103, 320, 240, true);
    // The first attempt passes RGB24, which "Input 1" refuses; the second passes no type and
    // settles on YUY2. Connect sorts out which side is the output, so either wrapper may start it.
    ASSERT_TRUE(sinkIn.Connect(&video, &rgb)) << "input first works as well";
    EXPECT_EQ(&video, sinkIn.GetConnectedPin());
    EXPECT_EQ(&sinkIn, video.GetConnectedPin());
    EXPECT_TRUE(ComConnected(video.GetPin()));
    EXPECT_TRUE(video.HasSubType(MEDIASUBTYPE_YUY2));
    EXPECT_FALSE(video.HasSubType(MEDIASUBTYPE_RGB24)) << "a connected pin answers for its connection";
    EXPECT_FALSE(video.HasFormatType(FORMAT_VideoInfo2));
    GUID major, subtype, format;
    ASSERT_TRUE(video.GetTypes(major, subtype, format));
    EXPECT_TRUE(major == MEDIATYPE_Video && subtype == MEDIASUBTYPE_YUY2 && format == FORMAT_VideoInfo);

    // Called on one side only, yet both wrappers and both COM pins have to be free afterwards.
    video.Disconnect();
    EXPECT_EQ(nullptr, video.GetConnectedPin());
    EXPECT_EQ(nullptr, sinkIn.GetConnectedPin());
    EXPECT_FALSE(ComConnected(video.GetPin()));
    EXPECT_FALSE(ComConnected(sinkIn.GetPin()));
    EXPECT_TRUE(video.HasSubType(MEDIASUBTYPE_RGB24)) << "unconnected: any offered type";
    EXPECT_TRUE(video.HasFormatType(FORMAT_VideoInfo2));

    // A type neither side can use fails both attempts and records nothing.
    CFilterPin audio(mSource.get(), "Audio", false);
    audio.SearchTag("Audio", true);
    // The sink input was freed by the Disconnect above, so this failure comes from the types and
    // not from a pin already in use.
    EXPECT_FALSE(audio.Connect(&sinkIn, nullptr));
    EXPECT_EQ(nullptr, audio.GetConnectedPin());
}

TEST_F(CFilterPinTest, ReleaseAndTypeChangeDisconnectAndWrappersWithoutFilterFindNothing) {
    CFilterPin video(mSource.get(), "", false);
    {
        CFilterPin sinkIn(mSink.get(), "", true);
        ASSERT_TRUE(video.Connect(&sinkIn, nullptr));
        // The type change makes the wrapper search afresh, so the COM pin is remembered here to
        // ask it directly whether it was disconnected.
        IPin* cached = sinkIn.GetPin();
        sinkIn.SetMediaType(MEDIATYPE_Video, GUID_NULL);
        EXPECT_EQ(nullptr, video.GetConnectedPin()) << "a type change disconnects";
        EXPECT_FALSE(ComConnected(cached));
        // The wrapper now searches by video type and finds "Input 1" again, which it can only do
        // because the pin was freed.
        ASSERT_TRUE(video.Connect(&sinkIn, nullptr));
    } // the peer's destruction disconnects
    EXPECT_EQ(nullptr, video.GetConnectedPin());
    EXPECT_FALSE(ComConnected(video.GetPin()));

    // Create is never called, so there is no COM filter to search. Lookups, type queries and
    // Connect must report failure without needing one.
    CDirectShowFilter uncreated(&mGraph, "Not created");
    CFilterPin orphan(&uncreated, "Out", false);
    orphan.SearchTag("Out", true);
    EXPECT_EQ(nullptr, orphan.GetPin());
    EXPECT_FALSE(orphan.Connect(&video, nullptr));
    EXPECT_FALSE(orphan.HasSubType(MEDIASUBTYPE_YUY2));
    GUID a, b, c;
    EXPECT_FALSE(orphan.GetTypes(a, b, c));
    // One step further: no filter wrapper at all, so even the way to the graph, which leads
    // through the filter, ends in null.
    CFilterPin ownerless(nullptr, "Out", false);
    EXPECT_EQ(nullptr, ownerless.GetGraph());
    EXPECT_FALSE(ownerless.Connect(&video, nullptr));
}
