// The conversion and handheld administrators through their public operations,
// on scripted jobs that build no graph: thumbnail time, path and scaling,
// stall time-outs with the single rebuild through the older source, and the
// Windows Media end rule.
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/loops/CPspConversionAdministrator.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CGraphMonitor.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "platform/gtest/WineGTest.h"

#include <mmsystem.h>

#include <string>
#include <vector>

namespace {

// A job without a graph: Create only builds the input chain, so the input id
// and the stall time-out it chose can be read; the fraction done is scripted.
template <class TBase> class CScriptedConversion : public TBase {
public:
    // The base class depends on the template parameter, so its members are found only through
    // this->. The input chain is released here because Create below built it without a graph.
    ~CScriptedConversion() override { this->ReleaseInputFilters(); }

    // Replaces the base's Create entirely. The old chain goes first, so a rebuild starts from an
    // empty error text and a new input. The id and time-out are recorded before mCreates is looked
    // at, which means that a failing build is counted in both vectors too.
    bool Create() override {
        this->mErrorText.Empty();
        this->ReleaseInputFilters();
        this->CreateInputFilters();
        // The cast needs CreateInputFilters to have made a splitter input; the id it holds shows
        // which source the administrator chose.
        CSplitterInputFilters2* input = static_cast<CSplitterInputFilters2*>(this->GetInputFilters());
        mInputIds.push_back(input->GetInputId());
        mTimeOuts.push_back(this->GetGraphMonitor().GetTimeOut());
        if (!mCreates) {
            this->SetErrorText("Unable to connect to processing agencies.");
            return false;
        }
        return true;
    }
    bool Play() override {
        ++mPlays;
        return true;
    }
    bool Stop() override {
        ++mStops;
        return true;
    }
    // Bypasses the real calculation from the chain's position, so no stall is detected by itself;
    // the tests call StopWithError directly.
    double GetProgress() override { return mProgress; }

    bool mCreates = true;
    double mProgress = 0;
    int mPlays = 0;
    int mStops = 0;
    std::vector<GUID> mInputIds;
    std::vector<DWORD> mTimeOuts;
};

typedef CScriptedConversion<CPspConversionAdministrator> CScriptedPsp;

class CEndRecorder : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == CDirectShowAdministrator2::kJobEnded)
            ++mEnds;
        // Counting does not consume the message: the base still sees it and gives the answer.
        return CListener::ListenToMessage(message, p, q);
    }
    int mEnds = 0;
};

const STestVideo kWide = {640, 360, 25.0, 16.0 / 9.0};
const STestAudio kStereo = {44100, 2, 16};

// The path ends in .wmv for every source, so a test that passes the AVI splitter shows that the
// source id decides, not the extension.
CMediaFile2 MakeFile(const GUID& source, double seconds = 100) {
    CMediaFile2 file;
    UTestMediaFiles::Fill(file, "Z:\\clips\\movie.wmv", seconds, &kWide, &kStereo);
    file.SetFileSourceId(source);
    return file;
}

// Serves as a source that is not the ASF reader, for the cases with the longer time-out and no
// rebuild.
const GUID kAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};

// A processing chain whose position the test sets.
class CPositionChain : public CFileOutputFilters2 {
public:
    CPositionChain() : CFileOutputFilters2(nullptr) {}
    // The seconds are written even when the answer is false, so a caller that ignores the answer
    // would be caught using them.
    bool GetPosition(double& seconds) override {
        seconds = mPosition;
        return mKnown;
    }
    double mPosition = 0;
    bool mKnown = true;
};

class CPositionedJob : public CPspConversionAdministrator {
public:
    CPositionChain* Chain() {
        // Created on first use and put where the job looks for its processing chain. Later calls
        // return the same object, so a test can move the position between two progress calls.
        if (!mProcessingOutputFilters)
            mProcessingOutputFilters = new CPositionChain;
        return static_cast<CPositionChain*>(mProcessingOutputFilters);
    }
    // No graph exists that could be stopped, so ending the job only has to succeed.
    bool Stop() override { return true; }
};

DWORD gClockOffset = 0;
// Real time plus an offset lets a test skip a minute without waiting. The tests only ever add to
// the offset, so this clock does not jump back from one test to the next.
DWORD WINAPI TestClock() { return timeGetTime() + gClockOffset; }

// Runs the thread's message loop for a while, so that calls deferred through messages can arrive.
// The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
// 32.
void Pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(5);
    }
}

} // namespace

// For 84 seconds a quarter is 21, which is over the limit, so one halving gives 10.5. For 80
// seconds the quarter is exactly 20 and stays. For 7200 seconds the quarter is 1800, and seven
// halvings lead to 14.0625. An empty file gives 0.
TEST(PspThumbnailTimeTest, AQuarterOfTheFileHalvedUntilItIsAtMostTwentySeconds) {
    const struct {
        double seconds;
        double time;
    } cases[] = {{30, 7.5}, {80, 20}, {84, 10.5}, {100, 12.5}, {7200, 14.0625}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.time, CMediaConversionAdministrator2::PspCaptureTime(c.seconds))
            << c.seconds << " s";
}

// Compared as numbers, 1.78 into 1.33 and 2.35 into 1.78 are narrower outputs and get pan and
// scan. Equal ratios belong to the letterbox side.
TEST(PspScalingTest, LetterboxUnlessTheOutputIsNarrowerThanTheInput) {
    const double wide = 16.0 / 9.0, tv = 4.0 / 3.0;
    const struct {
        double input;
        double output;
        CAspectRatioInfo2::TVideoScaling scaling;
    } cases[] = {{wide, tv, CAspectRatioInfo2::kPanAndScan},
                 {tv, tv, CAspectRatioInfo2::kLetterbox},
                 {tv, wide, CAspectRatioInfo2::kLetterbox},
                 {2.35, wide, CAspectRatioInfo2::kPanAndScan}};
    for (const auto& c : cases)
        EXPECT_EQ(c.scaling, CPspConversionAdministrator::PspScaling(c.input, c.output))
            << c.input << " in " << c.output;
}

TEST(ThumbnailPathTest, TheImageTypeGivesTheExtensionAndTheHandheldAlwaysThm) {
    const struct {
        CSnapshotOutput::EImageType type;
        const char* conversion;
    } cases[] = {{CSnapshotOutput::kImageBmp, "Z:\\out\\clip.bmp"},
                 {CSnapshotOutput::kImageGif, "Z:\\out\\clip.gif"},
                 {CSnapshotOutput::kImageJpeg, "Z:\\out\\clip.jpg"}};
    for (const auto& c : cases) {
        CMediaOutput2 output;
        output.GetSnapshotOutput().SetImageType(c.type);
        CSaveFile2 save;
        save.SetFilePath("Z:\\out\\clip.avi");
        CMediaConversionAdministrator2 conversion;
        conversion.SetMediaOutput(output);
        conversion.SetSaveFile(save);
        EXPECT_EQ(std::string(c.conversion), std::string(conversion.GetThumbnailFilePath()));

        // The same image type goes to the handheld's administrator in every round, which shows
        // that it has no influence on the .THM name.
        CPspConversionAdministrator psp;
        save.SetFilePath("Z:\\stick\\MP_ROOT\\100MNV01\\M4V10000.MP4");
        psp.SetMediaOutput(output);
        psp.SetSaveFile(save);
        EXPECT_EQ(std::string("Z:\\stick\\MP_ROOT\\100MNV01\\M4V10000.THM"),
                  std::string(psp.GetThumbnailFilePath()));
    }
}

TEST(ConversionSettingsTest, TheMediaFileBringsItsFirstVideoTracksAspectRatio) {
    CMediaConversionAdministrator2 administrator;
    // The expected ratio is the 16:9 value in kWide, which Fill puts into the file.
    administrator.SetMediaFile(MakeFile(kAviSplitter));
    EXPECT_DOUBLE_EQ(16.0 / 9.0, administrator.GetAspectRatio().GetInput());

    // The administrator keeps its own copy: later edits do not reach it.
    CMediaFile2 file = MakeFile(kAviSplitter);
    administrator.SetMediaFile(file);
    file.GetFilePath().SetFilePath("Z:\\elsewhere.avi");
    EXPECT_EQ(std::string("Z:\\clips\\movie.wmv"),
              std::string(administrator.GetMediaFile().GetFilePath().GetFilePath()));
}

TEST(ConversionSettingsTest, ProgressTextNamesTheFileWithoutItsFolder) {
    CMediaConversionAdministrator2 administrator;
    administrator.SetMediaFile(MakeFile(kAviSplitter));
    EXPECT_STREQ("Converting movie.wmv...", administrator.GetText());
    // No part to convert (or no graph): nothing done.
    EXPECT_EQ(0.0, administrator.GetProgress());
}

class StallTest : public ::testing::Test {
protected:
    // The fixture's job gets a part from 0 to 100 seconds and a listener that counts its ends.
    // Tests that loop over cases with jobs of their own register a separate listener for each, so
    // that the counts start at zero.
    void SetUp() override {
        administrator.AddListener(&ends);
        CDuration part;
        part.SetMax(100);
        part.SetEnd(100);
        administrator.SetDuration(part);
    }
    CScriptedPsp administrator;
    CEndRecorder ends;
};

// A file without a source id, GUID_NULL, gets the ordinary 60 seconds. One administrator serves
// all the cases and each Create appends to the vectors, hence the look at the last entry. The
// first build must use the file's own source, not the older one.
TEST_F(StallTest, TheAsfReaderStallsAfterThirtySecondsAnyOtherSourceAfterSixty) {
    const struct {
        GUID source;
        DWORD timeOut;
    } cases[] = {{CMediaConversionAdministrator2::kAsfReaderId, 30}, {kAviSplitter, 60}, {GUID_NULL, 60}};
    for (const auto& c : cases) {
        administrator.SetMediaFile(MakeFile(c.source));
        ASSERT_TRUE(administrator.Create());
        EXPECT_EQ(c.timeOut, administrator.mTimeOuts.back());
        EXPECT_TRUE(IsEqualGUID(c.source, administrator.mInputIds.back()));
    }
}

TEST_F(StallTest, AnAsfFileStalledEarlyIsRebuiltOnceWithTheOlderSourceThenEndsAsAnError) {
    administrator.SetMediaFile(MakeFile(CMediaConversionAdministrator2::kAsfReaderId));
    ASSERT_TRUE(administrator.Create());
    // Half done is early enough for the rebuild; the next test shows that 0.96 is not.
    administrator.mProgress = 0.5;

    administrator.StopWithError();
    ASSERT_EQ(2u, administrator.mInputIds.size()) << "rebuilt";
    EXPECT_TRUE(IsEqualGUID(CMediaConversionAdministrator2::kLegacyWmSourceId, administrator.mInputIds[1]));
    EXPECT_EQ(60u, administrator.mTimeOuts[1]);
    // This test never calls Play itself, so the one counted call comes from the rebuild.
    EXPECT_EQ(1, administrator.mPlays) << "converted again from the start";
    EXPECT_TRUE(administrator.GetLegacySource());
    // Listeners must not hear of the first stall, or they would take the item as finished while it
    // is being converted again.
    EXPECT_EQ(0, ends.mEnds);
    EXPECT_TRUE(administrator.GetErrorText().IsEmpty());

    // The older source stalls too: no second rebuild, the job ends with the reason.
    administrator.StopWithError();
    EXPECT_EQ(2u, administrator.mInputIds.size());
    EXPECT_EQ(1, ends.mEnds);
    EXPECT_NE(std::string::npos, std::string(administrator.GetErrorText()).find("stalled"))
        << administrator.GetErrorText();
}

// The first two cases stay at one build and end with the stall text. In the third the rebuild is
// tried, which makes two builds, but Create fails; its own error text must survive instead of the
// stall text, and the job must not claim to use the older source.
TEST_F(StallTest, NoRebuildNearTheEndOrForOtherSourcesAndAFailedRebuildEndsTheJob) {
    const struct {
        GUID source;
        double progress;
        bool creates;
        size_t builds;
        const char* error;
    } cases[] = {
        {CMediaConversionAdministrator2::kAsfReaderId, 0.96, true, 1, "stalled"},
        {kAviSplitter, 0.5, true, 1, "stalled"},
        {CMediaConversionAdministrator2::kAsfReaderId, 0.5, false, 2,
         "Unable to connect to processing agencies."},
    };
    for (const auto& c : cases) {
        CScriptedPsp job;
        CEndRecorder jobEnds;
        job.AddListener(&jobEnds);
        job.SetMediaFile(MakeFile(c.source));
        ASSERT_TRUE(job.Create());
        job.mProgress = c.progress;
        // Set after the first Create has succeeded, so that only the rebuild can fail.
        job.mCreates = c.creates;
        job.StopWithError();
        EXPECT_EQ(c.builds, job.mInputIds.size());
        EXPECT_EQ(1, jobEnds.mEnds) << "the item ends";
        EXPECT_FALSE(job.GetLegacySource());
        EXPECT_NE(std::string::npos, std::string(job.GetErrorText()).find(c.error)) << job.GetErrorText();
    }
}

// Three conditions must meet: event 11 or 13, output type 250 or 200, and a job that is nearly
// done. The last three cases each break exactly one of them: the progress of 0.5, the type 2022
// and the event 12.
TEST_F(StallTest, AWindowsMediaQualityOrClockChangeNearTheEndCompletesTheJob) {
    const struct {
        LONG event;
        LONG type;
        double progress;
        bool ends;
    } cases[] = {
        {11, 250, 0.96, true},   {13, 200, 0.99, true},  {11, 250, 0.5, false},
        {11, 2022, 0.99, false}, {12, 250, 0.99, false},
    };
    for (const auto& c : cases) {
        CScriptedPsp job;
        CEndRecorder jobEnds;
        job.AddListener(&jobEnds);
        CMediaOutput2 output;
        output.SetSplitterType(static_cast<ESplitterType>(c.type));
        job.SetMediaOutput(output);
        // The job is never created here; the handler needs just the output type and the scripted
        // progress.
        job.mProgress = c.progress;
        // Passed by address because the job answers through it: when it decides that the job is
        // complete, it changes the code in place to 1. In the other cases the code must come back
        // unchanged.
        SGraphEvent event = {c.event, 0, 0};
        EXPECT_TRUE(job.ListenToMessage(CDirectShowGraph::kGraphEvent, &event, nullptr)) << "always handled";
        EXPECT_EQ(c.ends ? 1 : 0, jobEnds.mEnds) << c.event << " " << c.type << " " << c.progress;
        EXPECT_EQ(c.ends ? 1 : c.event, event.code);
        EXPECT_TRUE(job.GetErrorText().IsEmpty()) << "a completed job";
    }
}

// Over a part of 20 seconds, position 5 gives 0.25 and position 26 would give 1.3, which is cut to
// 1. In the last case 10 would give 0.5, but the chain says that the position is unknown, so the
// progress is 0.
TEST(ConversionProgressTest, ThePositionOverThePartNeverAboveOne) {
    CPositionedJob job;
    CDuration part;
    part.SetMax(20);
    part.SetEnd(20);
    job.SetDuration(part);
    const struct {
        double position;
        bool known;
        double progress;
    } cases[] = {{0, true, 0}, {5, true, 0.25}, {20, true, 1}, {26, true, 1}, {10, false, 0}};
    for (const auto& c : cases) {
        job.Chain()->mPosition = c.position;
        job.Chain()->mKnown = c.known;
        EXPECT_DOUBLE_EQ(c.progress, job.GetProgress()) << c.position;
    }
}

TEST(ConversionProgressTest, APositionThatStopsMovingForTheTimeOutEndsTheJobAfterTheTick) {
    // The clock is shared by all monitors, so the previous one is put back at the end. An ASSERT
    // that failed in between would return early and leave the test clock in place for later tests.
    CGraphMonitor::TClock previous = CGraphMonitor::SetClock(TestClock);
    CPositionedJob job;
    CEndRecorder ends;
    job.AddListener(&ends);
    job.SetMediaFile(MakeFile(kAviSplitter));
    CDuration part;
    part.SetMax(100);
    part.SetEnd(100);
    job.SetDuration(part);
    job.Chain()->mPosition = 40;
    // The first call gives the monitor the position 40 to compare with; the waiting time counts
    // from here.
    job.GetProgress();
    gClockOffset += 59000;
    job.GetProgress();
    // A stall call armed too early would arrive during this pumping, so the check below would
    // notice it. The pumping adds about 0.1 seconds of real time, which still leaves the total
    // under 60.
    Pump(100);
    EXPECT_EQ(0, ends.mEnds) << "within the time-out";
    // Now 61 seconds have passed without movement, just over the limit of 60.
    gClockOffset += 2000;
    EXPECT_DOUBLE_EQ(0.4, job.GetProgress()) << "the tick itself still reports";
    EXPECT_EQ(0, ends.mEnds) << "the stall is handled after the tick";
    // Ending the job is deferred, so it needs the message loop; without pumping the count would
    // stay 0.
    Pump(200);
    EXPECT_EQ(1, ends.mEnds);
    EXPECT_EQ(std::string("The conversion stalled: no progress for 60 seconds."),
              std::string(job.GetErrorText()));
    CGraphMonitor::SetClock(previous);
}

TEST(ConversionProgressTest, AStallCallOfADeletedAdministratorDoesNothing) {
    CGraphMonitor::TClock previous = CGraphMonitor::SetClock(TestClock);
    {
        // The inner block destroys the job before any message is pumped, so whatever it deferred
        // can be delivered only after its end.
        CPositionedJob job;
        CDuration part;
        part.SetMax(100);
        part.SetEnd(100);
        job.SetDuration(part);
        job.GetProgress();
        gClockOffset += 61000;
        job.GetProgress();
    }
    Pump(200); // the armed call finds no administrator
    CGraphMonitor::SetClock(previous);
    // There is no value to compare; the test passes by getting here after the pumping.
    SUCCEED();
}

// The numbers differ from one setting to the next, so a value handed to the wrong setter would
// show. Wanted audio is switched off while wanted video is left alone, which proves that the two
// flags travel separately.
TEST(ConversionSettingsTest, TheFileOutputChainGetsTheItemsSettings) {
    CPspConversionAdministrator job;
    CMediaOutput2 output;
    output.SetSplitterType(static_cast<ESplitterType>(2022));
    output.GetAudioOutput().GetAudioInfo().SetSampleRate(24000);
    output.GetAudioOutput().GetAudioInfo().SetChannel(1);
    output.GetAudioOutput().GetAudioInfo().SetBitsPerSample(16);
    output.GetAudioOutput().SetBitrate(96000);
    output.GetVideoOutput().GetVideoInfo().SetWidth(320);
    output.GetVideoOutput().GetVideoInfo().SetHeight(240);
    output.GetVideoOutput().GetVideoInfo().SetFrameRate(29.97);
    output.GetVideoOutput().SetBitrate(616000);
    output.SetWantsAudio(false);
    job.SetMediaOutput(output);
    CSaveFile2 save;
    save.SetFilePath("Z:\\stick\\MP_ROOT\\100MNV01\\M4V10000.MP4");
    job.SetSaveFile(save);
    // Later edits of the caller's objects do not reach the job.
    output.GetVideoOutput().SetBitrate(1);
    ASSERT_TRUE(job.CreateProcessingOutputFilters());
    // The dynamic cast tests the kind of chain as well, and the ASSERT after it stops the test
    // before a null pointer is used.
    CFileOutputFilters2* chain = dynamic_cast<CFileOutputFilters2*>(job.GetProcessingOutputFilters());
    ASSERT_NE(nullptr, chain);
    EXPECT_EQ(2022, static_cast<LONG>(chain->GetSplitterType()));
    EXPECT_EQ(24000u, chain->GetAudioSampleRate());
    EXPECT_EQ(1, chain->GetAudioChannelCount());
    EXPECT_EQ(16, chain->GetAudioBitsPerSample());
    EXPECT_EQ(96000u, chain->GetAudioBitrate());
    EXPECT_EQ(320, chain->GetVideoWidth());
    EXPECT_EQ(240, chain->GetVideoHeight());
    EXPECT_DOUBLE_EQ(29.97, chain->GetVideoFrameRate());
    EXPECT_EQ(616000u, chain->GetVideoBitrate());
    EXPECT_FALSE(chain->GetWantsAudio());
    EXPECT_TRUE(chain->GetWantsVideo());
    EXPECT_EQ(std::string("Z:\\stick\\MP_ROOT\\100MNV01\\M4V10000.MP4"), std::string(chain->GetFilePath()));
}
