/*
 * Converts a generated clip through the whole file output stage and probes the movie that results.
 * The clip's decoded pins are offered as the input side, the stage connects them to a writer that
 * also encodes, the graph runs to its end, and the finished file is measured for codecs, size,
 * sample rate and bit rates. Stage and input must be gone before the graph is checked to be empty.
 * A second test asks a writer alone which rates its filter holds when none were set.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/chains/tests/ChainTestKit.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"

#include <control.h>
#include <evcode.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ChainTestKit;

namespace {

const LONG kProductId = 63387;

// The input side over a clip: its decoded streams at the splitter's pins.
class ClipInputSide : public CInputFilters2 {
public:
    // The clip is opened during construction, which cannot return a failure, so a test checks
    // Opened() before it connects the stage.
    ClipInputSide(CDirectShowGraph* graph, const std::string& clip)
        : CInputFilters2(graph), mClip(graph, clip) {}
    bool Opened() const { return mClip.Opened(); }

    // The output type is ignored, so each kind of output is offered the same pin. A clip without
    // pictures gives a null Video(), which counts as 0 pins.
    int GetVideoPinCount(EOutputType) override { return mClip.Video() ? 1 : 0; }
    CFilterPin* GetVideoPin(EOutputType, int index) override { return mClip.Video(index); }
    int GetAudioPinCount(EOutputType) override { return mClip.Audio() ? 1 : 0; }
    CFilterPin* GetAudioPin(EOutputType, int index) override { return mClip.Audio(index); }
    int GetStreamPinCount() override { return 0; }
    CFilterPin* GetStreamPin(int) override { return nullptr; }
    int GetTotalSubtitlePinCount() override { return 0; }
    CFilterPin* GetSubtitlePin(int) override { return nullptr; }

private:
    ClipInput mClip;
};

// False for a null writer, a writer without a filter, or a filter without IExportBitRates. The two
// rates count only when the result is true. QueryInterface adds a reference, which is released
// whether or not GetBitRates succeeds.
bool ReadBitRates(COutputFilter* writer, LONG& video, LONG& audio) {
    IExportBitRates* rates = nullptr;
    if (!writer || !writer->GetFilter() ||
        FAILED(writer->GetFilter()->QueryInterface(IID_IExportBitRates, reinterpret_cast<void**>(&rates))))
        return false;
    bool read = SUCCEEDED(rates->GetBitRates(&video, &audio));
    rates->Release();
    return read;
}

std::string Tail(const std::string& path, size_t count) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes(count, '\0');
    // With a file shorter than count this seek fails and the pointer stays at the start, so the
    // read gets the whole file and the resize below cuts the string to that length.
    SetFilePointer(file, -LONG(count), nullptr, FILE_END);
    DWORD read = 0;
    ReadFile(file, &bytes[0], DWORD(count), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

class FileOutputClip : public ClipGraphTest {
protected:
    static void SetUpTestSuite() {
        // A function static: made on the first call and kept until the process ends, so it
        // outlives the tests.
        static StApplicationId product(kProductId);
        CFormatTypes::sFormatTypes().AddSpecialTypes();
    }
    FileOutputClip() : ClipGraphTest("qv file output ") {}
    // The handheld's settings on a stage writing the path.
    static void SetUpPsp(CFileOutputFilters2& output, const std::string& path, ULONG videoRate,
                         ULONG audioRate) {
        output.SetSplitterType(kSplitterPspMpeg4);
        output.SetFilePath(path.c_str());
        output.SetFileOption(kFileReplaceOverwrite);
        output.SetVideoWidth(320);
        output.SetVideoHeight(240);
        output.SetVideoFrameRate(30000.0 / 1001.0);
        output.SetVideoInputAspectRatio(16.0 / 9.0);
        output.SetVideoOutputAspectRatio(4.0 / 3.0);
        output.SetVideoScaling(kVideoScalingLetterBox);
        output.SetAudioSampleRate(24000);
        output.SetAudioChannelCount(2);
        output.SetAudioBitsPerSample(16);
        output.SetVideoBitrate(videoRate);
        output.SetAudioBitrate(audioRate);
    }
};

TEST_F(FileOutputClip, PspMovieIsWrittenAtTheBitRatesSet) {
    // Busy pictures, so the encoder needs every bit it is given, and long
    // enough for its rate control to settle.
    std::string clip =
        Clip("busy.mp4", "-f lavfi -i testsrc2=size=640x360:rate=25:duration=20,noise=alls=8:allf=t "
                         "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 -ac 2 "
                         "-c:v libx264 -preset ultrafast -crf 12 -pix_fmt yuv420p -c:a aac");
    // The second pair doubles the first, so a writer that ignored its settings and used fixed
    // rates could not pass both.
    const struct { ULONG video, audio; } cases[] = {{600000, 64000}, {1200000, 128000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.video));
        // One graph per conversion, as each job has.
        mGraph.Release();
        ASSERT_TRUE(mGraph.Create());
        std::string movie = mFolder + "qv file output M4V" + std::to_string(c.video) + ".MP4";
        mFiles.push_back(movie);
        // An older, longer file of that name is replaced whole.
        WriteFile(movie, std::string(6 << 20, 'x'));
        {
            ClipInputSide input(&mGraph, clip);
            ASSERT_TRUE(input.Opened());
            CFileOutputFilters2 output(&mGraph);
            SetUpPsp(output, movie, c.video, c.audio);
            ASSERT_TRUE(output.Connect(&input));
            EXPECT_EQ(nullptr, output.GetMultiplexer());
            ASSERT_NE(nullptr, dynamic_cast<CffPspWriter*>(output.GetWriter()));
            LONG video = 0, audio = 0;
            ASSERT_TRUE(ReadBitRates(output.GetWriter(), video, audio));
            EXPECT_EQ(LONG(c.video), video);
            EXPECT_EQ(LONG(c.audio), audio);
            EXPECT_EQ(320, output.GetVideoWidth());
            EXPECT_EQ(240, output.GetVideoHeight());
            // I420 pictures and 16-bit stereo sound at the writer's inputs, each counted once.
            EXPECT_NEAR(320.0 * 240 * 12 * 30000 / 1001 + 24000 * 32, double(output.GetBitrate()), 2000.0);
            ASSERT_TRUE(RunToEnd(mGraph, 300000));
            double written = 0;
            EXPECT_TRUE(output.GetPosition(written));
            EXPECT_NEAR(20.0, written, 0.5);
            // Connections are undone before the filters are released. The closing brace then
            // destroys the stage before the input whose pins it used, and the count after it must
            // find no filter left.
            output.Disconnect();
            output.Release();
        }
        EXPECT_EQ(0, FilterCount(mGraph));
        EXPECT_EQ("mpeg4", Probe(movie, "v:0", "codec_name"));
        EXPECT_EQ("320", Probe(movie, "v:0", "width"));
        EXPECT_EQ("240", Probe(movie, "v:0", "height"));
        EXPECT_EQ("aac", Probe(movie, "a:0", "codec_name"));
        EXPECT_EQ("24000", Probe(movie, "a:0", "sample_rate"));
        double rate = std::atof(Probe(movie, "v:0", "bit_rate").c_str());
        // A band of 15 percent: for 600000 the measured rate may lie between 510000 and 690000.
        EXPECT_NEAR(double(c.video), rate, 0.15 * c.video);
        double audioRate = std::atof(Probe(movie, "a:0", "bit_rate").c_str());
        EXPECT_NEAR(double(c.audio), audioRate, 0.15 * c.audio);
        // The old file had 6291456 bytes, while 20 s at 1200000 + 128000 bits/s come to about 3.3
        // million. A movie written over the old file without cutting it would keep the old length.
        EXPECT_LT(FileSize(movie), DWORD(6 << 20));
        EXPECT_EQ(std::string::npos, Tail(movie, 64).find("xxxxxxxx"));
    }
}

TEST_F(FileOutputClip, WriterGivenNoRatesLeavesTheFiltersOwn) {
    std::string movie = mFolder + "qv file output default rates.MP4";
    mFiles.push_back(movie);
    CffPspWriter writer(&mGraph, "Writer");
    writer.SetFilePath(movie.c_str());
    ASSERT_TRUE(writer.Create());
    // Start at -1 so that the zeros expected below must come from the filter and not from these
    // variables.
    LONG video = -1, audio = -1;
    ASSERT_TRUE(ReadBitRates(&writer, video, audio));
    EXPECT_EQ(0, video);
    EXPECT_EQ(0, audio);
    writer.Release();
}

} // namespace
