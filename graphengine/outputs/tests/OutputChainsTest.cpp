/*
 * These tests build output stages on a real DirectShow graph and check which pins they take, which
 * filters they add and what is left after teardown. A typical test makes a short clip, lists its
 * pins in a FakeInput and passes that to Connect, then reads the stage's counters, the filter
 * names in the graph and the connection state of the clip's pins. Connecting must come before
 * those checks, and Disconnect, Release or the end of the stage's scope must come before checking
 * that pins are free again. The remaining tests set options on a stage directly and check subtitle
 * choice, scaler need and file naming without connecting an input.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/chains/tests/ChainTestKit.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/CDecodingOutputFilters.h"
#include "graphengine/outputs/CDvOutputFilters2.h"
#include "graphengine/outputs/CRenderOutputFilters2.h"

#include <control.h>
#include <evcode.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace ChainTestKit;

namespace {

// An input side whose pins the test lists; every kind sees the same pins.
class FakeInput : public CInputFilters2 {
public:
    explicit FakeInput(CDirectShowGraph* graph) : CInputFilters2(graph) {}
    int GetVideoPinCount(EOutputType) override { return int(video.size()); }
    CFilterPin* GetVideoPin(EOutputType, int index) override { return video[size_t(index)]; }
    int GetAudioPinCount(EOutputType) override { return int(audio.size()); }
    CFilterPin* GetAudioPin(EOutputType, int index) override { return audio[size_t(index)]; }
    int GetStreamPinCount() override { return int(stream.size()); }
    CFilterPin* GetStreamPin(int index) override {
        // An index past the end gives null here, while the video, audio and subtitle getters need
        // an index below their count.
        return index < int(stream.size()) ? stream[size_t(index)] : nullptr;
    }
    int GetTotalSubtitlePinCount() override { return int(subtitle.size()); }
    CFilterPin* GetSubtitlePin(int index) override { return subtitle[size_t(index)]; }

    // The pins are borrowed, so the clips that own them must outlive their use here. Tests
    // reassign these lists between Connect calls to change what the same input offers.
    std::vector<CFilterPin*> video, audio, stream, subtitle;
};

// Counts by prefix, so "Renderer" matches both "Renderer" and "Renderer 0001" but not a name that
// merely contains the word later on.
int CountNamed(CDirectShowGraph& graph, const char* name) {
    std::vector<std::string> names = FilterNames(graph);
    // The graph numbers a repeated name: "Renderer 0001".
    return int(std::count_if(names.begin(), names.end(),
                             [name](const std::string& n) { return n.compare(0, strlen(name), name) == 0; }));
}

class OutputChains : public ClipGraphTest {
protected:
    OutputChains() : ClipGraphTest("qv outputs ") {}
    // One second of picture and sound in a single file, giving tests one video pin and one audio
    // pin to work with.
    std::string AvClip() {
        return Clip("av.avi", "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi "
                              "-i sine=frequency=440:sample_rate=44100:duration=1 -c:v mpeg4 -c:a pcm_s16le");
    }
    std::string VideoClip(const char* name) {
        return Clip(name, "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -c:v mpeg4");
    }
};

TEST_F(OutputChains, DecodingTestChainDecodesEachStreamIntoARenderer) {
    ClipInput clip(&mGraph, AvClip());
    ASSERT_TRUE(clip.Opened());
    FakeInput input(&mGraph);
    input.video = {clip.Video()};
    input.audio = {clip.Audio()};
    // Declared after the clip and the input, so it is destroyed first, while the pins it connected
    // still exist.
    CDecodingTestOutputFilters2 chain(&mGraph);
    EXPECT_EQ(kOutputProcessing, chain.GetOutputType());
    EXPECT_FALSE(chain.Connect(nullptr));
    ASSERT_TRUE(chain.Connect(&input));
    EXPECT_EQ(1, chain.GetVideoChainCount());
    EXPECT_EQ(1, chain.GetAudioChainCount());
    // One renderer for each chain: 1 video + 1 audio = 2. The graph's own filter names must agree
    // with the stage's counter.
    EXPECT_EQ(2, chain.GetTestRendererCount());
    EXPECT_EQ(2, CountNamed(mGraph, "Renderer"));
    EXPECT_TRUE(RunToEnd(mGraph, 20000));

    chain.Disconnect();
    EXPECT_EQ(0, CountNamed(mGraph, "Renderer"));
    EXPECT_EQ(1, chain.GetVideoChainCount()) << "chains stay listed until Release";
    chain.Release();
    EXPECT_EQ(0, chain.GetVideoChainCount());
    EXPECT_EQ(0, chain.GetAudioChainCount());
}

TEST_F(OutputChains, PickedAndUnwantedVideoPins) {
    ClipInput first(&mGraph, VideoClip("first.avi"));
    ClipInput second(&mGraph, VideoClip("second.avi"));
    ASSERT_TRUE(first.Opened() && second.Opened());
    FakeInput input(&mGraph);
    input.video = {first.Video(), second.Video()};
    {
        CDecodingTestOutputFilters2 chain(&mGraph);
        // The index counts from zero, so 1 means the second pin. The first must stay unconnected
        // rather than be taken as well.
        chain.SetPickVideo(true, 1);
        ASSERT_TRUE(chain.Connect(&input));
        EXPECT_EQ(1, chain.GetVideoChainCount());
        EXPECT_EQ(nullptr, first.Video()->GetConnectedPin());
        EXPECT_NE(nullptr, second.Video()->GetConnectedPin());
    }
    EXPECT_EQ(nullptr, second.Video()->GetConnectedPin()) << "the chain's filters left with it";
    {
        CDecodingTestOutputFilters2 chain(&mGraph);
        // Unwanted video is still ended: the first pin goes to a nil renderer and no video chain
        // is listed. Only one pin is treated this way, so the second stays free.
        chain.SetWantsVideo(false);
        ASSERT_TRUE(chain.Connect(&input));
        EXPECT_EQ(0, chain.GetVideoChainCount());
        EXPECT_EQ(1, chain.GetNilRendererCount());
        EXPECT_NE(nullptr, first.Video()->GetConnectedPin());
        EXPECT_EQ(nullptr, second.Video()->GetConnectedPin());
    }
}

TEST_F(OutputChains, UndecodableStreamIsNoTrack) {
    ClipInput clip(&mGraph, AvClip());
    ASSERT_TRUE(clip.Opened());
    // Sound offered as video: no decoder makes a picture of it.
    FakeInput input(&mGraph);
    input.video = {clip.Audio()};
    CDecodingTestOutputFilters2 chain(&mGraph);
    // Tried directly first, then through Connect, which has no other pin to fall back on and so
    // fails too. The count of 0 afterwards shows that a failed attempt leaves no chain in the
    // list.
    EXPECT_FALSE(chain.ConnectVideoPin(clip.Audio(), 0));
    EXPECT_FALSE(chain.Connect(&input));
    EXPECT_EQ(0, chain.GetVideoChainCount());
    // Beside a stream that decodes, the stage still connects.
    input.video = {clip.Video()};
    // The same video pin is offered as sound too. The audio attempt adds no chain, but the one
    // working video chain is enough for Connect to succeed.
    input.audio = {clip.Video()};
    EXPECT_TRUE(chain.Connect(&input));
    EXPECT_EQ(1, chain.GetVideoChainCount());
    EXPECT_EQ(0, chain.GetAudioChainCount());
}

TEST_F(OutputChains, StreamingNilChainTakesOnlyStreamPins) {
    ClipInput clip(&mGraph, AvClip());
    ClipInput stream(&mGraph, VideoClip("stream.avi"));
    ASSERT_TRUE(clip.Opened() && stream.Opened());
    FakeInput input(&mGraph);
    input.video = {clip.Video()};
    input.audio = {clip.Audio()};
    CNilOutputFilters2 chain(&mGraph);
    chain.SetOutputType(kOutputStreaming);
    EXPECT_FALSE(chain.Connect(&input)) << "no stream pins";
    // The same stage is used again after its failed Connect; only the input's list has changed.
    input.stream = {stream.Video()};
    ASSERT_TRUE(chain.Connect(&input));
    EXPECT_EQ(1, chain.GetNilRendererCount());
    // The streaming kind must leave these two pins alone, which also keeps them free for the
    // second stage below.
    EXPECT_EQ(nullptr, clip.Video()->GetConnectedPin());
    EXPECT_EQ(nullptr, clip.Audio()->GetConnectedPin());

    // The nil kind ends video and audio pins instead.
    CNilOutputFilters2 nil(&mGraph);
    ASSERT_TRUE(nil.Connect(&input));
    // One for video and one for audio. The stream pin is still listed in the input but adds
    // nothing to the count.
    EXPECT_EQ(2, nil.GetNilRendererCount());
    nil.Disconnect();
    // This count falls at Disconnect, unlike the video chain count of the decoding stage, which
    // lasts until Release.
    EXPECT_EQ(0, nil.GetNilRendererCount());
    EXPECT_EQ(nullptr, clip.Video()->GetConnectedPin());
}

TEST(OutputChainSettings, SubtitlePinPicked) {
    CFilterPin first(nullptr, "Subtitle", false);
    CFilterPin second(nullptr, "Subtitle", false);
    struct Row {
        bool wants;
        bool pick;
        int index;
        CFilterPin* expected;
    };
    // With two tracks the valid picks are 0 and 1. Picks of 2 and -1 fall back to the first track,
    // as does an index given with picking off; unwanted subtitles give null whatever the pick.
    const Row rows[] = {
        {true, false, 1, &first}, {true, true, 1, &second},  {true, true, 2, &first},
        {true, true, -1, &first}, {false, true, 1, nullptr},
    };
    for (const Row& row : rows) {
        // A new stage for each row, since tracks add up and the count below must be exactly 2.
        CDecodingOutputFilters chain(nullptr);
        EXPECT_EQ(nullptr, chain.GetSubtitlePin());
        chain.SetWantsSubtitle(row.wants);
        chain.SetPickSubtitle(row.pick, row.index);
        chain.ConnectSubtitlePin(&first, 0);
        chain.ConnectSubtitlePin(&second, 1);
        // Both tracks are counted even when subtitles are unwanted; the settings affect only which
        // pin is handed out.
        EXPECT_EQ(2, chain.GetSubtitleTrackCount());
        EXPECT_EQ(row.expected, chain.GetSubtitlePin()) << row.pick << " " << row.index;
    }
}

TEST_F(OutputChains, ScalerOnlyForACropOrAnAspectChange) {
    ClipInput clip(&mGraph, VideoClip("scaled.avi"));
    ASSERT_TRUE(clip.Opened());
    CVideoTransformChain video(&mGraph, clip.Video());
    struct Row {
        unsigned short left, top, right, bottom;
        double input, output;
        bool needed, crop;
        unsigned short width, height;
    };
    const double k43 = 4.0 / 3.0, k169 = 16.0 / 9.0;
    // The source is 320x240. A crop's size is right minus left by bottom minus top: 170 - 10 = 160
    // and 130 - 10 = 120. In the sixth row both ratios agree at 16:9, yet the picture itself is
    // 320 / 240 = 1.33, so a scaler is still needed.
    const Row rows[] = {
        {0, 0, 320, 240, k43, k43, false, false, 320, 240},   // the whole picture
        {0, 0, 0, 0, k43, k43, false, false, 320, 240},       // no crop
        {10, 10, 170, 130, k43, k43, true, true, 160, 120},   // a part
        {0, 0, 320, 200, k43, k43, true, true, 320, 200},     // lower only
        {0, 0, 0, 0, k43, k169, true, false, 320, 240},       // another output shape
        {0, 0, 0, 0, k169, k169, true, false, 320, 240},      // the picture is not 16:9
        {200, 0, 100, 240, k43, k43, false, false, 320, 240}, // right of left: no rectangle
    };
    for (const Row& row : rows) {
        CAdjustedRenderOutputFilters2 chain(&mGraph);
        chain.SetCropLeft(row.left);
        chain.SetCropTop(row.top);
        chain.SetCropRight(row.right);
        chain.SetCropBottom(row.bottom);
        chain.SetInputAspectRatio(row.input);
        chain.SetOutputAspectRatio(row.output);
        unsigned short width = 0, height = 0;
        // Starts as true, so rows expecting false pass only if NeedScaler writes the flag. The
        // zero sizes likewise show that width and height are filled in even when no scaler is
        // needed.
        bool crop = true;
        EXPECT_EQ(row.needed, chain.NeedScaler(&video, width, height, crop)) << row.left << "," << row.right;
        EXPECT_EQ(row.crop, crop) << row.left << "," << row.right;
        EXPECT_EQ(row.width, width);
        EXPECT_EQ(row.height, height);
    }
    CAdjustedRenderOutputFilters2 chain(&mGraph);
    unsigned short width = 0, height = 0;
    bool crop = true;
    // Without a video chain there is no picture to scale, and the crop flag must still be cleared.
    EXPECT_FALSE(chain.NeedScaler(nullptr, width, height, crop));
    EXPECT_FALSE(crop);
}

TEST_F(OutputChains, DvChainWritesThroughTheAviMultiplexerOnlyForAviDv) {
    std::string out = mFolder + "qv outputs dv.out";
    // A leftover from an earlier run would affect the result; a missing file is fine, so the
    // return value is ignored.
    DeleteFileA(out.c_str());
    mFiles.push_back(out);
    {
        ClipInput clip(&mGraph, VideoClip("dv source.avi"));
        ASSERT_TRUE(clip.Opened());
        FakeInput input(&mGraph);
        input.stream = {clip.Video()};
        CDvOutputFilters2 chain(&mGraph);
        chain.SetSplitterType(kSplitterDv);
        chain.SetFilePath(out.c_str());
        ASSERT_TRUE(chain.Connect(&input));
        // Plain DV goes straight from the stream pin to the file writer, with no multiplexer
        // between them.
        EXPECT_EQ(nullptr, chain.GetMultiplexer());
        EXPECT_EQ(0, CountNamed(mGraph, "AVI Mux"));
        EXPECT_EQ(1, CountNamed(mGraph, "File Writer"));
        EXPECT_NE(nullptr, clip.Video()->GetConnectedPin());
        chain.Release();
        EXPECT_EQ(0, CountNamed(mGraph, "File Writer"));
        EXPECT_EQ(nullptr, clip.Video()->GetConnectedPin());
    }
    {
        // Wine's file writer does not come back from connecting behind its
        // AVI multiplexer: the AVI-DV road is checked up to its filters.
        CDvOutputFilters2 chain(&mGraph);
        chain.SetSplitterType(kSplitterAviDv);
        chain.SetFilePath(out.c_str());
        // PrepareOutput creates the multiplexer and writer without an input pin, so nothing has to
        // be connected here.
        ASSERT_TRUE(chain.PrepareOutput(nullptr));
        ASSERT_NE(nullptr, chain.GetMultiplexer());
        EXPECT_EQ(1, CountNamed(mGraph, "AVI Mux"));
        EXPECT_NE(nullptr, dynamic_cast<CStandardFileWriter*>(chain.GetWriter()));
        chain.Release();
        EXPECT_EQ(0, CountNamed(mGraph, "AVI Mux"));
    }
    FakeInput empty(&mGraph);
    CDvOutputFilters2 chain(&mGraph);
    chain.SetSplitterType(kSplitterDv);
    chain.SetFilePath((mFolder + "qv outputs none.dv").c_str());
    EXPECT_FALSE(chain.Connect(&empty)) << "no stream pin";
}

TEST_F(OutputChains, DvChainExistingFileByOption) {
    std::string movie = mFolder + "qv outputs movie.dv";
    std::string second = mFolder + "qv outputs movie_2.dv";
    std::string third = mFolder + "qv outputs movie_3.dv";
    for (const std::string& path : {movie, second, third}) {
        DeleteFileA(path.c_str());
        mFiles.push_back(path);
    }
    CDvOutputFilters2 chain(&mGraph);
    chain.SetFilePath(movie.c_str());
    EXPECT_TRUE(chain.CanCreateFile()) << "no file there";

    WriteFile(movie, std::string(4096, 'x'));
    chain.SetFileOption(kFileReplaceRename);
    ASSERT_TRUE(chain.CanCreateFile());
    // CanCreateFile does more than answer: under the rename option it changes the stage's path to
    // the first free name, here movie_2.dv.
    EXPECT_EQ(second, static_cast<const char*>(chain.GetFilePath()));
    WriteFile(second, "x");
    // The path now reads movie_2.dv, so it is set back to start the search from movie.dv again.
    // With both names taken, the result is movie_3.dv.
    chain.SetFilePath(movie.c_str());
    ASSERT_TRUE(chain.CanCreateFile());
    EXPECT_EQ(third, static_cast<const char*>(chain.GetFilePath()));
    EXPECT_TRUE(FileExists(movie));

    // Overwriting removes the old file, so a writer that writes in place
    // leaves none of its bytes behind.
    chain.SetFilePath(movie.c_str());
    chain.SetFileOption(kFileReplaceOverwrite);
    EXPECT_TRUE(chain.CanCreateFile());
    EXPECT_FALSE(FileExists(movie));

    // The overwrite step has just removed the file, and without one the check would succeed
    // whatever the option.
    WriteFile(movie, "x");
    chain.SetFileOption(EFileReplace(7));
    EXPECT_FALSE(chain.CanCreateFile());
    // A refusal must not cost the existing file.
    EXPECT_TRUE(FileExists(movie));
}

} // namespace
