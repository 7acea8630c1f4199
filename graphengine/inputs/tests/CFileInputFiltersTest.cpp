/*
 * Runs the file, disc and capture inputs against fake DirectShow filters. kScripts describes the
 * pins of each fake; SetUp registers a class for each, and Record notes every filter made so that
 * MadePin can compare pins by identity. A file test fills the registry through Source and Next,
 * calls CreateAndConnect, then checks ids, pin numbers and error text, and counts the filters in
 * the graph to show that failed attempts were removed. CSplitterInfo::sSplitterInfo is global, so
 * the fixture sets it before a test and clears it afterwards.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/CCaptureDevices2.h"
#include "graphengine/inputs/CCaptureInputFilters2.h"
#include "graphengine/inputs/CDiscInputFilters2.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

#include <uuids.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the fixture keeps of a filter it made: its class id, and the filter
// itself only while it lives. A filter whose attempt failed is freed by its
// last release, long before the test looks at the filters made.
class CScriptedFilter;
struct SMadeFilter {
    GUID id;
    CScriptedFilter* filter;
};

// A scripted filter that forgets itself in the fixture's record when it goes.
class CScriptedFilter : public CTestFilter {
public:
    explicit CScriptedFilter(const GUID& clsid) : CTestFilter(clsid) {}
    ~CScriptedFilter() override {
        if (mRecord)
            mRecord->filter = nullptr;
    }
    SMadeFilter* mRecord = nullptr;
};

// A file source of the tests: loads any path unless told to refuse it.
class CFakeFileSource : public CScriptedFilter, public IFileSourceFilter {
public:
    CFakeFileSource(const GUID& clsid, bool refuse) : CScriptedFilter(clsid), mRefuse(refuse) {}
    // Both bases inherit IUnknown; the macro supplies one set of its methods, which forwards to
    // the filter's owner.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSourceFilter)
            return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
        return CScriptedFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP Load(LPCOLESTR, const AM_MEDIA_TYPE*) override { return mRefuse ? E_FAIL : S_OK; }
    // Clears the out parameter even though the call fails, so a caller does not free a stray
    // pointer.
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE*) override {
        *name = nullptr;
        return E_NOTIMPL;
    }
    bool mRefuse;
};

CMediaType StreamType(const GUID& subtype) {
    CMediaType type;
    type.majortype = MEDIATYPE_Stream;
    type.subtype = subtype;
    return type;
}

// Two different subtypes, so that a splitter can take one stream and refuse the other; no data of
// either format is read.
const GUID kStreamA = MEDIASUBTYPE_MPEG1System;
const GUID kStreamB = MEDIASUBTYPE_Avi;

// What one scripted filter offers: stream outputs of the subtypes given,
// video and audio outputs, and for a splitter the one stream subtype its
// input takes (GUID_NULL: any).
struct SFilterScript {
    int id;
    // A source gets no input pin, which moves the numbers of its other pins down by one.
    bool source;
    bool refuse;
    std::vector<GUID> streams;
    int video;
    int audio;
    GUID takes;
};

const GUID& TypeOf(const GUID& subtype) { return subtype; }

// Adds the pins in a fixed order that the tests rely on with MadePin: input, streams, video,
// audio. Splitter 0x61 therefore has its input at 0, video at 1 and audio at 2, while source 0x51,
// without an input, has video at 0 and audio at 1.
CScriptedFilter* MakeFilter(const SFilterScript& script) {
    CScriptedFilter* filter = script.source ? new CFakeFileSource(TestClassId(script.id), script.refuse)
                                            : new CScriptedFilter(TestClassId(script.id));
    if (!script.source) {
        CTestPin* input = filter->AddPin(L"Input", PINDIR_INPUT);
        if (script.takes != GUID_NULL)
            input->Offer(StreamType(script.takes));
    }
    for (const GUID& subtype : script.streams)
        filter->AddPin(L"Stream", PINDIR_OUTPUT)->Offer(StreamType(TypeOf(subtype)));
    for (int i = 0; i < script.video; ++i)
        filter->AddPin(L"Video", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
    for (int i = 0; i < script.audio; ++i)
        filter->AddPin(L"Audio", PINDIR_OUTPUT)->Offer(TestAudioType(44100, 2, 16));
    return filter;
}

// The scripted filters, by test id: 0x5x sources, 0x6x splitters.
const SFilterScript kScripts[] = {
    {0x50, true, true, {}, 0, 0, GUID_NULL},                    // refuses every file
    {0x51, true, false, {}, 1, 1, GUID_NULL},                   // its own pins
    {0x52, true, false, {kStreamA}, 0, 0, GUID_NULL},           // one stream
    {0x53, true, false, {kStreamA, kStreamB}, 0, 0, GUID_NULL}, // two streams
    {0x54, true, false, {kStreamA, kStreamA, kStreamA, kStreamA, kStreamA}, 0, 0, GUID_NULL}, // five
    {0x60, false, false, {kStreamA}, 0, 0, GUID_NULL}, // a stream again
    {0x61, false, false, {}, 1, 1, GUID_NULL},         // video and audio
    {0x62, false, false, {}, 2, 0, kStreamA},          // two videos, from A only
    {0x63, false, false, {}, 1, 1, kStreamB},          // from B only
    {0x64, false, false, {}, 0, 0, GUID_NULL},         // nothing usable
};
// No entry of kScripts has this id, so creating it fails. It stands for a filter that the registry
// lists but the system cannot make.
const int kUnregistered = 0x6F;

// Scripted sources and splitters served by class id, and a file-type
// registry of the test's own.
class CFileInputFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        for (const SFilterScript& script : kScripts) {
            // The factory runs later, whenever a filter of this class is created, so it captures
            // its own copy of the script.
            SFilterScript copy = script;
            mRegistrations.emplace_back(new CTestClassRegistration(
                TestClassId(script.id), [this, copy] { return Record(MakeFilter(copy)); }));
        }
        ASSERT_TRUE(mGraph.Create());
        mInfo.reset(new CSplitterInfo());
        // Drops whatever entries a new CSplitterInfo holds, so a test searches only what it adds
        // itself.
        mInfo->GetFilterData() = CFileFilterData();
        CSplitterInfo::sSplitterInfo = mInfo.get();
    }
    // The order matters: the global pointer is cleared before its object is destroyed, the graph
    // lets go of its filters before the records are detached, and COM is closed last.
    void TearDown() override {
        CSplitterInfo::sSplitterInfo = nullptr;
        mInfo.reset();
        mGraph.Release();
        mRegistrations.clear();
        // A filter that outlives the test must not write into a freed record.
        for (SMadeFilter& record : mMade)
            if (record.filter)
                record.filter->mRecord = nullptr;
        CoUninitialize();
    }
    // Called by the class factories for each filter made. The record and the filter point at each
    // other until the filter goes or TearDown detaches it.
    CTestFilter* Record(CScriptedFilter* filter) {
        CLSID clsid;
        filter->GetClassID(&clsid);
        mMade.push_back({clsid, filter});
        filter->mRecord = &mMade.back();
        return filter;
    }
    CFileFilterData& Registry() { return mInfo->GetFilterData(); }
    CFilterData* Source(int id) { return Registry().AddFileSource("Source", TestClassId(id)); }
    static CFilterData* Next(CFilterData* filter, int id) {
        return filter->AddNextFilter("Splitter", TestClassId(id));
    }
    // Next hands out a reference with every filter, which must be released or the filter would
    // outlive the graph. A failed enumeration also counts as 0.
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
    // The COM pin of output n of the filter made with the script id; none
    // once that filter is gone.
    IPin* MadePin(int id, int made, int n) {
        // seen goes up only for records with the wanted id, since the second operand is skipped
        // otherwise. MadePin(0x62, 1, 0) is thus the input of the second 0x62 filter made,
        // whatever was made in between.
        int seen = 0;
        for (const SMadeFilter& record : mMade)
            if (record.id == TestClassId(id) && seen++ == made)
                return record.filter ? record.filter->Pin(n) : nullptr;
        return nullptr;
    }

    RedirectedAppData mFolders;
    std::vector<std::unique_ptr<CTestClassRegistration>> mRegistrations;
    // Every filter made, in order; a deque keeps the records where the
    // filters point to while more are added.
    std::deque<SMadeFilter> mMade;
    CDirectShowGraph mGraph;
    std::unique_ptr<CSplitterInfo> mInfo;
};

TEST_F(CFileInputFiltersTest, UnknownExtensionOpensThroughEverySourceInTurn) {
    // 0x50 refuses every file, so the search has to drop it and go on to 0x51.
    Source(0x50);
    Source(0x51);
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\movie.zzz");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    EXPECT_TRUE(input.GetErrorText().IsEmpty());
    // The source's own pins end the search: no splitter.
    EXPECT_EQ(TestClassId(0x51), input.GetInputId());
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(GUID_NULL, input.GetSplitterId(i));
    EXPECT_EQ(1, input.GetVideoPinCount(kOutputProcessing));
    EXPECT_EQ(1, input.GetAudioPinCount(kOutputProcessing));
    EXPECT_EQ(1, input.GetTotalVideoPinCount());
    EXPECT_EQ(MadePin(0x51, 0, 0), input.GetVideoPin(kOutputProcessing, 0)->GetPin());
    EXPECT_EQ(MadePin(0x51, 0, 1), input.GetAudioPin(kOutputProcessing, 0)->GetPin());
    // Only the processing kind offers pins; the kinds listed here get zero and null.
    for (EOutputType kind : {kOutputNil, kOutputRender, kOutputStreaming}) {
        EXPECT_EQ(0, input.GetVideoPinCount(kind));
        EXPECT_EQ(0, input.GetAudioPinCount(kind));
        EXPECT_EQ(nullptr, input.GetVideoPin(kind, 0));
        EXPECT_EQ(nullptr, input.GetAudioPin(kind, 0));
    }
    EXPECT_EQ(0, input.GetStreamPinCount());
    EXPECT_EQ(1, FiltersInGraph());
    input.Disconnect();
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CFileInputFiltersTest, ListedExtensionComesBeforeTheOtherSources) {
    // 0x51 would open any file and is registered first, yet the source listed for the extension
    // must win. The upper-case path also shows that case is ignored.
    Source(0x51);
    CFileExtensionFilterData* extension = Registry().AddExtension("mov");
    Next(extension->AddFilter("Source", TestClassId(0x52)), 0x61);
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\MOVIE.MOV");
    ASSERT_TRUE(input.CreateAndConnect());
    EXPECT_EQ(TestClassId(0x52), input.GetInputId());
    EXPECT_EQ(TestClassId(0x61), input.GetSplitterId(0));
    EXPECT_TRUE(input.GetChainSplitter());
}

TEST_F(CFileInputFiltersTest, OneStreamGetsAChainedPairOfSplitters) {
    CFilterData* source = Source(0x52);
    // The candidates fail in different ways: the first cannot be made, 0x64 has no outputs, and
    // 0x60 gives only another stream. Behind 0x60, 0x64 fails again before 0x61 delivers.
    Next(source, kUnregistered);
    Next(source, 0x64); // connects but offers nothing
    CFilterData* stream = Next(source, 0x60);
    Next(stream, 0x64);
    Next(stream, 0x61);
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\a.zzz");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    EXPECT_TRUE(input.GetChainSplitter());
    EXPECT_EQ(TestClassId(0x52), input.GetInputId());
    EXPECT_EQ(TestClassId(0x60), input.GetSplitterId(0));
    EXPECT_EQ(TestClassId(0x61), input.GetSplitterId(1));
    EXPECT_EQ(GUID_NULL, input.GetSplitterId(2));
    EXPECT_EQ(1, input.GetVideoPinCount(kOutputProcessing));
    // The chain offers the pins of 0x61 alone; its pin 0 is the input, so video is 1 and audio 2.
    EXPECT_EQ(MadePin(0x61, 0, 1), input.GetVideoPin(kOutputProcessing, 0)->GetPin());
    EXPECT_EQ(MadePin(0x61, 0, 2), input.GetAudioPin(kOutputProcessing, 0)->GetPin());
    // Source and the two splitters: the failed attempts left nothing behind.
    EXPECT_EQ(3, FiltersInGraph());
    input.Disconnect();
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());

    // The combination found rebuilds the same input without a search.
    CFileInputFilters2 again(&mGraph);
    again.SetFilePath("Z:\\clips\\a.zzz");
    again.SetInputId(input.GetInputId());
    again.SetSplitterId(TestClassId(0x60), 0);
    again.SetSplitterId(TestClassId(0x61), 1);
    again.SetChainSplitter(true);
    // Three new filters means just the source, 0x60 and 0x61. A search would also have made 0x64,
    // once behind the source and once behind 0x60.
    size_t made = mMade.size();
    ASSERT_TRUE(again.CreateAndConnect()) << (const char*)again.GetErrorText();
    EXPECT_EQ(made + 3, mMade.size());
    EXPECT_EQ(1, again.GetVideoPinCount(kOutputProcessing));
    EXPECT_EQ(1, again.GetAudioPinCount(kOutputProcessing));
}

TEST_F(CFileInputFiltersTest, ParallelSplittersNumberTheirPinsSplitterBySplitter) {
    // 0x62 takes stream A only and 0x63 stream B only, so stream 0 keeps 0x62, while for stream 1
    // it is tried, refused and replaced by 0x63.
    CFilterData* source = Source(0x53);
    Next(source, 0x62);
    Next(source, 0x63);
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\b.zzz");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    EXPECT_FALSE(input.GetChainSplitter());
    EXPECT_EQ(TestClassId(0x62), input.GetSplitterId(0));
    EXPECT_EQ(TestClassId(0x63), input.GetSplitterId(1));
    // Two video pins from 0x62 come first, then one from 0x63: index 2 is the first video pin of
    // 0x63, and index 3 is past the end.
    ASSERT_EQ(3, input.GetVideoPinCount(kOutputProcessing));
    EXPECT_EQ(MadePin(0x62, 0, 1), input.GetVideoPin(kOutputProcessing, 0)->GetPin());
    EXPECT_EQ(MadePin(0x62, 0, 2), input.GetVideoPin(kOutputProcessing, 1)->GetPin());
    EXPECT_EQ(MadePin(0x63, 0, 1), input.GetVideoPin(kOutputProcessing, 2)->GetPin());
    EXPECT_EQ(nullptr, input.GetVideoPin(kOutputProcessing, 3));
    ASSERT_EQ(1, input.GetAudioPinCount(kOutputProcessing));
    EXPECT_EQ(MadePin(0x63, 0, 2), input.GetAudioPin(kOutputProcessing, 0)->GetPin());
    input.Disconnect();
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CFileInputFiltersTest, OnlyTheFirstFourStreamsGetSplitters) {
    // Each of the five streams of 0x54 could take 0x61, but there are only four slots.
    Next(Source(0x54), 0x61);
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\c.zzz");
    ASSERT_TRUE(input.CreateAndConnect());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TestClassId(0x61), input.GetSplitterId(i)) << i;
    EXPECT_EQ(4, input.GetVideoPinCount(kOutputProcessing));
    EXPECT_EQ(4, input.GetTotalAudioPinCount());
    EXPECT_EQ(5, FiltersInGraph());
    // No Disconnect here: Release alone has to empty the graph.
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CFileInputFiltersTest, FailuresKeepTheInnermostText) {
    // Each row fails at a certain depth and expects the text set there, not the general one of the
    // callers around it. With no source to try, no inner text exists and the general one shows.
    struct {
        const char* what;
        std::vector<int> sources; // each with splitter 0x64 behind it
        const char* text;
    } cases[] = {
        {"no source registered", {}, "Unable to create file input filters."},
        {"the source cannot be made", {kUnregistered}, "Unable to create file source."},
        {"the source refuses the file", {0x50}, "Unable to create file source."},
        {"no splitter yields pins", {0x52}, "Unable to create splitter."},
    };
    for (const auto& c : cases) {
        Registry() = CFileFilterData();
        for (int id : c.sources)
            Next(Source(id), 0x64);
        CFileInputFilters2 input(&mGraph);
        input.SetFilePath("Z:\\clips\\d.zzz");
        EXPECT_FALSE(input.CreateAndConnect()) << c.what;
        EXPECT_STREQ(c.text, (const char*)input.GetErrorText()) << c.what;
        // A null id means the next CreateAndConnect searches again instead of rebuilding a
        // combination that failed.
        EXPECT_EQ(GUID_NULL, input.GetInputId()) << c.what;
        EXPECT_EQ(0, FiltersInGraph()) << c.what;
    }
    // Without any registry the search fails the same way.
    CSplitterInfo::sSplitterInfo = nullptr;
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\d.zzz");
    EXPECT_FALSE(input.CreateAndConnect());
    EXPECT_STREQ("Unable to create file input filters.", (const char*)input.GetErrorText());
}

TEST_F(CFileInputFiltersTest, ExplicitSplitterThatFailsIsNotHiddenByALaterOne) {
    // Splitter 0 takes stream B only, the source's first pin carries A; the
    // second splitter connects.
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\e.zzz");
    // Ids are given, so no search takes place and the registry can stay empty. The chain flag is
    // false by default, which puts splitter 1 on the source's second stream pin.
    input.SetInputId(TestClassId(0x53));
    input.SetSplitterId(TestClassId(0x63), 0);
    input.SetSplitterId(TestClassId(0x63), 1);
    // Connect goes on to splitter 1 and succeeds there, but the earlier failure still decides the
    // result.
    EXPECT_FALSE(input.CreateAndConnect());
    EXPECT_STREQ("Unable to create splitter.", (const char*)input.GetErrorText());
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());

    // Both fitting: it opens and the text empties.
    input.SetSplitterId(TestClassId(0x62), 0);
    ASSERT_TRUE(input.CreateAndConnect());
    EXPECT_TRUE(input.GetErrorText().IsEmpty());
    EXPECT_EQ(3, input.GetVideoPinCount(kOutputProcessing));
}

TEST_F(CFileInputFiltersTest, ExplicitSourceThatCannotBeMadeIsRemoved) {
    CFileInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\clips\\f.zzz");
    input.SetInputId(TestClassId(0x50));
    EXPECT_FALSE(input.CreateAndConnect());
    EXPECT_STREQ("Unable to create file source.", (const char*)input.GetErrorText());
    EXPECT_EQ(nullptr, input.GetInputFilter());
    EXPECT_EQ(0, FiltersInGraph());
}

const GUID kAudioCdReader = {0xA5243ECF, 0xC4AB, 0x42CB, {0x9A, 0x4B, 0xEA, 0xC9, 0x0C, 0xE0, 0xDB, 0x19}};

TEST_F(CFileInputFiltersTest, AudioCdOpensTheTrackReaderWhateverSourceIsListed) {
    // The fake holds the reader's class id for this test only, as the registration ends with the
    // local object. It offers one audio pin and nothing else.
    CTestClassRegistration reader(kAudioCdReader, [this] {
        SFilterScript script = {0x70, true, false, {}, 0, 1, GUID_NULL};
        return Record(MakeFilter(script));
    });
    struct {
        const char* what;
        bool registered;
        // In these rows 255 stands for no drive chosen, so that the path decides.
        BYTE adapter;
        const char* path;
        bool opens;
        const char* text;
    } cases[] = {
        {"track by path", true, 255, "Z:\\cd\\Track01.cda", true, ""},
        {"no source registered", false, 255, "Z:\\cd\\Track01.cda", false,
         "Unable to create file input filters."},
        {"neither drive nor path", true, 255, "", false, "Unable to create audio CD reader."},
        // The fake reader has no drive interface.
        {"drive the reader cannot take", true, 1, "", false, "Unable to create audio CD reader."},
    };
    for (const auto& c : cases) {
        Registry() = CFileFilterData();
        // The listed source can never be made, so an open that succeeds proves that the track
        // reader was used instead. An entry is still needed, as the second row shows.
        if (c.registered)
            Source(kUnregistered);
        CAudioCdInputFilters2 input(&mGraph);
        input.SetFilePath(c.path);
        input.SetAdapterId(c.adapter);
        input.SetTrackNumber(3);
        EXPECT_EQ(c.opens, input.CreateAndConnect()) << c.what;
        EXPECT_STREQ(c.text, (const char*)input.GetErrorText()) << c.what;
        EXPECT_EQ(c.opens ? 1 : 0, input.GetAudioPinCount(kOutputProcessing)) << c.what;
        EXPECT_EQ(0, input.GetVideoPinCount(kOutputProcessing)) << c.what;
        EXPECT_EQ(c.opens ? 1 : 0, FiltersInGraph()) << c.what;
        // Also run after a failed open, where both calls must cope with having no filters.
        input.Disconnect();
        input.Release();
        EXPECT_EQ(0, FiltersInGraph()) << c.what;
    }
}

TEST_F(CFileInputFiltersTest, DvdWithoutAWorkingNavigatorFailsCleanly) {
    CDvdInputFilters2 input(&mGraph);
    input.SetFilePath("Z:\\nodisc\\VIDEO_TS\\VIDEO_TS.IFO");
    EXPECT_FALSE(input.CreateAndConnect());
    EXPECT_STREQ("Unable to create input filters.", (const char*)input.GetErrorText());
    EXPECT_EQ(nullptr, input.GetInputFilter());
    EXPECT_EQ(0, FiltersInGraph());
    // Without a navigator every query must still answer, with zero, an empty text or false.
    EXPECT_EQ(0u, input.GetTitleCount());
    EXPECT_EQ(0u, input.GetChapterCount(0));
    EXPECT_EQ(0, input.GetAngleCount());
    EXPECT_EQ(0, input.GetAudioStreamCount());
    EXPECT_TRUE(input.GetAudioStream(0).IsEmpty());
    EXPECT_TRUE(input.GetSubpicStream(0).IsEmpty());
    EXPECT_FALSE(input.GetSupicOn());
    // These calls give nothing to compare; the test asks only that they return without a crash.
    input.PlayTitle(0, 1);
    input.SlowPlay();
}

TEST_F(CFileInputFiltersTest, CaptureWithoutDevicesFailsWithTheDevicesText) {
    CAudioCaptureInputFilters2 audio(&mGraph);
    audio.SetAudioSource("No Such Microphone");
    EXPECT_FALSE(audio.CreateAndConnect());
    EXPECT_STREQ("Unable to load the audio device.", (const char*)audio.GetErrorText());
    EXPECT_EQ(0, audio.GetTotalAudioPinCount());
    EXPECT_EQ(nullptr, audio.GetAudioPin(kOutputProcessing, 0));

    // Asking for sound as well must not change the text: the missing camera is reported in both
    // runs.
    struct {
        bool wantsAudio;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        CVideoCaptureInputFilters2 video(&mGraph);
        video.SetVideoDevice("No Such Camera");
        video.SetWantsAudio(c.wantsAudio);
        video.SetWidth(640);
        EXPECT_FALSE(video.CreateAndConnect());
        EXPECT_STREQ("Unable to load video device.", (const char*)video.GetErrorText());
        EXPECT_EQ(0, video.GetTotalVideoPinCount());
        // A width was set, but with no device there are no settings to offer.
        EXPECT_FALSE(video.HasSettings());
    }
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CFileInputFiltersTest, SoundCardBufferOptionLivesInTheCommonSettingsFile) {
    // mFolders gives the test its own settings folder, so the option is not yet stored and the
    // default, off, shows.
    EXPECT_FALSE(CAudioCapture2::GetSettingUseSoundCardBuffer());
    CAudioCapture2::SetSettingUseSoundCardBuffer(true);
    EXPECT_TRUE(CAudioCapture2::GetSettingUseSoundCardBuffer());
    // Reads the file itself, because the getter alone could be answering from memory.
    EXPECT_NE(std::string::npos, ReadFileText(mFolders.CommonFile("settings.ini")).find("Hardware Buffer=1"));
    CAudioCapture2::SetSettingUseSoundCardBuffer(false);
    EXPECT_FALSE(CAudioCapture2::GetSettingUseSoundCardBuffer());
}

TEST(CSplitterInputFilters2Ids, IndexesBeyondTheFourSplittersAreIgnored) {
    // A null graph is enough here, because only ids and the chain flag are stored and no filter is
    // made.
    CFileInputFilters2 input(nullptr);
    input.SetSplitterId(TestClassId(1), 3);
    input.SetSplitterId(TestClassId(2), 4);
    input.SetSplitterId(TestClassId(2), -1);
    EXPECT_EQ(TestClassId(1), input.GetSplitterId(3));
    EXPECT_EQ(GUID_NULL, input.GetSplitterId(4));
    EXPECT_EQ(GUID_NULL, input.GetSplitterId(-1));
    input.SetChainSplitter(true);
    CFileInputFilters2 copy(input);
    EXPECT_EQ(TestClassId(1), copy.GetSplitterId(3));
    EXPECT_TRUE(copy.GetChainSplitter());
    // The copy has the chain flag but no filters, so neither a last splitter nor a source exists
    // to give pins.
    EXPECT_EQ(nullptr, copy.GetVideoPin(kOutputProcessing, 0));
    EXPECT_EQ(0, copy.GetTotalVideoPinCount());
}

} // namespace
