#include "platform/gtest/WineGTest.h"

#include "devicefilters/tests/ExportTestKit.h"
#include "devicefilters/tests/MediaProbe.h"
#include "devicefilters/tests/PspConversionGraph.h"

#include <string>

using MediaProbe::Quote;
using MediaProbe::UnixPath;

// A 16:9 clip with 5.1 sound becomes the handheld's MPEG-4 file and its
// thumbnail, through the system's filters in Wine's graph.
TEST(PspConversionGraph, ConvertsAClipIntoTheHandheldsFileAndThumbnail) {
    const std::string folder = MediaProbe::TempFolder();
    const std::string clip = folder + "qv psp source.mp4";
    const std::string output = folder + "qv psp M4V00001.MP4";
    const std::string thumbnail = folder + "qv psp M4V00001.THM";
    for (const std::string& path : {clip, output, thumbnail})
        DeleteFileA(path.c_str());
    int status = -1;
    // Without B-frames the clip's first picture starts at 0, so the count of
    // regulated frames is the clip's own (a later start is padded from 0).
    MediaProbe::Run("ffmpeg -y -v error -f lavfi -i testsrc=size=720x480:rate=25:duration=10 "
                    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 -c:v libx264 -bf 0 "
                    "-pix_fmt yuv420p -aspect 16:9 -c:a aac -ac 6 " +
                        Quote(UnixPath(clip)) + " 2>&1",
                    &status);
    ASSERT_EQ(0, status);

    {
        CPspConversionGraph graph(clip, output, thumbnail);
        ASSERT_TRUE(graph.Build()) << graph.GetError();
        ASSERT_TRUE(graph.Run(180000)) << graph.GetError();
    }

    auto container = MediaProbe::Probe(output, "", "format=duration,nb_streams:format_tags=major_brand");
    EXPECT_EQ("MSNV", Text(container, "TAG:major_brand"));
    EXPECT_EQ(2, Number(container, "nb_streams"));
    EXPECT_NEAR(10.0, Number(container, "duration"), 0.1);
    auto video = MediaProbe::Probe(output, "v:0", "stream=codec_name,width,height,r_frame_rate,nb_frames");
    EXPECT_EQ("mpeg4", Text(video, "codec_name"));
    EXPECT_EQ(320, Number(video, "width"));
    EXPECT_EQ(240, Number(video, "height"));
    EXPECT_EQ("30000/1001", Text(video, "r_frame_rate"));
    EXPECT_NEAR(300, Number(video, "nb_frames"), 1);
    auto audio = MediaProbe::Probe(output, "a:0", "stream=codec_name,sample_rate,channels");
    EXPECT_EQ("aac", Text(audio, "codec_name"));
    EXPECT_EQ(24000, Number(audio, "sample_rate"));
    EXPECT_EQ(2, Number(audio, "channels"));
    auto picture = MediaProbe::Probe(thumbnail, "v:0", "stream=codec_name,width,height");
    EXPECT_EQ("mjpeg", Text(picture, "codec_name"));
    EXPECT_EQ(120, Number(picture, "width"));
    EXPECT_EQ(90, Number(picture, "height"));
    for (const std::string& path : {clip, output, thumbnail})
        DeleteFileA(path.c_str());
}
