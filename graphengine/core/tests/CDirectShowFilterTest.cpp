/*
 * Tests how a filter wrapper creates, names, seeks and releases its filter. A fixture registers a
 * test source class and gives every test a fresh graph; CTestWrapper exposes the protected fields
 * that choose the creation route: class id with fallback, DMO, or compressor name. The results are
 * read from the graph's own filter list, the count of created objects and the recorded addresses,
 * not only from return values. The compressor and DMO tests depend on the codecs and the resampler
 * that the platform registers.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/dialogs/CErrorDialog.h"
#include "mfcutils/dialogs/tests/ModalDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The platform's resampler DMO and its category.
const GUID kResamplerDmo = {0xF447B69E, 0x1884, 0x4A7E, {0x80, 0x55, 0x34, 0x6F, 0x74, 0xD6, 0xED, 0xB3}};
const GUID kAudioEffectCategory = {
    0xF3602B3F, 0x0592, 0x48DF, {0xA4, 0xCD, 0x67, 0x47, 0x21, 0xE7, 0xEB, 0xEB}};

// RecordOpen replaces the shell for the length of a test, so an address lands in this list and no
// browser starts.
std::vector<std::string> gOpened;
void RecordOpen(const char* text) { gOpened.push_back(text); }

// Sets the identity fields as the concrete wrappers do.
class CTestWrapper : public CDirectShowFilter {
public:
    CTestWrapper(CDirectShowGraph* graph, const char* name) : CDirectShowFilter(graph, name) {}
    void SetFallback(const GUID& id) { mFallbackId = id; }
    void SetCodecNames(const char* first, const char* second) {
        mCodecName = first;
        mCodecName2 = second;
    }
    void SetDmoCategory(const GUID& category) { mDmoCategory = category; }
    void SetComponent(bool own, bool standard) {
        mOwnComponent = own;
        mStandardComponent = standard;
    }
    // Counts the calls, so that a test sees completion run once for a created filter and not at
    // all after a failure.
    void CompleteCreate() override { ++mCompleted; }
    int mCompleted = 0;
};

// Gives -1 for a null graph or a failed enumeration, so that neither passes for an empty graph.
// Next hands out each filter with a reference, which is dropped at once.
int FilterCount(IGraphBuilder* graph) {
    IEnumFilters* filters = nullptr;
    if (!graph || FAILED(graph->EnumFilters(&filters)))
        return -1;
    int n = 0;
    IBaseFilter* f = nullptr;
    while (filters->Next(1, &f, nullptr) == S_OK) {
        ++n;
        f->Release();
    }
    filters->Release();
    return n;
}

// QueryFilterInfo also hands out a reference to the graph; kept, it would hold the graph alive
// after the fixture releases it.
std::string FilterName(IBaseFilter* filter) {
    FILTER_INFO info;
    if (!filter || FAILED(filter->QueryFilterInfo(&info)))
        return "";
    if (info.pGraph)
        info.pGraph->Release();
    char name[256];
    WideCharToMultiByte(CP_ACP, 0, info.achName, -1, name, sizeof name, nullptr, nullptr);
    return name;
}

class CFilterWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        // The lambda builds the filter that class id 0x300 stands for. Its pass time of 4.25 is
        // the value the seeking test reads back.
        mRegistration.reset(new CTestClassRegistration(TestClassId(0x300), [] {
            CTestFilter* filter = new CTestFilter(TestClassId(0x300));
            filter->AddPin(L"Output", PINDIR_OUTPUT)->EnableSeeking(false);
            filter->mAnswersSeeking = true;
            filter->mPassTime = 4.25;
            return filter;
        }));
        ASSERT_TRUE(mGraph.Create());
        gOpened.clear();
        mPreviousOpener = UShellUtils::SetOpener(RecordOpen);
    }
    // The opener and the prompt flag are shared by the whole process, so they are put back for the
    // next test. The graph, with any filters left in it, goes before the class registration, and
    // both go before COM is closed.
    void TearDown() override {
        UShellUtils::SetOpener(mPreviousOpener);
        CDirectShowFilter::sPromptError = false;
        mGraph.Release();
        mRegistration.reset();
        CoUninitialize();
    }

    std::unique_ptr<CTestClassRegistration> mRegistration;
    CDirectShowGraph mGraph;
    UShellUtils::TOpener mPreviousOpener = nullptr;
};

} // namespace

TEST_F(CFilterWrapperTest, CreateMakesOneFilterUnderItsNameAndReleaseTakesItOut) {
    CTestWrapper wrapper(&mGraph, "My Source");
    wrapper.SetId(TestClassId(0x300), false, false, false);
    ASSERT_TRUE(wrapper.Create());
    // A second call with a filter in place succeeds without making another: creations, filters in
    // the graph and completions all stay at 1.
    EXPECT_TRUE(wrapper.Create());
    EXPECT_EQ(1, mRegistration->Created());
    EXPECT_EQ(1, FilterCount(mGraph.GetGraph()));
    EXPECT_EQ(1, wrapper.mCompleted);
    EXPECT_EQ("My Source", FilterName(wrapper.GetFilter()));

    wrapper.Release();
    EXPECT_EQ(nullptr, wrapper.GetFilter());
    EXPECT_EQ(0, FilterCount(mGraph.GetGraph()));
    ASSERT_TRUE(wrapper.Create()) << "created again after a release";
    EXPECT_EQ(1, FilterCount(mGraph.GetGraph()));
    wrapper.SetName("Renamed");
    EXPECT_EQ(nullptr, wrapper.GetFilter()) << "a new name releases the filter";
    EXPECT_EQ(0, FilterCount(mGraph.GetGraph()));
    ASSERT_TRUE(wrapper.Create());
    // The filter just made still sits in the old graph; taking the graph away has to remove it
    // there, so the count falls back to 0.
    wrapper.SetGraph(nullptr);
    EXPECT_EQ(0, FilterCount(mGraph.GetGraph()));
    ASSERT_TRUE(wrapper.Create()) << "without a graph the filter is made but added nowhere";
    EXPECT_EQ(0, FilterCount(mGraph.GetGraph()));
}

// GUID_NULL stands for no fallback. Only 0x300 is registered, so a row succeeds exactly when one
// of its two ids is 0x300, and the completion count has to agree with the result.
TEST_F(CFilterWrapperTest, FallbackIdIsTriedOnlyWhenGivenAndTheFirstFails) {
    struct Case {
        GUID id;
        GUID fallback;
        bool created;
    } cases[] = {
        {TestClassId(0x301), TestClassId(0x300), true}, // only the fallback exists
        {TestClassId(0x300), TestClassId(0x301), true},
        {TestClassId(0x301), GUID_NULL, false},
        {TestClassId(0x301), TestClassId(0x302), false},
    };
    for (const Case& c : cases) {
        CTestWrapper wrapper(&mGraph, "Filter");
        wrapper.SetId(c.id, false, false, false);
        wrapper.SetFallback(c.fallback);
        EXPECT_EQ(c.created, wrapper.Create()) << c.id.Data2 << " / " << c.fallback.Data2;
        EXPECT_EQ(c.created, wrapper.GetFilter() != nullptr);
        EXPECT_EQ(c.created ? 1 : 0, wrapper.mCompleted);
    }
}

// The character before the name decides. "msvc" follows a backslash and matches, while "svc"
// follows an "m" and does not; "MPEG Layer-3" follows the 5 of "85", "Layer-3" only a space. An
// empty name never matches, nor does one with nothing before it.
TEST_F(CFilterWrapperTest, CompressorNamesMatchOnlyAfterABackslashOrADigit) {
    struct Case {
        const char* display;
        const char* name;
        bool match;
    } cases[] = {
        {"@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\msvc", "msvc", true},
        {"@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\msvc", "svc", false},
        {"@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\85MPEG Layer-3", "MPEG Layer-3", true},
        {"@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\85MPEG Layer-3", "Layer-3", false},
        {"@device:cm:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\cvid", "", false},
        {"msvc", "msvc", false}, // nothing before it
        {"@device:cm:\\xvid", "divx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, MatchesCompressorName(c.display, c.name)) << c.display << " / " << c.name;
}

// The id is GUID_NULL, so a filter can come only from the names. "none" finds nothing and "mrle"
// is then taken; "svc" fails because it is just the tail of "msvc"; two empty names find nothing.
TEST_F(CFilterWrapperTest, CompressorRouteBindsTheFirstOrElseTheSecondName) {
    struct Case {
        const char* first;
        const char* second;
        bool created;
    } cases[] = {
        {"msvc", "", true},        {"svc", "", false}, {"none", "mrle", true},
        {"cvid", "nothing", true}, {"", "", false},
    };
    for (const Case& c : cases) {
        CTestWrapper wrapper(&mGraph, "Video Compressor");
        // The flags after the id choose the DMO, the video compressor and the audio compressor
        // route, in that order.
        wrapper.SetId(GUID_NULL, false, true, false);
        wrapper.SetCodecNames(c.first, c.second);
        EXPECT_EQ(c.created, wrapper.Create()) << c.first << " / " << c.second;
    }
    // Wine lists no audio compressor: an empty category finds nothing.
    CTestWrapper audio(&mGraph, "Audio Compressor");
    audio.SetId(GUID_NULL, false, false, true);
    audio.SetCodecNames("PCM", "");
    EXPECT_FALSE(audio.Create());
}

TEST_F(CFilterWrapperTest, DmoRouteWinsOverTheCompressorRoute) {
    CTestWrapper dmo(&mGraph, "Resampler");
    dmo.SetId(kResamplerDmo, true, false, false);
    dmo.SetDmoCategory(kAudioEffectCategory);
    EXPECT_TRUE(dmo.Create());

    // A compressor name that would bind, behind an id that is no DMO.
    CTestWrapper both(&mGraph, "Both");
    // With both flags set the DMO route alone decides: it fails for this id and does not go on to
    // "msvc", although the next wrapper binds that very name once the DMO flag is off.
    both.SetId(TestClassId(0x300), true, true, false);
    both.SetCodecNames("msvc", "");
    EXPECT_FALSE(both.Create());
    CTestWrapper vcm(&mGraph, "Compressor only");
    vcm.SetId(TestClassId(0x300), false, true, false);
    vcm.SetCodecNames("msvc", "");
    EXPECT_TRUE(vcm.Create());
    // Class 0x300 is registered and would have been created by id, so a count of 0 shows that the
    // flags kept both wrappers away from that route.
    EXPECT_EQ(0, mRegistration->Created()) << "neither route creates by class id";
}

TEST_F(CFilterWrapperTest, SeekingAndPassTimeGoToTheFilter) {
    CTestWrapper wrapper(&mGraph, "Source");
    double seconds = -1;
    // Without a filter each of these calls has to answer false, not fail on a null pointer.
    EXPECT_FALSE(wrapper.SetPosition(1.0));
    EXPECT_FALSE(wrapper.GetPosition(seconds));
    EXPECT_FALSE(wrapper.GetDuration(seconds));
    EXPECT_FALSE(wrapper.GetPassTime(seconds));
    EXPECT_FALSE(wrapper.HasSettings());
    wrapper.SetId(TestClassId(0x300), false, false, false);
    ASSERT_TRUE(wrapper.Create());
    ASSERT_TRUE(wrapper.SetPosition(1.23456789));
    ASSERT_TRUE(wrapper.GetPosition(seconds));
    // Positions are kept in units of 100 ns, which is seven decimals: 1.23456789 s is 12345678.9
    // units, cut to 12345678 and not rounded up to 12345679.
    EXPECT_DOUBLE_EQ(1.2345678, seconds);
    ASSERT_TRUE(wrapper.GetDuration(seconds));
    EXPECT_DOUBLE_EQ(2.0, seconds);
    ASSERT_TRUE(wrapper.GetPassTime(seconds));
    EXPECT_DOUBLE_EQ(4.25, seconds);
    EXPECT_FALSE(wrapper.HasSettings()) << "no property pages";
    EXPECT_TRUE(wrapper.GetStatus().IsEmpty());
}

// Each row sets whether prompts are allowed and whether the component is the program's own or a
// standard one. The box appears only if prompts are allowed and one of the two applies; an address
// is opened only for a standard component after OK.
TEST_F(CFilterWrapperTest, CreationFailuresPromptOnlyOnceAllowedAndOnlyForKnownComponents) {
    struct Case {
        bool allowed, own, standard;
        bool shown;
        int press;
        const char* text;
        bool opens;
    } cases[] = {
        {false, true, false, false, IDCANCEL, "", false},
        {true, false, false, false, IDCANCEL, "", false},
        {true, true, false, true, IDCANCEL,
         "Failed to create Missing Filter component.\nThis is usually caused by installation problems. "
         "Please "
         "reinstall the software.",
         false},
        {true, false, true, true, IDCANCEL,
         "Failed to create Missing Filter component.\nThis is a standard Microsoft component. This is "
         "usually "
         "caused by outdated DirectX installation.Would you like to install the latest DirectX?",
         false},
        {true, false, true, true, IDOK, nullptr, true},
    };
    for (const Case& c : cases) {
        gOpened.clear();
        CDirectShowFilter::sPromptError = c.allowed;
        CTestWrapper wrapper(&mGraph, "Missing Filter");
        // Nothing is registered under this id and no fallback is given, so every row fails to
        // create and only the prompt differs.
        wrapper.SetId(TestClassId(0x3FF), false, false, false);
        wrapper.SetComponent(c.own, c.standard);
        std::string shownText, button;
        // Create does not return while the error box is open, so the driver has to be in place
        // before the call. It reads the text first, because pressing the button closes the box.
        CModalDriver driver("Error", [&](HWND dialog) {
            char text[512] = "";
            ::GetDlgItemTextA(dialog, CErrorDialog::kTextStatic, text, sizeof text);
            shownText = text;
            CModalDriver::PressButton(dialog, c.press);
        });
        EXPECT_FALSE(wrapper.Create());
        EXPECT_EQ(c.shown, driver.Ran()) << c.allowed << c.own << c.standard;
        // The last row has no text to compare: it shows the same box as the row before and differs
        // only in the button pressed.
        if (c.text) {
            EXPECT_EQ(c.text, shownText);
        }
        EXPECT_EQ(c.opens ? 1u : 0u, gOpened.size());
        if (c.opens && !gOpened.empty()) {
            // A find result of 0 means that the address begins with "http", not merely that it
            // contains it.
            EXPECT_EQ(0u, gOpened[0].find("http")) << gOpened[0];
        }
    }
}
