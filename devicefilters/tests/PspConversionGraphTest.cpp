#include "platform/gtest/WineGTest.h"

#include "devicefilters/tests/ExportTestKit.h"
#include "devicefilters/tests/MediaProbe.h"
#include "devicefilters/tests/PspConversionGraph.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <uuids.h>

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
    // regulated frames is the clip's own.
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

namespace {

// Makes a clip with ffmpeg, converts it through the graph and answers the output's path.
struct TConversion {
    std::string clip, output, thumbnail;
    explicit TConversion(const std::string& name) {
        const std::string folder = MediaProbe::TempFolder();
        clip = folder + "qv psp " + name;
        output = folder + "qv psp " + name + ".MP4";
        thumbnail = folder + "qv psp " + name + ".THM";
        Clean();
    }
    ~TConversion() { Clean(); }
    void Clean() {
        for (const std::string& path : {clip, output, thumbnail})
            DeleteFileA(path.c_str());
    }
    bool Make(const std::string& ffmpegArguments) {
        int status = -1;
        MediaProbe::Run("ffmpeg -y -v error " + ffmpegArguments + " " + Quote(UnixPath(clip)) + " 2>&1",
                        &status);
        return status == 0;
    }
    // soundSubtype, when given, gets the type the decoded sound reached the down-mixer with.
    std::string Convert(GUID* soundSubtype = nullptr) {
        DeleteFileA(output.c_str());
        CPspConversionGraph graph(clip, output, thumbnail);
        if (!graph.Build())
            return graph.GetError();
        if (soundSubtype)
            *soundSubtype = graph.GetSoundSubtype();
        if (!graph.Run(180000))
            return graph.GetError();
        return "";
    }
};

// Structural similarity of each plane between the output and the source
// letterboxed by ffmpeg's nearest-neighbour scaler, from ffmpeg's report.
std::map<std::string, double> PlaneSimilarity(const std::string& output, const std::string& clip) {
    const std::string report = MediaProbe::Run(
        "ffmpeg -nostdin -v info -i " + Quote(UnixPath(output)) + " -i " + Quote(UnixPath(clip)) +
        " -filter_complex '[1:v]scale=320:180:flags=neighbor,pad=320:240:0:30,fps=30000/1001[ref];"
        "[0:v][ref]ssim' -frames:v 30 -f null - 2>&1");
    std::map<std::string, double> planes;
    const size_t at = report.find("SSIM Y:");
    for (const char* plane : {"Y", "U", "V"}) {
        const size_t p = at == std::string::npos ? at : report.find(std::string(plane) + ":", at);
        planes[plane] = p == std::string::npos ? 0.0 : std::atof(report.c_str() + p + 2);
    }
    return planes;
}

} // namespace

// Planar pictures of odd heights and widths, as the platform's decoders
// deliver them, keep their chroma in place down to the handheld's file.
TEST(PspConversionGraph, OddPictureSizesKeepTheirChroma) {
    const struct {
        const char* name;
        const char* arguments;
    } clips[] = {
        {"odd height.mpg", "-f lavfi -i yuvtestsrc=size=720x405:rate=25:duration=2 -f lavfi -i "
                           "sine=sample_rate=48000:duration=2 -c:v mpeg2video -q:v 2 -c:a mp2 -f vob"},
        {"odd width.mp4", "-f lavfi -i yuvtestsrc=size=721x407:rate=25:duration=2 -f lavfi -i "
                          "sine=sample_rate=48000:duration=2 -c:v mpeg4 -q:v 2 -c:a aac"},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        TConversion conversion(c.name);
        ASSERT_TRUE(conversion.Make(c.arguments));
        ASSERT_EQ("", conversion.Convert());
        const std::map<std::string, double> ssim = PlaneSimilarity(conversion.output, conversion.clip);
        for (const char* plane : {"Y", "U", "V"})
            EXPECT_GT(ssim.at(plane), 0.95) << plane;
    }
}

namespace {

// The first time at which the output's picture turns white and its sound
// starts, from ffmpeg's frame statistics and silence detection.
double FirstWhitePicture(const std::string& path) {
    const std::string report = MediaProbe::Run(
        "ffmpeg -nostdin -v error -i " + Quote(UnixPath(path)) +
        " -map 0:v -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=- -f null - 2>/dev/null");
    double time = -1;
    for (size_t at = report.find("pts_time:"); at != std::string::npos;
         at = report.find("pts_time:", at + 1)) {
        time = std::atof(report.c_str() + at + 9);
        const size_t value = report.find("YAVG=", at);
        if (value != std::string::npos && std::atof(report.c_str() + value + 5) > 128)
            return time;
    }
    return -1;
}

double FirstSound(const std::string& path) {
    const std::string report =
        MediaProbe::Run("ffmpeg -nostdin -v info -i " + Quote(UnixPath(path)) +
                        " -map 0:a -af silencedetect=noise=-30dB:duration=0.1 -f null - 2>&1");
    const size_t at = report.find("silence_end: ");
    return at == std::string::npos ? -1 : std::atof(report.c_str() + at + 13);
}

} // namespace

// Streams that start late (as broadcast and camcorder files do) come out
// in step from 0: a flash and a beep 1 s into a 4 s clip whose streams start
// at 0.5 s stay together at 1 s, and the whole length comes out.
TEST(PspConversionGraph, StreamsThatStartLateComeOutWholeAndInStep) {
    const std::string sources =
        "-f lavfi -i \"color=black:size=720x405:rate=25:duration=4,drawbox=color=white:t=fill:"
        "enable='between(t,1,1.15)'\" -f lavfi -i \"sine=frequency=1000:sample_rate=48000:duration=4,"
        "volume=volume=0:enable='not(between(t,1,1.3))'\" ";
    const struct {
        const char* name;
        const char* arguments;
    } clips[] = {
        {"late start.mpg", "-c:v mpeg2video -c:a mp2 -output_ts_offset 0.5 -f vob"},
        {"late start.mp4", "-c:v libx264 -bf 0 -pix_fmt yuv420p -c:a aac -output_ts_offset 0.5"},
        {"prompt start.mp4", "-c:v libx264 -bf 0 -pix_fmt yuv420p -c:a aac"},
    };
    const double frame = 1001.0 / 30000.0;
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        TConversion conversion(c.name);
        ASSERT_TRUE(conversion.Make(sources + c.arguments));
        ASSERT_EQ("", conversion.Convert());
        const double flash = FirstWhitePicture(conversion.output), beep = FirstSound(conversion.output);
        EXPECT_NEAR(1.0, flash, frame);
        EXPECT_NEAR(flash, beep, frame);
        EXPECT_NEAR(4.0 / frame,
                    Number(MediaProbe::Probe(conversion.output, "v:0", "stream=nb_frames"), "nb_frames"), 1);
        EXPECT_NEAR(4.0, Number(MediaProbe::Probe(conversion.output, "a:0", "stream=duration"), "duration"),
                    frame);
    }
}

namespace {

std::string Contents(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(UnixPath(path).c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

} // namespace

// Converting the same clip twice gives the same movie, byte for byte, with
// streams of several kinds: the sound is never cut differently at buffer
// boundaries, and a decoder that can give float samples gives those, not
// 16-bit PCM whose dither noise starts wherever its preroll left it.
TEST(PspConversionGraph, TheSameClipGivesTheSameMovieEachTime) {
    const struct {
        const char* name;
        const char* arguments;
        bool floatSound;
    } clips[] = {
        {"twice.mpg",
         "-f lavfi -i testsrc2=size=720x405:rate=25:duration=5 -f lavfi -i "
         "\"sine=frequency=440:sample_rate=48000:duration=5,aeval=val(0)*sin(t*7):c=stereo\" "
         "-c:v mpeg2video -c:a mp2 -b:a 192k -f vob",
         false},
        {"twice.mp4",
         "-f lavfi -i testsrc2=size=640x360:rate=30000/1001:duration=5 -f lavfi -i "
         "anoisesrc=sample_rate=44100:duration=5 -c:v libx264 -pix_fmt yuv420p -c:a aac -ac 6",
         true},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        TConversion conversion(c.name);
        ASSERT_TRUE(conversion.Make(c.arguments));
        GUID sound = GUID_NULL;
        ASSERT_EQ("", conversion.Convert(&sound));
        if (c.floatSound) {
            EXPECT_TRUE(sound == MEDIASUBTYPE_IEEE_FLOAT);
        }
        const std::string first = Contents(conversion.output);
        ASSERT_FALSE(first.empty());
        ASSERT_EQ("", conversion.Convert());
        EXPECT_TRUE(first == Contents(conversion.output));
    }
}
