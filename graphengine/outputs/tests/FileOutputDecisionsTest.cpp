/*
 * Checks what the file output stage decides without encoding anything. The stage under test makes
 * fake chains that log each request, so a test sets options, connects, and compares the log and
 * the settings the stage wrote back. Where a writer or multiplexer must exist, the test serves its
 * own filter under a class id and the stage creates it from there. Pins and wrappers belong to the
 * test's filter holder and must go before the graph does. The last group works on real files in a
 * temporary folder to check what happens to an existing file.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/chains/COutputFilter.h"
#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "mfcutils/dialogs/CRepeatPrompter.h"
#include "windowsutils/UFileUtils.h"

#include <mmreg.h>
#include <uuids.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const LONG kProductId = 63387;
const GUID kMpeg1Decoder = {0xFEB50740, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};

// A 25 frames/s picture of the colour format, VIDEOINFOHEADER.
CMediaType Picture(int color, int width, int height, REFERENCE_TIME frameTime = 400000) {
    // frameTime is in units of 100 ns: 400000 is 40 ms, and 10000000 / 400000 gives the 25
    // frames/s that the frame rate cases measure.
    return TestVideoType(color, width, height, false, frameTime);
}

CMediaType Mpeg4Picture(int width, int height) {
    CMediaType type = Picture(kColorYuy2, width, height);
    // Subtypes made from a four-character code differ only in Data1, so the YUY2 subtype serves as
    // the template for the remaining bytes.
    GUID subtype = MEDIASUBTYPE_YUY2;
    subtype.Data1 = MAKEFOURCC('M', 'P', '4', 'V');
    type.subtype = subtype;
    // The picture header names the format too and has to agree with the subtype. The cast holds
    // because Picture builds a VIDEOINFOHEADER.
    reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biCompression = subtype.Data1;
    return type;
}

class CTestWrapper : public CDirectShowFilter {
public:
    // Takes the class id at construction, so that Create() makes the filter the test has
    // registered under that id.
    CTestWrapper(CDirectShowGraph* graph, const char* name, const GUID& id) : CDirectShowFilter(graph, name) {
        SetId(id, false, false, false);
    }
};

// Filters of the test's own in the graph: each made from a class id that the
// test serves while the filter lives. The test can reach the made filter.
class TestFilters {
public:
    explicit TestFilters(CDirectShowGraph* graph) : mGraph(graph) {}
    // Pins point to their wrappers, and wrappers are made from the registered classes, so they are
    // cleared in that order. Spelling it out keeps the order right even if the members below are
    // rearranged.
    ~TestFilters() {
        mPins.clear();
        mWrappers.clear();
        mRegistrations.clear();
    }
    // A source with one output pin per type list; returns the wrapper pins.
    std::vector<CFilterPin*> Source(const std::vector<std::vector<CMediaType>>& pins) {
        // The number of registrations so far makes the id unique: the first source gets 0x500, the
        // second 0x501. Other tests use ids from 0x600 on, so one holder must stay below 256
        // sources.
        GUID id = TestClassId(0x500 + int(mRegistrations.size()));
        // Captures the type lists by value, because the registration lives on after the caller's
        // argument is gone.
        mRegistrations.emplace_back(new CTestClassRegistration(id, [pins] {
            CTestFilter* filter = new CTestFilter(GUID_NULL);
            for (size_t i = 0; i < pins.size(); ++i) {
                // The pin number is one character, giving "Out 0", "Out 1" and so on; this yields
                // digits for up to ten pins.
                WCHAR name[] = {'O', 'u', 't', ' ', WCHAR('0' + i), 0};
                CTestPin* pin = filter->AddPin(name, PINDIR_OUTPUT);
                for (const CMediaType& type : pins[i])
                    pin->Offer(type);
            }
            return filter;
        }));
        CTestWrapper* wrapper = new CTestWrapper(mGraph, "Source", id);
        mWrappers.emplace_back(wrapper);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(wrapper->Create());
        std::vector<CFilterPin*> result;
        for (size_t i = 0; i < pins.size(); ++i) {
            // The name stays empty and the pin is addressed by its index instead, so result[i]
            // belongs to the type list pins[i].
            CFilterPin* pin = new CFilterPin(wrapper, "", false);
            pin->SetIndex(int(i));
            mPins.emplace_back(pin);
            result.push_back(pin);
        }
        return result;
    }
    // The vector is a temporary, but the pin it points to is owned by mPins and stays valid until
    // this holder is destroyed.
    CFilterPin* VideoSource(const CMediaType& type) { return Source({{type}})[0]; }

private:
    CDirectShowGraph* mGraph;
    std::vector<std::unique_ptr<CTestClassRegistration>> mRegistrations;
    std::vector<std::unique_ptr<CTestWrapper>> mWrappers;
    std::vector<std::unique_ptr<CFilterPin>> mPins;
};

// A video chain that records what is asked of it. Each filter it is asked
// for may move its end to a pin the test gave.
class FakeVideoChain : public CVideoTransformChain {
public:
    FakeVideoChain(CDirectShowGraph* graph, CFilterPin* source) : CVideoTransformChain(graph, source) {}

    bool ConnectDecoder() override { return Note("decoder", mDecoderWorks); }
    bool ConnectTimeShift(double shift) override { return Note("time shift " + Number(shift), true); }
    bool ConnectScaler(unsigned short width, unsigned short height, unsigned short left, unsigned short right,
                       unsigned short top, unsigned short bottom, double, EColorFormat color, bool grey,
                       bool) override {
        // The two overloads log different first words, "crop scaler" and "scaler", which is how
        // the tests tell them apart. Edges are logged as left-right,top-bottom. Aspect ratios,
        // scaling mode and the last flag are not logged, so no test can check them here.
        return Note("crop scaler " + Number(width) + "x" + Number(height) + " " + Number(left) + "-" +
                        Number(right) + "," + Number(top) + "-" + Number(bottom) + " colour " +
                        Number(color) + (grey ? " grey" : ""),
                    true);
    }
    bool ConnectScaler(unsigned short width, unsigned short height, double, double, TVideoScaling,
                       EColorFormat color, bool grey, bool) override {
        return Note("scaler " + Number(width) + "x" + Number(height) + " colour " + Number(color) +
                        (grey ? " grey" : ""),
                    true);
    }
    bool ConnectSnapshot(CSnapshotOutput::EFrameCapture, CSnapshotOutput::EImageType, double seconds, bool,
                         unsigned short width, unsigned short height, const char* path) override {
        return Note("snapshot " + Number(seconds) + " " + Number(width) + "x" + Number(height) + " " + path,
                    true);
    }
    bool ConnectPulseRegulator(double rate, bool retime) override {
        return Note("pulse " + Number(rate) + (retime ? " retime" : ""), mPulseWorks);
    }
    bool ConnectColorConverter(EColorFormat color, bool) override {
        // Without a pin in mConverted the converter fails, which is the default. With one, the end
        // of the chain moves there, so the stage sees the converted format on its next look at the
        // output pin.
        bool works = Note("colour converter " + Number(color), mConverted != nullptr);
        if (works)
            mEnd = mConverted;
        return works;
    }
    bool ConnectEncoder(const char* name, const char*, unsigned short width, unsigned short height,
                        double rate, unsigned char quality, CHandle&) override {
        return Note(std::string("encoder ") + name + " " + Number(width) + "x" + Number(height) + " " +
                        Number(rate) + " q" + Number(quality),
                    true);
    }
    CFilterPin* GetOutputPin() override { return mEnd ? mEnd : CVideoTransformChain::GetOutputPin(); }

    // A stream prints doubles with up to six significant digits and no trailing zeros: 2.0 becomes
    // "2" and 29.97 stays "29.97", where std::to_string would give "2.000000". The expected logs
    // rely on this form.
    template <typename T> static std::string Number(T value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    std::vector<std::string> mLog;
    // Let a test make one step fail; the step is still logged.
    bool mDecoderWorks = true, mPulseWorks = true;
    CFilterPin* mConverted = nullptr; // the end after a colour converter
    CFilterPin* mEnd = nullptr;

    // Gives the chain a decoder with an id but creates no filter for it. That is enough for a
    // decision that looks at the decoder's id.
    void SetDecoder(const GUID& id) {
        mDecoder = new CDecoderFilter(mGraph, "Decoder");
        mDecoder->SetId(id, false, false, false);
    }

private:
    // Logs before the result is known to the stage, so a failed step is the last entry and shows
    // that nothing was asked for after it.
    bool Note(const std::string& what, bool works) {
        mLog.push_back(what);
        return works;
    }
};

class FakeAudioChain : public CAudioTransformChain {
public:
    FakeAudioChain(CDirectShowGraph* graph, CFilterPin* source) : CAudioTransformChain(graph, source) {}

    bool ConnectDecoder() override { return Note("decoder", mDecoded, true); }
    bool ConnectTimeShift(double) override { return Note("time shift", nullptr, true); }
    bool ConnectRechanneler() override { return Note("rechanneler", mRechanneled, true); }
    // The resampler is the one step here that fails without a pin. The others succeed even when
    // they have no pin to move the end to.
    bool ConnectResampler() override { return Note("resampler", mResampled, mResampled != nullptr); }
    bool ConnectEncoder(const char* name, const char*, ULONG rate, unsigned short channels,
                        unsigned short bits) override {
        return Note(std::string("encoder ") + name + " " + std::to_string(rate) + " " +
                        std::to_string(channels) + " " + std::to_string(bits),
                    nullptr, true);
    }
    // Until a step has moved the end, the base class answers with the pin the chain started from.
    CFilterPin* GetOutputPin() override { return mEnd ? mEnd : CAudioTransformChain::GetOutputPin(); }

    std::vector<std::string> mLog;
    // The ends after each filter; null leaves the end where it is.
    CFilterPin* mDecoded = nullptr;
    CFilterPin* mRechanneled = nullptr;
    CFilterPin* mResampled = nullptr;
    CFilterPin* mEnd = nullptr;

private:
    // A failed step leaves the end alone, so the stage would go on from the last format that
    // worked.
    bool Note(const std::string& what, CFilterPin* end, bool works) {
        mLog.push_back(what);
        if (works && end)
            mEnd = end;
        return works;
    }
};

// A writer of the test's own, with the pins it names.
class FakeWriter : public COutputFilter {
public:
    // The pins are members and already exist when the constructor body runs, so their search tags
    // can be set here.
    FakeWriter(CDirectShowGraph* graph, const GUID& id) : COutputFilter(graph, "Writer") {
        SetId(id, false, false, false);
        mVideo.SearchTag("Video", true);
        mAudio.SearchTag("Audio", true);
    }
    // The override has to run here: once the base destructor starts, a virtual call no longer
    // reaches this class and the two pins would be skipped.
    ~FakeWriter() override { Release(); }
    // Pins first, while the filter they belong to still exists.
    void Release() override {
        mVideo.Release();
        mAudio.Release();
        COutputFilter::Release();
    }
    CFilterPin* GetVideoInPin() override { return &mVideo; }
    CFilterPin* GetAudioInPin() override { return &mAudio; }

private:
    CFilterPin mVideo{this, "Video", true};
    CFilterPin mAudio{this, "Audio", true};
};

// An input side whose processing pins the test lists.
class FakeInput : public CInputFilters2 {
public:
    // The lists hold borrowed pins, which TestFilters owns. An index is not checked, so it must be
    // below the count given for that kind.
    explicit FakeInput(CDirectShowGraph* graph) : CInputFilters2(graph) {}
    int GetVideoPinCount(EOutputType) override { return int(video.size()); }
    CFilterPin* GetVideoPin(EOutputType, int index) override { return video[size_t(index)]; }
    int GetAudioPinCount(EOutputType) override { return int(audio.size()); }
    CFilterPin* GetAudioPin(EOutputType, int index) override { return audio[size_t(index)]; }
    int GetStreamPinCount() override { return 0; }
    CFilterPin* GetStreamPin(int) override { return nullptr; }
    int GetTotalSubtitlePinCount() override { return 0; }
    CFilterPin* GetSubtitlePin(int) override { return nullptr; }

    std::vector<CFilterPin*> video, audio;
};

// The file output with fake chains, and a fake writer or multiplexer when the
// test gives their class ids.
class TestFileOutput : public CFileOutputFilters2 {
public:
    explicit TestFileOutput(CDirectShowGraph* graph) : CFileOutputFilters2(graph) {}
    // Releases while this class is still whole, so the teardown happens before its members go.
    ~TestFileOutput() override { Release(); }

    bool CreateOutput() override {
        // With no class id given, the stage makes its own writer for the format; the rename,
        // overwrite and folder tests leave it that way.
        if (IsEqualGUID(mWriterId, GUID_NULL))
            return CFileOutputFilters2::CreateOutput();
        // A writer the stage already holds is kept, so calling this twice does not replace it.
        if (!mWriter)
            mWriter = new FakeWriter(mGraph, mWriterId);
        // The stage's settings go onto the writer before its filter is created, and the result
        // tells only whether that creation worked.
        ConfigureOutput();
        return mWriter->Create();
    }
    bool CreateMux() override {
        // The stage's own answer is used when no id is given. For the PSP format it succeeds and
        // leaves the multiplexer null.
        if (IsEqualGUID(mMuxId, GUID_NULL))
            return CFileOutputFilters2::CreateMux();
        mMultiplexer = new CMuxFilter(mGraph, "Mux");
        mMultiplexer->SetId(mMuxId, false, false, false);
        return mMultiplexer->Create();
    }

    CVideoTransformChain* NewVideoChain(CFilterPin* pin) override {
        FakeVideoChain* chain = new FakeVideoChain(mGraph, pin);
        // Runs before the stage sees the chain, so the pins and failures a test chooses are in
        // place for the first request.
        if (mSetUpVideo)
            mSetUpVideo(*chain);
        // Borrowed pointers: they stay valid only as long as the stage keeps its chains, so a test
        // reads the logs before it releases the stage.
        mVideoChains.push_back(chain);
        return chain;
    }
    CAudioTransformChain* NewAudioChain(CFilterPin* pin) override {
        FakeAudioChain* chain = new FakeAudioChain(mGraph, pin);
        if (mSetUpAudio)
            mSetUpAudio(*chain);
        mAudioChains.push_back(chain);
        return chain;
    }

    GUID mWriterId = GUID_NULL, mMuxId = GUID_NULL;
    std::function<void(FakeVideoChain&)> mSetUpVideo;
    std::function<void(FakeAudioChain&)> mSetUpAudio;
    // Every chain made, for their logs; the stage owns them.
    std::vector<FakeVideoChain*> mVideoChains;
    std::vector<FakeAudioChain*> mAudioChains;
};

class OutputDecisions : public ::testing::Test {
protected:
    // Also runs for the suite derived from this one. The product id is made once for the process,
    // while AddSpecialTypes is called again for each suite.
    static void SetUpTestSuite() {
        static StApplicationId product(kProductId);
        CFormatTypes::sFormatTypes().AddSpecialTypes();
    }
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_TRUE(mGraph.Create());
        mFilters.reset(new TestFilters(&mGraph));
    }
    // The reverse of SetUp. The graph is released here and not left to its destructor, which runs
    // after TearDown, when COM has been closed on this thread.
    void TearDown() override {
        mFilters.reset();
        mGraph.Release();
        CoUninitialize();
    }

    CDirectShowGraph mGraph;
    std::unique_ptr<TestFilters> mFilters;
};

// The range kept is 1 to 99: 0 rises to 1, and 100 and 255 both fall to 99, while values inside
// pass unchanged.
TEST(OutputQuality, LimitQualityKeepsTheEncodersRange) {
    const struct { int in, out; } cases[] = {{0, 1}, {1, 1}, {50, 50}, {99, 99}, {100, 99}, {255, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, CMultiplexOutputFilters2::LimitQuality(static_cast<unsigned char>(c.in))) << c.in;
}

// Runs one option set per case through ConnectVideoChain and reads from the log whether a scaler
// was asked for, and which kind. The size the stage settled on is checked as well, because it is
// stored back in the stage and must be right even when no scaler is used.
TEST_F(OutputDecisions, ScalerWhenSizeCropAspectColourOrGreyAskForIt) {
    struct Case {
        const char* name;
        ESplitterType type;
        int color, inWidth, inHeight;
        bool keepSize;
        // With keepSize these two are ignored and replaced: "kept size" asks for 368x208 and ends
        // with the source's 720x480. A source of 718x478 becomes 720x480, and that change alone
        // calls for the scaler.
        int width, height;
        // Edges and not margins: left 8 and right 712 leave 712 - 8 = 704 columns. Four zeros mean
        // no crop, and edges that enclose the whole picture count as none.
        int cropLeft, cropTop, cropRight, cropBottom;
        double outputAspect; // 0: the measured one
        // Decides whether a different aspect matters. Going into 16:9 at an unchanged size,
        // letterbox needs the scaler and stretch does not.
        TVideoScaling scaling;
        bool grey;
        // crop is compared only when a scaler is expected and found.
        bool need, crop;
        int decidedWidth, decidedHeight;
    };
    const Case cases[] = {
        {"smaller output", kSplitterPspMpeg4, kColorYuy2, 720, 480, false, 368, 208, 0, 0, 0, 0, 0,
         kVideoScalingStretch, false, true, false, 368, 208},
        {"kept size", kSplitterPspMpeg4, kColorYuy2, 720, 480, true, 368, 208, 0, 0, 0, 0, 0,
         kVideoScalingStretch, false, false, false, 720, 480},
        {"kept size to the codec's blocks", kSplitterPspMpeg4, kColorYuy2, 718, 478, true, 0, 0, 0, 0, 0, 0,
         0, kVideoScalingStretch, false, true, false, 720, 480},
        {"crop of the whole picture is none", kSplitterPspMpeg4, kColorYuy2, 720, 480, true, 0, 0, 0, 0, 720,
         480, 0, kVideoScalingStretch, false, false, false, 720, 480},
        {"crop", kSplitterPspMpeg4, kColorYuy2, 720, 480, true, 0, 0, 8, 0, 712, 480, 0, kVideoScalingStretch,
         false, true, true, 704, 480},
        {"crop into the output size", kSplitterPspMpeg4, kColorYuy2, 720, 480, false, 320, 240, 8, 0, 712,
         480, 0, kVideoScalingStretch, false, true, true, 320, 240},
        {"letterbox into another aspect", kSplitterPspMpeg4, kColorYuy2, 720, 480, true, 0, 0, 0, 0, 0, 0,
         16.0 / 9, kVideoScalingLetterBox, false, true, false, 720, 480},
        {"stretch into another aspect", kSplitterPspMpeg4, kColorYuy2, 720, 480, true, 0, 0, 0, 0, 0, 0,
         16.0 / 9, kVideoScalingStretch, false, false, false, 720, 480},
        {"grey", kSplitterPspMpeg4, kColorYuy2, 720, 480, true, 0, 0, 0, 0, 0, 0, 0, kVideoScalingStretch,
         true, true, false, 720, 480},
        {"media format wants RGB", kSplitterWindowsMedia, kColorYuy2, 720, 480, true, 0, 0, 0, 0, 0, 0, 0,
         kVideoScalingStretch, false, true, false, 720, 480},
        {"media format gets RGB", kSplitterWindowsMedia, kColorRgb24, 720, 480, true, 0, 0, 0, 0, 0, 0, 0,
         kVideoScalingStretch, false, false, false, 720, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideoChain chain(&mGraph, mFilters->VideoSource(Picture(c.color, c.inWidth, c.inHeight)));
        unsigned short inWidth = 0, inHeight = 0;
        double measured = 0;
        // The aspect measured here serves as input and, unless a case names another, as output, so
        // aspect asks for nothing in the remaining cases.
        ASSERT_TRUE(chain.GetVideoSize(inWidth, inHeight, measured));
        TestFileOutput output(&mGraph);
        output.SetSplitterType(c.type);
        output.SetVideoKeepSize(c.keepSize);
        output.SetVideoWidth(static_cast<unsigned short>(c.width));
        output.SetVideoHeight(static_cast<unsigned short>(c.height));
        output.SetVideoCropLeft(static_cast<unsigned short>(c.cropLeft));
        output.SetVideoCropTop(static_cast<unsigned short>(c.cropTop));
        output.SetVideoCropRight(static_cast<unsigned short>(c.cropRight));
        output.SetVideoCropBottom(static_cast<unsigned short>(c.cropBottom));
        output.SetVideoInputAspectRatio(measured);
        output.SetVideoOutputAspectRatio(c.outputAspect ? c.outputAspect : measured);
        output.SetVideoScaling(c.scaling);
        output.SetVideoGreyScale(c.grey);
        output.SetVideoRegulateTimecode(false);
        // Equal to the source's rate and with no time code regulation, so no pulse regulator adds
        // an entry.
        output.SetVideoFrameRate(25);
        EXPECT_TRUE(output.ConnectVideoChain(&chain, 0));
        // The source is not compressed and no start time is set, so a scaler, if any, is the first
        // entry. The empty test comes first because mLog[0] must exist. The search finds both
        // overloads, since "crop scaler" contains "scaler".
        bool scaled = !chain.mLog.empty() && chain.mLog[0].find("scaler") != std::string::npos;
        EXPECT_EQ(c.need, scaled);
        if (scaled) {
            EXPECT_EQ(c.crop, chain.mLog[0].compare(0, 4, "crop") == 0) << chain.mLog[0];
        }
        EXPECT_EQ(c.decidedWidth, output.GetVideoWidth());
        EXPECT_EQ(c.decidedHeight, output.GetVideoHeight());
    }
}

TEST_F(OutputDecisions, ScalerNamesTheCropAndTheColourOfTheFormat) {
    FakeVideoChain crop(&mGraph, mFilters->VideoSource(Picture(kColorYuy2, 720, 576)));
    TestFileOutput output(&mGraph);
    output.SetSplitterType(kSplitterWindowsMedia);
    output.SetVideoKeepSize(true);
    output.SetVideoCropLeft(16);
    output.SetVideoCropRight(704);
    output.SetVideoCropTop(8);
    output.SetVideoCropBottom(568);
    bool cropped = false;
    unsigned short width = 0, height = 0;
    // Returns its findings through the arguments: 704 - 16 = 688 columns and 568 - 8 = 560 rows,
    // with cropped set because the edges lie inside 720x576.
    EXPECT_TRUE(output.NeedScaler(&crop, width, height, cropped));
    EXPECT_TRUE(cropped);
    EXPECT_EQ(688, width);
    EXPECT_EQ(560, height);
    EXPECT_TRUE(output.ConnectVideoScaler(&crop));
    // One entry after both calls: NeedScaler decides without touching the chain, and
    // ConnectVideoScaler decides again for itself before it connects.
    EXPECT_EQ(std::vector<std::string>{"crop scaler 688x560 16-704,8-568 colour 103"}, crop.mLog);

    // Pictures of the platform's MPEG-1 decoder always pass the scaler.
    FakeVideoChain mpeg1(&mGraph, mFilters->VideoSource(Picture(kColorYuy2, 352, 288)));
    mpeg1.SetDecoder(kMpeg1Decoder);
    TestFileOutput keep(&mGraph);
    keep.SetSplitterType(kSplitterPspMpeg4);
    keep.SetVideoKeepSize(true);
    // Equal aspects, a kept size and no crop leave the decoder's id as the only thing that can ask
    // for a scaler.
    keep.SetVideoInputAspectRatio(352.0 / 288);
    keep.SetVideoOutputAspectRatio(352.0 / 288);
    EXPECT_TRUE(keep.NeedScaler(&mpeg1, width, height, cropped));
    // The same picture without that decoder is the counterpart: here no scaler is needed.
    FakeVideoChain other(&mGraph, mFilters->VideoSource(Picture(kColorYuy2, 352, 288)));
    EXPECT_FALSE(keep.NeedScaler(&other, width, height, cropped));
}

// The regulator is expected when the wanted rate differs from the input's or when the time code is
// to be regulated. The two media formats never get one, even with regulation on, yet the rate is
// still decided for them.
TEST_F(OutputDecisions, PulseRegulatorByFrameRateAndTimeCode) {
    struct Case {
        const char* name;
        ESplitterType type;
        bool keepRate;
        // A rate of 0 turns into 30. configuredInput is the rate set for the source, and 0 means
        // that none is set, so the measured 25 counts.
        double rate, configuredInput;
        bool regulate;
        bool need;
        // With keepRate the wanted rate of 10 is dropped for the source's: 25 as measured, or 24
        // when that was configured.
        double decided;
        // Set in the one case where the configured 24 contradicts the measured 25 without
        // keepRate: output and configured rate agree, but the pictures have to be timed anew.
        bool retime;
    };
    // The source runs at 25 frames/s.
    const Case cases[] = {
        {"no rate is 30", kSplitterPspMpeg4, false, 0, 0, false, true, 30, false},
        {"same rate", kSplitterPspMpeg4, false, 25, 0, false, false, 25, false},
        {"other rate", kSplitterPspMpeg4, false, 29.97, 0, false, true, 29.97, false},
        {"time code regulated", kSplitterPspMpeg4, false, 25, 0, true, true, 25, false},
        {"kept rate", kSplitterPspMpeg4, true, 10, 0, false, false, 25, false},
        {"kept configured rate", kSplitterPspMpeg4, true, 10, 24, false, false, 24, false},
        {"configured input differs", kSplitterPspMpeg4, false, 24, 24, false, true, 24, true},
        {"media format", kSplitterWindowsMedia, false, 0, 0, true, false, 30, false},
        {"media profile", kSplitterWmProfile, false, 29.97, 0, true, false, 29.97, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideoChain chain(&mGraph, mFilters->VideoSource(Picture(kColorYuy2, 320, 240)));
        TestFileOutput output(&mGraph);
        output.SetSplitterType(c.type);
        output.SetVideoKeepFrameRate(c.keepRate);
        output.SetVideoFrameRate(c.rate);
        output.SetVideoInFrameRate(c.configuredInput);
        output.SetVideoRegulateTimecode(c.regulate);
        // True also when no regulator is needed; false is left for one that was needed and failed.
        EXPECT_TRUE(output.ConnectVideoPulseRegulator(&chain));
        // ASSERT, because the lines below read mLog[0], which an empty log does not have.
        ASSERT_EQ(c.need ? 1u : 0u, chain.mLog.size());
        if (c.need) {
            EXPECT_EQ("pulse " + FakeVideoChain::Number(c.decided) + (c.retime ? " retime" : ""),
                      chain.mLog[0]);
        }
        EXPECT_NEAR(c.decided, output.GetVideoFrameRate(), 1e-9);
    }
}

// The order is time shift, decoder, scaler, snapshot, pulse regulator. The decoder is asked for
// only by a compressed source. A decoder or regulator that fails ends the chain at that entry and
// makes the whole connection fail. No encoder appears in the logs for this format.
TEST_F(OutputDecisions, VideoChainOrderAndWhatStopsIt) {
    // The fake chain only logs the path, so no picture is written there.
    std::string thumbnail = "Z:\\tmp\\thumb.THM";
    struct Case {
        const char* name;
        bool compressed, decoderWorks, pulseWorks;
        bool connected;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"decoded source",
         false,
         true,
         true,
         true,
         {"time shift 1.5", "scaler 320x240 colour 0", "snapshot 2 120x90 " + thumbnail, "pulse 29.97"}},
        {"compressed source",
         true,
         true,
         true,
         true,
         {"time shift 1.5", "decoder", "scaler 320x240 colour 0", "snapshot 2 120x90 " + thumbnail,
          "pulse 29.97"}},
        {"no decoder", true, false, true, false, {"time shift 1.5", "decoder"}},
        {"no pulse regulator",
         false,
         true,
         false,
         false,
         {"time shift 1.5", "scaler 320x240 colour 0", "snapshot 2 120x90 " + thumbnail, "pulse 29.97"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The MP4V subtype is what marks the source as compressed. Both sources have 640x360, so
        // the scaler to 320x240 is asked for either way.
        CFilterPin* source =
            mFilters->VideoSource(c.compressed ? Mpeg4Picture(640, 360) : Picture(kColorYuy2, 640, 360));
        FakeVideoChain chain(&mGraph, source);
        chain.mDecoderWorks = c.decoderWorks;
        chain.mPulseWorks = c.pulseWorks;
        TestFileOutput output(&mGraph);
        output.SetSplitterType(kSplitterPspMpeg4);
        // Each of these settings brings in one step: a start time the shift, the size the scaler,
        // the rate the regulator, and the capture settings the snapshot.
        output.SetStartTime(1.5);
        output.SetVideoWidth(320);
        output.SetVideoHeight(240);
        output.SetVideoFrameRate(29.97);
        output.SetThumbnailFrameCapture(CSnapshotOutput::kCaptureOneFrame);
        output.SetThumbnailCaptureTime(2);
        output.SetThumbnailWidth(120);
        output.SetThumbnailHeight(90);
        output.SetThumbnailFilePath(thumbnail.c_str());
        EXPECT_EQ(c.connected, output.ConnectVideoChain(&chain, 0));
        EXPECT_EQ(c.log, chain.mLog);
    }

    // A format without pictures takes no video chain; one not wanted neither.
    FakeVideoChain chain(&mGraph, mFilters->VideoSource(Picture(kColorYuy2, 320, 240)));
    TestFileOutput audioOnly(&mGraph);
    audioOnly.SetSplitterType(kSplitterMp3);
    EXPECT_FALSE(audioOnly.ConnectVideoChain(&chain, 0));
    TestFileOutput unwanted(&mGraph);
    unwanted.SetSplitterType(kSplitterPspMpeg4);
    unwanted.SetWantsVideo(false);
    EXPECT_FALSE(unwanted.ConnectVideoChain(&chain, 0));
    // Both refusals shared one chain, so an empty log shows that neither stage touched it before
    // saying no.
    EXPECT_TRUE(chain.mLog.empty());
}

// The target is 24000 Hz, stereo, 16 bits. Six channels are first brought to two and then
// resampled from 48000. Mono at the right rate goes straight to the resampler, since the channel
// count still differs. For the media format nothing is asked, even at another rate.
TEST_F(OutputDecisions, AudioChainRechannelsSixChannelsAndResamplesToTheSettings) {
    struct Case {
        const char* name;
        ESplitterType type;
        int channels;
        ULONG rate;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"six channels", kSplitterPspMpeg4, 6, 48000, {"rechanneler", "resampler"}},
        {"stereo at another rate", kSplitterPspMpeg4, 2, 48000, {"resampler"}},
        {"stereo at the rate", kSplitterPspMpeg4, 2, 24000, {}},
        {"mono", kSplitterPspMpeg4, 1, 24000, {"resampler"}},
        {"media format resamples itself", kSplitterWindowsMedia, 2, 48000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three pins for three stages of the sound: as it comes from the source, as stereo at the
        // same rate after the rechanneler, and in the target format after the resampler. The fake
        // steps move the chain's end from one to the next, so the stage decides on real formats.
        std::vector<CFilterPin*> pins = mFilters->Source({{TestAudioType(c.rate, WORD(c.channels), 16)},
                                                          {TestAudioType(c.rate, 2, 16)},
                                                          {TestAudioType(24000, 2, 16)}});
        FakeAudioChain chain(&mGraph, pins[0]);
        chain.mRechanneled = pins[1];
        chain.mResampled = pins[2];
        TestFileOutput output(&mGraph);
        output.SetSplitterType(c.type);
        output.SetAudioSampleRate(24000);
        output.SetAudioChannelCount(2);
        output.SetAudioBitsPerSample(16);
        EXPECT_TRUE(output.ConnectAudioChain(&chain));
        EXPECT_EQ(c.log, chain.mLog);
    }
}

TEST_F(OutputDecisions, KeptAudioSettingsFollowTheSourceAndTheCodecsFit) {
    CAudioCodecsInfo codecs(true);
    // The new table must have become the one behind sInfo, since the stage looks up its codec
    // there. It stays so at least as long as this test uses it.
    ASSERT_EQ(&codecs, CAudioCodecsInfo::sInfo);
    CAudioCodecInfo* codec = codecs.Add("Test Audio Codec", "");
    codec->SetSupported(kSplitterAvi, true);
    codec->SetId(TestClassId(0x600));
    // Two settings with different bit rates, so the 128000 expected below proves that the one at
    // 44100 was taken and not the one at 48000 with 192000.
    codec->AddSetting(44100, 2, 16, 128000);
    codec->AddSetting(48000, 2, 16, 192000);

    std::vector<CFilterPin*> pins =
        mFilters->Source({{TestAudioType(44100, 6, 16)}, {TestAudioType(44100, 2, 16)}});
    FakeAudioChain chain(&mGraph, pins[0]);
    chain.mRechanneled = pins[1];
    TestFileOutput output(&mGraph);
    output.SetSplitterType(kSplitterAvi);
    output.SetAudioCodecName("Test Audio Codec", "");
    // Kept settings follow the source, but through what the codec offers: the source has 44100 Hz
    // and six channels, the codec only stereo, so the result is 44100, 2, 16.
    output.SetAudioKeepSettings(true);
    EXPECT_TRUE(output.UseAudioCodecFilter());
    EXPECT_TRUE(output.ConnectAudioChain(&chain));
    EXPECT_EQ(44100u, output.GetAudioSampleRate());
    EXPECT_EQ(2, output.GetAudioChannelCount());
    EXPECT_EQ(16, output.GetAudioBitsPerSample());
    EXPECT_EQ(128000u, output.GetAudioBitrate());
    // No resampler in between: after the rechanneler the sound already matches the codec's
    // setting.
    EXPECT_EQ((std::vector<std::string>{"rechanneler", "encoder Test Audio Codec 44100 2 16"}), chain.mLog);

    // A virtual codec without a filter is the writer's own: no encoder.
    codec->SetId(GUID_NULL);
    codec->SetVirtual(true);
    // The two questions part here: the codec is still in use, but there is no filter to put into
    // the graph.
    EXPECT_TRUE(output.UseAudioCodec());
    EXPECT_FALSE(output.UseAudioCodecFilter());
    // Not for a format the codec does not support.
    output.SetSplitterType(kSplitterMatroska);
    // The codec was marked as supported for AVI alone, so changing the format is enough to turn it
    // off.
    EXPECT_FALSE(output.UseAudioCodec());
}

TEST_F(OutputDecisions, RawWriterRefusalsAreRetriedBehindAConverterAndAResampler) {
    const GUID writerId = TestClassId(0x610);
    // The writer takes I420 pictures and float samples only.
    CMediaType floats = TestAudioType(24000, 2, 16, WAVE_FORMAT_IEEE_FLOAT);
    // The registered filter offers one type per pin, so YUY2 pictures and PCM samples are refused
    // on the first try and the stage has to find another way.
    CTestClassRegistration writer(writerId, [floats] {
        CTestFilter* filter = new CTestFilter(GUID_NULL);
        filter->AddPin(L"Video In", PINDIR_INPUT)->Offer(Picture(kColorI420, 320, 240));
        filter->AddPin(L"Audio In", PINDIR_INPUT)->Offer(floats);
        return filter;
    });
    struct Case {
        const char* name;
        bool converterHelps, resamplerHelps;
        bool connected;
    };
    const Case cases[] = {
        {"both retried", true, true, true},
        {"picture refused", false, true, false},
        {"sound refused", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already made a graph; each case replaces it so that no filter is left
        // from the case before. The holder goes first, as in TearDown, because its wrappers point
        // to the graph.
        mFilters.reset();
        mGraph.Release();
        ASSERT_TRUE(mGraph.Create());
        mFilters.reset(new TestFilters(&mGraph));
        // In pairs: pin 0 is refused and pin 1 is what a converter would deliver; pin 2 is refused
        // and pin 3 is what a resampler would deliver.
        std::vector<CFilterPin*> pins = mFilters->Source({{Picture(kColorYuy2, 320, 240)},
                                                          {Picture(kColorI420, 320, 240)},
                                                          {TestAudioType(24000, 2, 16)},
                                                          {floats}});
        FakeInput input(&mGraph);
        input.video = {pins[0]};
        input.audio = {pins[2]};
        TestFileOutput output(&mGraph);
        output.mWriterId = writerId;
        // Captures by reference, which holds because output is destroyed at the end of the same
        // pass, before pins and the case.
        output.mSetUpVideo = [&](FakeVideoChain& chain) {
            chain.mConverted = c.converterHelps ? pins[1] : nullptr;
        };
        output.mSetUpAudio = [&](FakeAudioChain& chain) {
            chain.mResampled = c.resamplerHelps ? pins[3] : nullptr;
        };
        output.SetSplitterType(kSplitterPspMpeg4);
        output.SetFilePath("Z:\\tmp\\qv decisions raw.mp4");
        output.SetFileOption(kFileReplaceOverwrite);
        // Size, aspect (320 / 240 = 4 / 3) and frame rate match the source, so neither a scaler
        // nor a regulator is asked for. The converter in the log can then come only from the
        // writer's refusal.
        output.SetVideoKeepSize(true);
        output.SetVideoInputAspectRatio(4.0 / 3);
        output.SetVideoFrameRate(25);
        output.SetVideoRegulateTimecode(false);
        output.SetAudioSampleRate(24000);
        EXPECT_EQ(c.connected, output.Connect(&input));
        EXPECT_EQ(nullptr, output.GetMultiplexer());
        // Read even after a failed Connect, so the stage has to keep its chains until Release.
        ASSERT_EQ(1u, output.mVideoChains.size());
        EXPECT_EQ(std::vector<std::string>{"colour converter 0"}, output.mVideoChains[0]->mLog);
        // A refused picture already fails the connection, so the sound is looked at only where the
        // converter helped.
        if (c.converterHelps) {
            ASSERT_EQ(1u, output.mAudioChains.size());
            EXPECT_EQ(std::vector<std::string>{"resampler"}, output.mAudioChains[0]->mLog);
        }
        if (c.connected) {
            ASSERT_TRUE(output.GetWriter());
            EXPECT_NE(nullptr, output.GetWriter()->GetVideoInPin()->GetConnectedPin());
            EXPECT_NE(nullptr, output.GetWriter()->GetAudioInPin()->GetConnectedPin());
        }
        output.Release();
    }
}

// The order tried is the multiplexer's pass time, its position, the writer's pass time, then the
// writer's position. The values 3, 5 and 1 differ, so the answer tells which source gave it. Even
// a multiplexer that only knows its position goes before a writer with a pass time.
TEST_F(OutputDecisions, PositionPrefersTheMultiplexersPassTime) {
    const GUID muxId = TestClassId(0x620), writerId = TestClassId(0x621);
    struct Case {
        const char* name;
        bool mux;
        double muxPass, writerPass; // below 0: none
        bool muxSeeks, writerSeeks;
        bool answers;
        double seconds;
    };
    // Seeking filters report their first pin's current position, 1.0 s here.
    const Case cases[] = {
        {"multiplexer pass time", true, 3, 5, true, true, true, 3},
        {"multiplexer position", true, -1, 5, true, true, true, 1},
        {"writer pass time", true, -1, 5, false, true, true, 5},
        {"writer pass time without a multiplexer", false, 3, 5, true, true, true, 5},
        {"writer position", false, -1, -1, false, true, true, 1},
        {"nothing answers", true, -1, -1, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captures the case by reference. The registrations are declared before the stage and so
        // outlive it within one pass.
        CTestClassRegistration mux(muxId, [&] {
            CTestFilter* filter = new CTestFilter(GUID_NULL);
            filter->AddPin(L"Video In", PINDIR_INPUT)->EnableSeeking(false);
            // In units of 100 ns, so 10000000 is 1 s.
            filter->Pin(0)->mCurrent = 10000000;
            filter->mAnswersSeeking = c.muxSeeks;
            filter->mPassTime = c.muxPass;
            return filter;
        });
        CTestClassRegistration writer(writerId, [&] {
            CTestFilter* filter = new CTestFilter(GUID_NULL);
            filter->AddPin(L"Video In", PINDIR_INPUT)->EnableSeeking(false);
            filter->Pin(0)->mCurrent = 10000000;
            filter->mAnswersSeeking = c.writerSeeks;
            filter->mPassTime = c.writerPass;
            return filter;
        });
        TestFileOutput output(&mGraph);
        output.SetSplitterType(kSplitterPspMpeg4);
        output.mWriterId = writerId;
        // Without an id the stage's own CreateMux runs, which succeeds with no multiplexer for
        // this format; the pass time of 3 is then never asked for.
        if (c.mux)
            output.mMuxId = muxId;
        ASSERT_TRUE(output.CreateMux());
        ASSERT_TRUE(output.CreateOutput());
        double seconds = -1;
        // Nothing is connected or run: the position comes from the filters alone, once both have
        // been created.
        EXPECT_EQ(c.answers, output.GetPosition(seconds));
        if (c.answers) {
            EXPECT_DOUBLE_EQ(c.seconds, seconds);
        }
        output.Release();
    }
}

// A batch's shared prompter whose answer already stands for all items.
class AnsweredPrompter : public CRepeatPrompter {
public:
    // With both members set in advance the answer is already there, so a test does not stop at a
    // dialog.
    explicit AnsweredPrompter(bool yes) {
        mApplyToAll = true;
        mAnswer = yes;
    }
};

class ExistingFiles : public OutputDecisions {
protected:
    void SetUp() override {
        OutputDecisions::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs at the same time out of each other's folder. The
        // temporary path already ends in a backslash.
        mFolder = std::string(temp) + "qv file output " + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(mFolder.c_str(), nullptr);
    }
    // A folder can be removed only when it is empty, so files go first and then the folders from
    // the deepest up. Names that were never created just fail to delete.
    void TearDown() override {
        for (const std::string& name : mMade)
            DeleteFileA(name.c_str());
        RemoveDirectoryA((mFolder + "\\new\\deeper").c_str());
        RemoveDirectoryA((mFolder + "\\new").c_str());
        RemoveDirectoryA(mFolder.c_str());
        OutputDecisions::TearDown();
    }
    // Notes a name for deletion without creating the file, so it also serves for files the stage
    // may write.
    std::string Path(const std::string& name) {
        std::string path = mFolder + "\\" + name;
        mMade.push_back(path);
        return path;
    }
    // The default text is what the tests read back to see that the file was left as it was.
    std::string Make(const std::string& name, const std::string& text = "the user's") {
        std::string path = Path(name);
        UFileUtils::WriteFile(path.c_str(), reinterpret_cast<const unsigned char*>(text.data()),
                              DWORD(text.size()));
        return path;
    }
    // A file that cannot be read gives a text of its own, so a lost file shows up in the
    // comparison as "(missing)" and not as an empty one.
    static std::string Read(const std::string& path) {
        CHandle data;
        if (!UFileUtils::ReadFile(path.c_str(), data))
            return "(missing)";
        return std::string(reinterpret_cast<const char*>(data.GetBuffer()), data.GetSize());
    }
    // A stage for the existing file, writing the format.
    std::unique_ptr<TestFileOutput> Stage(const std::string& path, EFileReplace option, ESplitterType type,
                                          CRepeatPrompter* prompter = nullptr) {
        std::unique_ptr<TestFileOutput> stage(new TestFileOutput(&mGraph));
        stage->SetSplitterType(type);
        stage->SetFilePath(path.c_str());
        stage->SetFileOption(option);
        // The tests pass a prompter from their own stack, declared before the stage, so it
        // outlives the stage.
        stage->SetFilePrompter(prompter);
        return stage;
    }

    std::string mFolder;
    std::vector<std::string> mMade;
};

TEST_F(ExistingFiles, RenameTakesTheFirstFreeNumberInTheSameFolder) {
    std::string movie = Make("movie.mp4");
    Make("movie_2.mp4");
    Path("movie_3.mp4");
    auto stage = Stage(movie, kFileReplaceRename, kSplitterPspMpeg4);
    EXPECT_TRUE(stage->PrepareOutput(nullptr));
    // Numbers start at 2: movie.mp4 and movie_2.mp4 exist, so movie_3.mp4 is the first free one.
    // The new path is stored in the stage, where callers must read it after PrepareOutput.
    EXPECT_EQ(mFolder + "\\movie_3.mp4", std::string(stage->GetFilePath()));
    EXPECT_EQ("the user's", Read(movie));
    EXPECT_EQ("the user's", Read(mFolder + "\\movie_2.mp4"));

    // A free name is kept as it is.
    std::string free = Path("free.mp4");
    auto fresh = Stage(free, kFileReplaceRename, kSplitterPspMpeg4);
    EXPECT_TRUE(fresh->PrepareOutput(nullptr));
    EXPECT_EQ(free, std::string(fresh->GetFilePath()));
}

TEST_F(ExistingFiles, OverwriteLeavesTheFileToTheWriterAndAsksNothing) {
    std::string movie = Make("movie.mp4");
    // A prompter that would refuse shows that nothing was asked.
    AnsweredPrompter no(false);
    auto stage = Stage(movie, kFileReplaceOverwrite, kSplitterPspMpeg4, &no);
    EXPECT_TRUE(stage->PrepareOutput(nullptr));
    EXPECT_EQ(movie, std::string(stage->GetFilePath()));
    // Preparing neither deletes nor empties the file, in contrast to a yes from the prompter,
    // which removes it at this point.
    EXPECT_EQ("the user's", Read(movie));
}

TEST_F(ExistingFiles, SharedPrompterAnswerCoversTheNextItems) {
    AnsweredPrompter yes(true);
    std::string first = Make("first.mp4");
    std::string second = Make("second.mp4");
    EXPECT_TRUE(Stage(first, kFileReplaceAsk, kSplitterPspMpeg4, &yes)->PrepareOutput(nullptr));
    // The stage was a temporary and is gone by now, so the file was removed while preparing,
    // before any writer existed.
    EXPECT_FALSE(UFileUtils::FileExist(first.c_str()));
    EXPECT_TRUE(Stage(second, kFileReplaceAsk, kSplitterPspMpeg4, &yes)->PrepareOutput(nullptr));
    EXPECT_FALSE(UFileUtils::FileExist(second.c_str()));

    AnsweredPrompter no(false);
    std::string kept = Make("kept.mp4");
    auto refused = Stage(kept, kFileReplaceAsk, kSplitterPspMpeg4, &no);
    FakeInput input(&mGraph);
    // A refusal has to stop the connection as a whole and leave the file with its contents.
    EXPECT_FALSE(refused->Connect(&input));
    EXPECT_EQ("the user's", Read(kept));
}

TEST_F(ExistingFiles, UploadNeverAsksAndUnknownOptionsRefuse) {
    std::string local = Make("upload.jpg");
    AnsweredPrompter no(false);
    // The prompter would refuse, so a true result shows that it was not consulted for this format.
    EXPECT_TRUE(Stage(local, kFileReplaceAsk, kSplitterImageUpload, &no)->CanCreateFile());
    EXPECT_EQ("the user's", Read(local));
    // 7 matches none of the options used here; an unknown value has to end in a refusal, not in
    // overwriting.
    EXPECT_FALSE(Stage(local, static_cast<EFileReplace>(7), kSplitterPspMpeg4)->CanCreateFile());
    EXPECT_EQ("the user's", Read(local));
}

TEST_F(ExistingFiles, MissingFoldersAreMadeAndThePspFormatHasNoMultiplexer) {
    // Not noted for deletion, since preparing makes only the folders. TearDown removes these two
    // by name.
    std::string movie = mFolder + "\\new\\deeper\\M4V10001.MP4";
    auto stage = Stage(movie, kFileReplaceAsk, kSplitterPspMpeg4);
    EXPECT_TRUE(stage->PrepareOutput(nullptr));
    DWORD attributes = GetFileAttributesA((mFolder + "\\new\\deeper").c_str());
    // Must come before the bit test: INVALID_FILE_ATTRIBUTES has all bits set, so a missing folder
    // would otherwise pass as a directory.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(nullptr, stage->GetMultiplexer());
    EXPECT_EQ(nullptr, stage->GetMultiplexer2());
}

} // namespace
