/*
 * Builds small filter graphs from registered test classes and checks the tee wrappers and the
 * subtitle filter on them: which pin is which, the links through a tee, and what is left after
 * Release or a failed Create. The fixture registers a source with one video output and a sink with
 * one input, and the first test adds a tee class of its own between them. The wrappers are locals
 * of each test, so they are gone before TearDown releases the graph they were given.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/CSubtitleFilter.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/CTeeFilters.h"

#include <uuids.h>

#include <memory>

namespace {

// Sets the class id in the constructor, because Create takes no argument.
class CTestWrapper : public CDirectShowFilter {
public:
    CTestWrapper(CDirectShowGraph* graph, const char* name, const GUID& id) : CDirectShowFilter(graph, name) {
        SetId(id, false, false, false);
    }
};

class CTeeFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_TRUE(mGraph.Create());
        mSource.reset(new CTestClassRegistration(TestClassId(0x80), [] {
            CTestFilter* filter = new CTestFilter(TestClassId(0x80));
            filter->AddPin(L"Video", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
            return filter;
        }));
        // The lambda makes a new filter for each creation, so one registration can serve both the
        // preview and the capture sink.
        mSink.reset(new CTestClassRegistration(TestClassId(0x81), [] {
            CTestFilter* filter = new CTestFilter(TestClassId(0x81));
            filter->AddPin(L"In", PINDIR_INPUT);
            return filter;
        }));
    }
    // COM goes last, since no interface may be released after CoUninitialize.
    void TearDown() override {
        mGraph.Release();
        mSink.reset();
        mSource.reset();
        CoUninitialize();
    }
    CDirectShowGraph mGraph;
    std::unique_ptr<CTestClassRegistration> mSource, mSink;
};

const GUID kInfinitePinTee = {0xF8388A40, 0xD5BB, 0x11D0, {0xBE, 0x5A, 0x00, 0x80, 0xC7, 0x06, 0x56, 0x8E}};

// The platform here has no Infinite Pin Tee: a stand-in with its pin names,
// listed in an order that a search by position would get wrong.
TEST_F(CTeeFiltersTest, InfiniteTeeSplitsThroughItsNamedOutputs) {
    CTestClassRegistration standIn(kInfinitePinTee, [] {
        CTestFilter* filter = new CTestFilter(kInfinitePinTee);
        // The filter's own order is Output2, Input, Output1, while the wrapper must number them
        // input 0, preview 1, capture 2.
        filter->AddPin(L"Output2", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
        filter->AddPin(L"Input", PINDIR_INPUT);
        filter->AddPin(L"Output1", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
        return filter;
    });
    CTestWrapper source(&mGraph, "Source", TestClassId(0x80));
    CTestWrapper preview(&mGraph, "Preview Sink", TestClassId(0x81));
    CTestWrapper capture(&mGraph, "Capture Sink", TestClassId(0x81));
    ASSERT_TRUE(source.Create());
    ASSERT_TRUE(preview.Create());
    ASSERT_TRUE(capture.Create());
    CFilterPin sourceOut(&source, "Video", false), previewIn(&preview, "In", true),
        captureIn(&capture, "In", true);

    CTeeFilter tee(&mGraph, "Tee");
    ASSERT_TRUE(tee.Create());
    EXPECT_EQ(tee.GetInputPin(), tee.GetPin(0));
    EXPECT_EQ(tee.GetPreviewPin(), tee.GetPin(1));
    EXPECT_EQ(tee.GetCapturePin(), tee.GetPin(2));
    EXPECT_EQ(nullptr, tee.GetPin(3));
    ASSERT_TRUE(sourceOut.Connect(tee.GetInputPin(), nullptr));
    ASSERT_TRUE(tee.GetPreviewPin()->Connect(&previewIn, nullptr));
    ASSERT_TRUE(tee.GetCapturePin()->Connect(&captureIn, nullptr));
    struct {
        CFilterPin* pin;
        const WCHAR* name;
    } pins[] = {
        {tee.GetInputPin(), L"Input"}, {tee.GetPreviewPin(), L"Output1"}, {tee.GetCapturePin(), L"Output2"}};
    for (const auto& p : pins) {
        PIN_INFO info = {};
        ASSERT_EQ(S_OK, p.pin->GetPin()->QueryPinInfo(&info));
        // QueryPinInfo hands out pFilter with a reference that the caller has to drop.
        info.pFilter->Release();
        EXPECT_EQ(0, lstrcmpW(p.name, info.achName));
    }

    // The neighbours outlive the tee, so releasing it must also break their links.
    tee.Release();
    EXPECT_EQ(nullptr, tee.GetFilter());
    EXPECT_EQ(nullptr, previewIn.GetConnectedPin());
    EXPECT_EQ(nullptr, sourceOut.GetConnectedPin());
    // Released, it can be made again.
    EXPECT_TRUE(tee.Create());
}

TEST_F(CTeeFiltersTest, SmartTeeWithoutStreamControlLeavesNothing) {
    CSmartTeeFilter tee(&mGraph, "Smart Tee");
    // Success depends on what the machine has installed, so the test checks consistency: either
    // both the filter and its stream control exist, or neither does.
    bool created = tee.Create();
    EXPECT_EQ(created, tee.GetStreamControl() != nullptr);
    EXPECT_EQ(created, tee.GetFilter() != nullptr);
}

TEST_F(CTeeFiltersTest, MissingSubtitleRendererFailsWithoutAFilter) {
    CSubtitleFilter subtitle(&mGraph, "Subtitle");
    EXPECT_FALSE(subtitle.Create());
    EXPECT_EQ(nullptr, subtitle.GetFilter());
}

} // namespace
