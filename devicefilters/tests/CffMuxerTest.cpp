/*
 * Drives the FFmpeg muxers from end to end: synthetic pictures and PCM go in, and the finished
 * files are examined with ffprobe and ffmpeg. A test sets the file name and the formats, then
 * calls Open, the writes and Close, and probes the file only after Close has finished it. Feed
 * interleaves the two streams by time as a running graph would. The failure tests rely on the
 * first error staying in the writer, so that later writes and Close fail too. The bridge loader
 * has to stay alive as long as a writer uses FFmpeg, which the fixture ensures.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "devicefilters/CffAudioTrack.h"
#include "devicefilters/CffMpegBridgeLoader.h"
#include "devicefilters/CffMuxerProfiles.h"
#include "devicefilters/CffVideoTrack.h"
#include "devicefilters/tests/MediaProbe.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

using MediaProbe::Probe;

namespace {

const EColorFormat kI420 = kColorI420;
// About 29.97 frames a second, kept as the exact fraction so that the time base comes out as
// 1001/30000.
const double kNtsc = 30000.0 / 1001.0;

// The bridge as an export filter has it: one loader alive beside the writer.
class Writer : public ::testing::Test {
protected:
    void SetUp() override {
        MediaProbe::SetBridgeLocation(MediaProbe::ProgramFolder().c_str());
        mLoader = std::make_unique<CffMpegBridgeLoader>();
    }
    // The test body has returned by now, so its local writers are destroyed and no longer hold
    // these files open.
    void TearDown() override {
        for (const std::string& path : mFiles)
            DeleteFileA(path.c_str());
    }
    // Deletes what an earlier run or loop pass left under the name, so a file found later was made
    // by the writer under test. The path is also remembered for TearDown, whether or not a file is
    // ever created there.
    std::string OutputPath(const std::string& name) {
        std::string path = MediaProbe::TempFolder() + "qv writer " + name;
        DeleteFileA(path.c_str());
        mFiles.push_back(path);
        return path;
    }

    // A member, so it outlives every writer local to a test body and the writers' cleanup can
    // still call FFmpeg.
    std::unique_ptr<CffMpegBridgeLoader> mLoader;
    std::vector<std::string> mFiles;
};

// The formats and amounts of one test movie. Both counts start at zero, so a default Media
// describes the formats but feeds nothing.
struct Media {
    int width = 320, height = 240;
    double fps = kNtsc;
    double aspect = 4.0 / 3.0;
    int frames = 0;
    int sampleRate = 24000, channels = 2;
    // Counted per channel: 24000 is one second at the default rate, in mono as in stereo.
    int samples = 0;
    // In bytes: 4800 / (2 channels * 2 bytes) = 1200 samples, or 50 ms at 24000 Hz.
    DWORD audioChunk = 4800;
    // Seconds the sound comes behind the pictures.
    double audioLag = 0;
};

// Feeds frames and PCM in time order, the way two streaming threads would.
// Returns false at the first write the writer refused.
bool Feed(CMediaMuxer& writer, const Media& media) {
    std::vector<BYTE> frame, pcm;
    int frame_index = 0;
    long long sample = 0;
    // Two bytes for each 16-bit sample of each channel. The chunk must hold at least one whole
    // sample, or the loop would never advance the sound.
    int chunkSamples = static_cast<int>(media.audioChunk / (media.channels * 2));
    while (frame_index < media.frames || sample < media.samples) {
        // A stream that has run out gets a time far beyond any movie, so the other one is chosen
        // until it ends as well.
        double videoTime = frame_index < media.frames ? frame_index / media.fps : 1e9;
        double audioTime = sample < media.samples ? double(sample) / media.sampleRate : 1e9;
        // On a tie the picture goes first. With a lag of 1 the pictures run up to a second ahead
        // before the next sound chunk is written.
        if (videoTime <= audioTime + media.audioLag) {
            MediaProbe::MakeI420Frame(media.width, media.height, frame_index, frame);
            if (!writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), videoTime, 1 / media.fps))
                return false;
            ++frame_index;
        } else {
            // The last chunk may be shorter: 44100 samples in chunks of 1200 leave 900 for the
            // 37th.
            int n = static_cast<int>(std::min<long long>(chunkSamples, media.samples - sample));
            MediaProbe::MakeTone(media.sampleRate, media.channels, sample, n, pcm);
            if (!writer.WriteAudio(pcm.data(), static_cast<DWORD>(pcm.size()), audioTime,
                                   double(n) / media.sampleRate))
                return false;
            sample += n;
        }
    }
    return true;
}

// Has to run before Open, which works from these settings. The 1 after the height says that the
// rows are stored top-down, and 16 is the sample size in bits.
void Configure(CMediaMuxer& writer, const std::string& path, const Media& media) {
    writer.SetFileName(path.c_str());
    writer.SetVideoFormat(media.width, media.height, 1, media.fps, kI420, media.aspect);
    writer.SetAudioFormat(media.sampleRate, media.channels, 16);
}

// A missing key gives -1, which no count, size or duration can be, so the comparison fails instead
// of passing by chance. Text that is no number reads as 0.
double Number(const std::map<std::string, std::string>& values, const char* key) {
    auto found = values.find(key);
    return found == values.end() ? -1 : std::atof(found->second.c_str());
}

// The placeholder for a missing key appears in the failure message and tells an absent entry from
// an empty one.
std::string Text(const std::map<std::string, std::string>& values, const char* key) {
    auto found = values.find(key);
    return found == values.end() ? std::string("(missing)") : found->second;
}

} // namespace

// The full round trip for the PSP profile: container brand, stream parameters, frame count, key
// frame spacing, and a decode of the whole file. The ASSERTs stop the test early because probing
// an unfinished file would only add misleading failures.
TEST_F(Writer, WritesAPspMovieFromRawFramesAndPcm) {
    Media media;
    media.frames = 90;       // 3.003 s at 29.97 fps
    media.samples = 72500;   // 3.02 s, not a whole number of encoder frames
    media.audioChunk = 1000; // gathered into frames of 1024 samples
    std::string path = OutputPath("psp.mp4");
    CffPspMuxer writer;
    Configure(writer, path, media);
    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    ASSERT_TRUE(Feed(writer, media)) << writer.GetErrorText();
    ASSERT_TRUE(writer.Close()) << writer.GetErrorText();

    auto container = Probe(path, "", "format=format_name,duration:format_tags=major_brand");
    EXPECT_NE(std::string::npos, Text(container, "format_name").find("mp4"));
    EXPECT_EQ("MSNV", Text(container, "TAG:major_brand"));
    // The container lasts as long as its longer stream, here the sound: 72500 / 24000 = 3.02 s
    // against 90 * 1001 / 30000 = 3.003 s. The tolerance leaves room for one encoder frame, 1024 /
    // 24000 = 0.043 s.
    EXPECT_NEAR(3.02, Number(container, "duration"), 0.05);

    auto video =
        Probe(path, "v:0",
              "stream=codec_name,width,height,sample_aspect_ratio,r_frame_rate,avg_frame_rate,nb_frames");
    EXPECT_EQ("mpeg4", Text(video, "codec_name"));
    EXPECT_EQ(320, Number(video, "width"));
    EXPECT_EQ(240, Number(video, "height"));
    EXPECT_EQ("1:1", Text(video, "sample_aspect_ratio"));
    EXPECT_EQ("30000/1001", Text(video, "r_frame_rate"));
    EXPECT_EQ("30000/1001", Text(video, "avg_frame_rate"));
    EXPECT_EQ(90, Number(video, "nb_frames"));

    // The duration shows whether the tail was kept. 72500 samples are 70 whole frames of 1024 and
    // 820 samples more; 70 frames alone would last 2.987 s, well outside the 0.01 s allowed below.
    auto audio = Probe(path, "a:0", "stream=codec_name,sample_rate,channels,duration");
    EXPECT_EQ("aac", Text(audio, "codec_name"));
    EXPECT_EQ(24000, Number(audio, "sample_rate"));
    EXPECT_EQ(2, Number(audio, "channels"));
    // The tail shorter than one encoder frame is written too.
    EXPECT_NEAR(72500.0 / 24000, Number(audio, "duration"), 0.01);

    // Key frames start each group of 15 pictures, and only those.
    std::vector<std::string> flags = MediaProbe::PacketFlags(path, "v:0");
    // Stops here on a wrong count. With 90 packets the key frames are 0, 15, 30, 45, 60 and 75.
    ASSERT_EQ(90u, flags.size());
    for (size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(i % 15 == 0, flags[i][0] == 'K') << "packet " << i << " " << flags[i];

    // Every picture and sample decodes back without an error.
    int status = 0;
    // Decodes both streams and throws the result away. With -v error ffmpeg prints nothing but
    // errors, and 2>&1 brings them into the returned text, so an empty string means a clean
    // decode. The exit status is checked as well, since ffmpeg can report a damaged packet and
    // still exit with 0.
    std::string errors = MediaProbe::Run(
        "ffmpeg -nostdin -v error -i " + MediaProbe::Quote(MediaProbe::UnixPath(path)) + " -f null - 2>&1",
        &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ("", errors);
}

// Each refused row differs from an accepted one in a single value, so a failure points at the rule
// that broke. I420 and IYUV share one memory layout and both pass. YV12 is planar too, but stores
// V before U and is refused. A frame rate of zero gives no time base, and an aspect of zero no
// pixel shape.
TEST_F(Writer, AcceptsOnlyPlanarYuvPicturesItCanTime) {
    CffPspMuxer writer;
    const struct {
        WORD width, height;
        int topDown;
        double fps;
        EColorFormat colour;
        double aspect;
        bool expected;
    } cases[] = {
        {320, 240, 1, kNtsc, kI420, 4.0 / 3.0, true},
        {480, 272, 1, 25, kColorIyuv, 16.0 / 9.0, true},
        {320, 240, 0, kNtsc, kI420, 4.0 / 3.0, false},
        {0, 240, 1, kNtsc, kI420, 4.0 / 3.0, false},
        {320, 0, 1, kNtsc, kI420, 4.0 / 3.0, false},
        {320, 240, 1, 0, kI420, 4.0 / 3.0, false},
        {320, 240, 1, kNtsc, kI420, 0, false},
        {320, 240, 1, kNtsc, kColorYv12, 4.0 / 3.0, false},
        {320, 240, 1, kNtsc, kColorYuy2, 4.0 / 3.0, false},
        {320, 240, 1, kNtsc, kColorRgb24, 4.0 / 3.0, false},
        {320, 240, 1, kNtsc, kColorRgb32, 4.0 / 3.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected,
                  writer.IsVideoFormatSupported(c.width, c.height, c.topDown, c.fps, c.colour, c.aspect))
            << c.width << "x" << c.height << " top-down " << c.topDown << " fps " << c.fps << " colour "
            << c.colour << " aspect " << c.aspect;
}

TEST_F(Writer, AcceptsSixteenBitPcmOfOneOrTwoChannelsAtItsRates) {
    CffPspMuxer writer;
    for (int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000}) {
        EXPECT_TRUE(writer.IsAudioFormatSupported(rate, 2, 16)) << rate;
        EXPECT_TRUE(writer.IsAudioFormatSupported(rate, 1, 16)) << rate;
    }
    // 37800 Hz is missing from the accepted rates, and the other rows break the channel count, the
    // sample size or the rate one at a time.
    const struct {
        int rate;
        WORD channels, bits;
    } refused[] = {{37800, 2, 16}, {44100, 3, 16}, {44100, 0, 16}, {44100, 2, 8}, {44100, 2, 24}, {0, 2, 16}};
    for (const auto& c : refused)
        EXPECT_FALSE(writer.IsAudioFormatSupported(c.rate, c.channels, c.bits))
            << c.rate << " " << c.channels << " " << c.bits;
}

TEST(WriterTiming, TimeBasesAndAudioFrameSizes) {
    // A plain TEST has no fixture to supply the bridge, so this one keeps its own loader for the
    // length of the test.
    CffMpegBridgeLoader loader;
    const struct {
        double fps;
        int num, den;
    } rates[] = {{kNtsc, 1001, 30000},
                 {29.97, 1001, 30000},
                 {25, 1, 25},
                 {30, 1, 30},
                 {23.976, 1877, 45000},
                 {0, 0, 1},
                 {-5, 0, 1}};
    // The expected values are 90 kHz ticks per frame, rounded and then reduced. 29.97 gives
    // 3003.003, so 3003/90000 = 1001/30000, the same as the exact NTSC rate. 23.976 gives 3753.75,
    // so 3754/90000 = 1877/45000 and not 1001/24000. Zero and negative rates give 0/1.
    for (const auto& c : rates) {
        AVRational timeBase = CffVideoTrack::FrameRateToTimeBase(c.fps);
        EXPECT_EQ(c.num, timeBase.num) << c.fps;
        EXPECT_EQ(c.den, timeBase.den) << c.fps;
    }
    // A real frame size is multiplied out: 1024 samples * 2 channels * 2 bytes = 4096, and 1152 *
    // 1 * 2 = 2304. Sizes 0 and 1 stand for an encoder without a frame size of its own. There the
    // block is 44100 bytes, a quarter of a second of this format.
    const struct {
        int frameSize, rate, channels;
        DWORD bytes;
    } frames[] = {{1024, 48000, 2, 4096}, {0, 44100, 2, 44100}, {1, 44100, 2, 44100}, {1152, 24000, 1, 2304}};
    for (const auto& c : frames)
        EXPECT_EQ(c.bytes, CffAudioTrack::GetFrameBytes(c.frameSize, c.rate, c.channels)) << c.frameSize;
}

// The mapping does not always return to its start: I420 and IYUV both become YUV420P, which comes
// back as I420. The system's RGB24 keeps blue in the lowest byte, which FFmpeg calls BGR24.
// Choosing FFmpeg's RGB24 instead would swap red and blue.
TEST(WriterColours, MappingToPixelFormatsAndBack) {
    const struct {
        EColorFormat colour;
        AVPixelFormat format;
        EColorFormat back;
    } cases[] = {
        {kColorI420, AV_PIX_FMT_YUV420P, kColorI420},      {kColorIyuv, AV_PIX_FMT_YUV420P, kColorI420},
        {kColorYuy2, AV_PIX_FMT_YUYV422, kColorYuy2},      {kColorRgb24, AV_PIX_FMT_BGR24, kColorRgb24},
        {kColorRgbx32, AV_PIX_FMT_RGB0, kColorRgbx32},     {kColorRgb565, AV_PIX_FMT_RGB565LE, kColorRgb565},
        {kColorRgb555, AV_PIX_FMT_RGB555LE, kColorRgb555}, {kColorUyvy, AV_PIX_FMT_UYVY422, kColorUyvy},
        {kColorYv12, AV_PIX_FMT_NONE, kColorUnknown},      {kColorRgb32, AV_PIX_FMT_NONE, kColorUnknown},
        {kColorUnknown, AV_PIX_FMT_NONE, kColorUnknown}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.format, CffVideoTrack::ColorToPixelFormat(c.colour)) << c.colour;
        // Colours without a counterpart have no pixel format to map back, so only the forward
        // direction is checked for them.
        if (c.format != AV_PIX_FMT_NONE) {
            EXPECT_EQ(c.back, CffVideoTrack::PixelFormatToColor(c.format)) << c.colour;
        }
    }
    // NV12 is a valid FFmpeg format that the mapping leaves out, and such a format has to answer
    // 0, too.
    EXPECT_EQ(0, CffVideoTrack::PixelFormatToColor(AV_PIX_FMT_NV12));
}

// Walks one writer through its states. Writes before Open and after Close are refused, and the
// early ones do not create the file.
TEST_F(Writer, WritesOnlyWhileOpen) {
    Media media;
    std::string path = OutputPath("closed.mp4");
    CffPspMuxer writer;
    Configure(writer, path, media);
    std::vector<BYTE> frame, pcm;
    MediaProbe::MakeI420Frame(320, 240, 0, frame);
    MediaProbe::MakeTone(24000, 2, 0, 1024, pcm);
    EXPECT_FALSE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), 0, 0.03));
    EXPECT_FALSE(writer.WriteAudio(pcm.data(), static_cast<DWORD>(pcm.size()), 0, 0.04));
    EXPECT_FALSE(MediaProbe::FileExists(path));

    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    // Opening an open writer succeeds and leaves it usable, as the write that follows shows.
    EXPECT_TRUE(writer.Open());
    EXPECT_TRUE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), 0, 0.03));
    // One picture and no sound at all is still a movie that closes without an error.
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), 0.03, 0.03));
}

// The PSP profile needs both streams. Each pass switches one of them off, and Open has to fail
// before it creates the file.
TEST_F(Writer, RefusesAPspMovieWithOnlyOneStream) {
    for (bool video : {true, false}) {
        std::string path = OutputPath("one stream.mp4");
        CffPspMuxer writer;
        Configure(writer, path, Media());
        writer.EnableVideo(video);
        writer.EnableAudio(!video);
        EXPECT_FALSE(writer.Open()) << video;
        EXPECT_NE(nullptr, std::strstr(writer.GetErrorText(), "both a video and an audio stream")) << video;
        EXPECT_FALSE(MediaProbe::FileExists(path));
    }
}

TEST_F(Writer, RefusesIncompleteFormatsAndNames) {
    // Each case spoils one setting: a width of 0, a sample rate of 0, or a file name too long to
    // use.
    const struct {
        const char* name;
        WORD width;
        int sampleRate;
        bool longName;
    } cases[] = {{"no width", 0, 24000, false}, {"no rate", 320, 0, false}, {"long name", 320, 24000, true}};
    for (const auto& c : cases) {
        std::string path = OutputPath("incomplete.mp4");
        CffPspMuxer writer;
        Media media;
        media.width = c.width;
        media.sampleRate = c.sampleRate;
        // 300 characters in the name alone go beyond the 260 of MAX_PATH, whatever folder stands
        // before them.
        Configure(writer, c.longName ? MediaProbe::TempFolder() + std::string(300, 'n') + ".mp4" : path,
                  media);
        EXPECT_FALSE(writer.Open()) << c.name;
        EXPECT_NE('\0', writer.GetErrorText()[0]) << c.name;
        EXPECT_FALSE(writer.IsOpen()) << c.name;
        EXPECT_FALSE(MediaProbe::FileExists(path)) << c.name;
    }
}

TEST_F(Writer, AFrameShorterThanItsPictureIsRefused) {
    std::string path = OutputPath("short.mp4");
    CffPspMuxer writer;
    Configure(writer, path, Media());
    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    // 320 * 240 = 76800 bytes hold the luma plane only. An I420 picture needs half as much again
    // for its chroma, 115200 bytes, so reading this buffer as a picture would run past its end.
    std::vector<BYTE> frame(320 * 240);
    EXPECT_FALSE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), 0, 0.03));
    // A refused write makes Close fail as well, so a caller that checks only Close still learns of
    // it. The text must survive Close for the next line to find it.
    EXPECT_FALSE(writer.Close());
    EXPECT_NE(nullptr, std::strstr(writer.GetErrorText(), "smaller than its picture"));
}

TEST_F(Writer, FailsWhereTheFileCannotBeWritten) {
    // A folder that does not exist: the file is never created.
    CffPspMuxer missing;
    Configure(missing, MediaProbe::TempFolder() + "qv no such folder\\x.mp4", Media());
    EXPECT_FALSE(missing.Open());
    EXPECT_NE(nullptr, std::strstr(missing.GetErrorText(), "cannot be created")) << missing.GetErrorText();

    // A full disk: the header is flushed at once and fails.
    CffPspMuxer full;
    // Under Wine, Z: is the root of the Unix file system, so this is /dev/full, a device that
    // opens normally and fails each write with "No space left on device". The error can show up in
    // Open only because the header is written out there and not kept in a buffer.
    Configure(full, "Z:\\dev\\full", Media());
    EXPECT_FALSE(full.Open());
    EXPECT_NE(nullptr, std::strstr(full.GetErrorText(), "No space left")) << full.GetErrorText();
}

TEST_F(Writer, AFileThatStopsGrowingFailsTheWritesAndTheClose) {
    // The disk fills up in the middle of the movie: this process may write no
    // file beyond 16 KB for a while. The muxers hold some seconds of packets
    // to interleave the streams, so the movie is long enough to reach the file.
    const struct {
        // Factories, because each pass needs a new writer of another class, handled through the
        // common base.
        std::function<CffMuxer*()> make;
        const char* file;
    } cases[] = {{[] { return new CffPspMuxer; }, "full.mp4"}, {[] { return new CffMpegMuxer; }, "full.mpg"}};
    for (const auto& c : cases) {
        Media media;
        media.fps = 25;
        // 300 pictures at 25 a second last 12 s, as long as the 44100 * 12 samples of sound, so
        // both streams keep going until the limit is reached.
        media.frames = 300;
        media.sampleRate = 44100;
        media.samples = 44100 * 12;
        std::string path = OutputPath(c.file);
        std::unique_ptr<CffMuxer> writer(c.make());
        Configure(*writer, path, media);
        ASSERT_TRUE(writer->Open()) << writer->GetErrorText();

        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit limited = saved;
        // Only the soft limit is lowered. A process without privileges can raise that again up to
        // the hard limit, but could not restore a lowered hard limit.
        limited.rlim_cur = 16 * 1024;
        // By default SIGXFSZ ends the process at the first write over the limit. When it is
        // ignored, the write fails with EFBIG instead, the "File too large" expected in the error
        // text.
        void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        bool fed = Feed(*writer, media);
        std::vector<BYTE> frame;
        MediaProbe::MakeI420Frame(320, 240, 0, frame);
        // A well-formed picture timed after the end of the 12 s movie. It can only be refused
        // because the earlier failure is remembered.
        bool later = writer->WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), 20.0, 0.04);
        bool closed = writer->Close();
        // The limit covers Close, which would otherwise be able to write the rest of the file.
        // Limit and handler are put back before the first check, and nothing in between may leave
        // the loop early, or the rest of the test program would run under the limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);

        EXPECT_FALSE(fed) << c.file;
        EXPECT_FALSE(later) << c.file;
        EXPECT_FALSE(closed) << c.file;
        EXPECT_NE(nullptr,
                  std::strstr(writer->GetErrorText(), "Writing to the output file failed: File too large"))
            << c.file << ": " << writer->GetErrorText();
    }
}

TEST_F(Writer, OtherProfilesWriteFilesFFprobeReads) {
    // The aspect given is that of the whole picture, while ffprobe reports that of one pixel. For
    // 16:9 shown from 320x240 this is (16/9) / (320/240) = 4/3, hence "4:3"; a 4:3 picture has
    // square pixels. A null video name marks a profile for sound alone.
    const struct {
        std::function<CffMuxer*()> make;
        const char* file;
        int sampleRate;
        const char* video;
        const char* audio;
        double aspect;
        const char* sampleAspect;
    } cases[] = {
        {[] { return new CffMp4Muxer; }, "mp4.mp4", 24000, "mpeg4", "aac", 16.0 / 9.0, "4:3"},
        {[] { return new CffMpegMuxer; }, "mpeg.mpg", 44100, "mpeg1video", "mp2", 4.0 / 3.0, "1:1"},
        {[] { return new CffVobMuxer; }, "vob.vob", 48000, "mpeg2video", "mp2", 4.0 / 3.0, "1:1"},
        {[] { return new CffFlvMuxer; }, "flv.flv", 44100, "flv1", "mp3", 4.0 / 3.0,
         "N/A"}, // FLV keeps no aspect
        {[] { return new CffMp2Muxer; }, "mp2.mp2", 24000, nullptr, "mp2", 0, nullptr},
        {[] { return new CffAc3Muxer; }, "ac3.ac3", 48000, nullptr, "ac3", 0, nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CffMuxer> writer(c.make());
        std::string path = OutputPath(c.file);
        Media media;
        media.fps = 25;
        // One second of each stream: 25 pictures at 25 a second, and below as many samples as the
        // rate. A profile for sound alone gets no pictures.
        media.frames = c.video ? 25 : 0;
        media.sampleRate = c.sampleRate;
        media.samples = c.sampleRate;
        media.aspect = c.aspect;
        Configure(*writer, path, media);
        EXPECT_EQ(c.video != nullptr, writer->HasVideo()) << c.file;
        ASSERT_TRUE(writer->Open()) << c.file << ": " << writer->GetErrorText();
        EXPECT_TRUE(Feed(*writer, media)) << c.file << ": " << writer->GetErrorText();
        EXPECT_TRUE(writer->Close()) << c.file << ": " << writer->GetErrorText();

        auto container = Probe(path, "", "format=duration,nb_streams");
        EXPECT_EQ(c.video ? 2 : 1, Number(container, "nb_streams")) << c.file;
        // Wide enough for formats that round the length up to whole audio frames or estimate it
        // from the bit rate.
        EXPECT_NEAR(1.0, Number(container, "duration"), 0.15) << c.file;
        if (c.video) {
            auto video = Probe(path, "v:0", "stream=codec_name,width,height,sample_aspect_ratio");
            EXPECT_EQ(c.video, Text(video, "codec_name")) << c.file;
            EXPECT_EQ(c.sampleAspect, Text(video, "sample_aspect_ratio")) << c.file;
            EXPECT_EQ(320, Number(video, "width")) << c.file;
            EXPECT_EQ(240, Number(video, "height")) << c.file;
        }
        auto audio = Probe(path, "a:0", "stream=codec_name,sample_rate");
        EXPECT_EQ(c.audio, Text(audio, "codec_name")) << c.file;
        EXPECT_EQ(c.sampleRate, Number(audio, "sample_rate")) << c.file;
    }
}

namespace {

// What one feeding thread gets. The writer is shared by both threads, while each has its own Media
// and result, so the writer is the only object they contend for.
struct ThreadFeed {
    CMediaMuxer* writer;
    Media media;
    bool video;
    bool written;
};

// Sets the other stream's count to zero in a local copy, so Feed sends a single stream in order.
// Nothing keeps the two threads in step, and either may run far ahead of the other.
DWORD WINAPI FeedOneStream(LPVOID parameter) {
    ThreadFeed* feed = static_cast<ThreadFeed*>(parameter);
    Media media = feed->media;
    if (feed->video)
        media.samples = 0;
    else
        media.frames = 0;
    feed->written = Feed(*feed->writer, media);
    return 0;
}

} // namespace

TEST_F(Writer, VideoAndAudioFromTwoThreadsMakeOneValidMovie) {
    Media media;
    media.frames = 150;
    media.samples = 24000 * 5;
    std::string path = OutputPath("threads.mp4");
    CffPspMuxer writer;
    Configure(writer, path, media);
    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    // The threads hold pointers into this array, so it must stay in place until the wait below
    // returns.
    ThreadFeed feeds[2] = {{&writer, media, true, false}, {&writer, media, false, false}};
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = CreateThread(nullptr, 0, FeedOneStream, &feeds[i], 0, nullptr);
    // Waits for both threads, without a time limit. Only then are the results complete and the
    // writer free to be closed.
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    EXPECT_TRUE(feeds[0].written && feeds[1].written) << writer.GetErrorText();
    ASSERT_TRUE(writer.Close()) << writer.GetErrorText();

    // No picture or sample may be lost between the threads: 150 pictures make 5.005 s, and 120000
    // samples at 24000 Hz make 5 s.
    EXPECT_EQ(150, Number(Probe(path, "v:0", "stream=nb_frames"), "nb_frames"));
    EXPECT_NEAR(5.0, Number(Probe(path, "a:0", "stream=duration"), "duration"), 0.01);
    int status = 0;
    std::string errors = MediaProbe::Run(
        "ffmpeg -nostdin -v error -i " + MediaProbe::Quote(MediaProbe::UnixPath(path)) + " -f null - 2>&1",
        &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ("", errors);
}

TEST_F(Writer, ConvertsPicturesOfAnotherLayoutForTheEncoder) {
    // The acceptance check admits only planar YUV, but a writer told another
    // layout converts it rather than misreading the buffer.
    const int width = 64, height = 48;
    std::string path = OutputPath("yuy2.mp4");
    CffMp4Muxer writer;
    writer.SetFileName(path.c_str());
    writer.EnableAudio(false);
    writer.SetVideoFormat(width, height, 1, 25, kColorYuy2, 4.0 / 3.0);
    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    // YUY2 takes two bytes a pixel, 64 * 48 * 2 = 6144 in all. Luma and chroma are all 0x80, a
    // plain mid grey.
    std::vector<BYTE> frame(width * height * 2, 0x80);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), i / 25.0, 0.04));
    // A single missing byte is enough for a refusal, because the size is checked against the
    // layout the filter declared and not against the encoder's smaller YUV420P picture of 4608
    // bytes.
    EXPECT_FALSE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size() - 1), 0.4, 0.04));
    EXPECT_FALSE(writer.Close());
    EXPECT_NE(nullptr, std::strstr(writer.GetErrorText(), "smaller than its picture"));
    // Although Close reported the refused picture, the file was completed and holds the ten good
    // ones.
    EXPECT_EQ(10, Number(Probe(path, "v:0", "stream=nb_frames"), "nb_frames"));

    CffMp4Muxer unknown;
    unknown.SetFileName(OutputPath("yv12.mp4").c_str());
    unknown.EnableAudio(false);
    // YV12 has no FFmpeg counterpart in the colour mapping, so there is nothing to convert from
    // and Open has to fail before a picture arrives.
    unknown.SetVideoFormat(width, height, 1, 25, kColorYv12, 4.0 / 3.0);
    EXPECT_FALSE(unknown.Open());
    EXPECT_NE(nullptr, std::strstr(unknown.GetErrorText(), "cannot be encoded")) << unknown.GetErrorText();
}

// High-detail moving pictures (the encoder would spend far more than the
// bit rate at its finest quantiser) are written at the configured rate.
TEST_F(Writer, ReachesTheVideoBitRateOnDetailedMovingPictures) {
    const struct {
        const char* name;
        const char* source;
    } clips[] = {
        {"zooming fractal", "mandelbrot=size=640x480:rate=30000/1001,scale=320:240"},
        {"noisy pattern",
         "testsrc2=size=1280x960:rate=30000/1001,noise=alls=40:allf=t,scale=320:240:flags=bicubic"},
    };
    // About ten seconds, long enough for the rate control to settle so that the average says
    // something about the configured rate.
    const int frames = 300;
    const size_t frameBytes = 320 * 240 * 3 / 2;
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.name);
        std::string raw = OutputPath("detail.yuv");
        int status = -1;
        // ffmpeg renders the clip to a file of bare I420 pictures, one after another without
        // headers, so the loop below can read it in steps of frameBytes.
        MediaProbe::Run("ffmpeg -nostdin -v error -y -f lavfi -i \"" + std::string(clip.source) +
                            "\" -frames:v " + std::to_string(frames) + " -pix_fmt yuv420p -f rawvideo " +
                            MediaProbe::Quote(MediaProbe::UnixPath(raw)) + " 2>&1",
                        &status);
        ASSERT_EQ(0, status);
        // fopen is the Unix side's own and needs the Unix form of the path, while the writer takes
        // the Windows form.
        FILE* file = std::fopen(MediaProbe::UnixPath(raw).c_str(), "rb");
        ASSERT_NE(nullptr, file);

        std::string path = OutputPath("detail.mp4");
        Media media;
        CffPspMuxer writer;
        // Only the formats of media matter here. Its counts stay zero because the loop below feeds
        // the writer itself.
        Configure(writer, path, media);
        ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
        std::vector<BYTE> frame(frameBytes), pcm;
        // Whole numbers: 24024000 / 30000 = 800.8 becomes 800. The sound falls 0.8 samples behind
        // with each picture, 240 samples or 10 ms after 300, too little to matter here.
        const int samplesPerFrame = 24000 * 1001 / 30000;
        bool written = true;
        // Also ends on a short read. The frame count checked after Close then shows that pictures
        // were missing.
        for (int i = 0; written && i < frames && std::fread(frame.data(), 1, frameBytes, file) == frameBytes;
             ++i) {
            MediaProbe::MakeTone(24000, 2, static_cast<long long>(i) * samplesPerFrame, samplesPerFrame, pcm);
            written = writer.WriteVideo(frame.data(), static_cast<DWORD>(frameBytes), i / kNtsc, 1 / kNtsc) &&
                      writer.WriteAudio(pcm.data(), static_cast<DWORD>(pcm.size()), i / kNtsc, 1 / kNtsc);
        }
        std::fclose(file);
        EXPECT_TRUE(written) << writer.GetErrorText();
        ASSERT_TRUE(writer.Close()) << writer.GetErrorText();

        auto video = Probe(path, "v:0", "stream=bit_rate,nb_frames");
        EXPECT_EQ(frames, Number(video, "nb_frames"));
        // The target is 1 Mbit/s, give or take 15 percent. An encoder that ignored the rate would
        // end far above it on these clips.
        EXPECT_NEAR(1000000.0, Number(video, "bit_rate"), 150000.0);
        // The raw clip takes 300 * 115200 bytes, about 35 MB, so both files go after each clip and
        // do not wait for TearDown. The next pass uses the same names.
        DeleteFileA(path.c_str());
        DeleteFileA(raw.c_str());
    }
}

// A picture of odd sizes in the filters' layout (rows padded to 4 bytes, an
// even number of luma rows) is read with its chroma where it lies.
TEST_F(Writer, ReadsOddSizedPicturesInTheFiltersLayout) {
    const int width = 37, height = 21;
    // The layout rounds up: 37 bytes of luma to a row of 40, 21 rows to 22, and the chroma to half
    // of each, 20 by 11. Of a chroma row 19 bytes are picture, (37 + 1) / 2.
    const int yPitch = 40, yRows = 22, cPitch = 20, cRows = 11;
    // 40 * 22 + 2 * 20 * 11 = 1320 bytes. The padding stays 0, a value used in no plane, so a
    // reader with a wrong row length or plane start picks up zeros or another plane's value and
    // shows it in the decoded picture.
    std::vector<BYTE> frame(yPitch * yRows + 2 * cPitch * cRows, 0);
    for (int r = 0; r < height; ++r)
        std::memset(&frame[r * yPitch], 100, width);
    // U starts at 40 * 22 = 880 and V at 880 + 220 = 1100. Different values for the two also
    // reveal swapped planes.
    for (int r = 0; r < cRows; ++r) {
        std::memset(&frame[yPitch * yRows + r * cPitch], 80, 19);
        std::memset(&frame[yPitch * yRows + cPitch * cRows + r * cPitch], 180, 19);
    }
    std::string path = OutputPath("odd.mp4");
    CffMp4Muxer writer;
    writer.SetFileName(path.c_str());
    writer.EnableAudio(false);
    // The aspect of the picture itself, 37/21, which gives square pixels.
    writer.SetVideoFormat(width, height, 1, 25, kI420, double(width) / height);
    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), i / 25.0, 0.04))
            << writer.GetErrorText();
    // 1319 bytes would be plenty for the tightly packed picture of 1195, yet they are refused: the
    // padding counts as part of the picture.
    EXPECT_FALSE(writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size() - 1), 0.2, 0.04));
    // The result is not checked, since the picture refused above already makes it a failure. The
    // call is still needed to complete the file before ffmpeg reads it.
    writer.Close();

    // ffmpeg's own layout of the decoded picture: 37 x 21 luma, 19 x 11 per chroma plane.
    std::string raw = OutputPath("odd.yuv");
    int status = -1;
    MediaProbe::Run("ffmpeg -nostdin -v error -y -i " + MediaProbe::Quote(MediaProbe::UnixPath(path)) +
                        " -frames:v 1 -f rawvideo -pix_fmt yuv420p " +
                        MediaProbe::Quote(MediaProbe::UnixPath(raw)) + " 2>&1",
                    &status);
    ASSERT_EQ(0, status);
    FILE* file = std::fopen(MediaProbe::UnixPath(raw).c_str(), "rb");
    ASSERT_NE(nullptr, file);
    // Tightly packed by ffmpeg: 37 * 21 + 2 * 19 * 11 = 1195 bytes, without the padding of the
    // input.
    std::vector<BYTE> decoded(width * height + 2 * 19 * 11);
    const size_t read = std::fread(decoded.data(), 1, decoded.size(), file);
    std::fclose(file);
    ASSERT_EQ(decoded.size(), read);
    const struct {
        const char* plane;
        size_t start, count;
        int value;
    } planes[] = {{"Y", 0, size_t(width * height), 100},
                  {"U", size_t(width * height), 19 * 11, 80},
                  {"V", size_t(width * height + 19 * 11), 19 * 11, 180}};
    // The coding is lossy, but flat planes survive it almost unchanged. A tolerance of 3 is far
    // smaller than the gaps between 0, 80, 100 and 180.
    for (const auto& p : planes)
        for (size_t i = 0; i < p.count; ++i)
            ASSERT_NEAR(p.value, decoded[p.start + i], 3) << p.plane << " sample " << i;
}

// A stick that fills up while the movie is written, with the sound coming in
// half-second buffers as a real graph delivers it: the first refused write is
// the writer's error, nothing later reaches the file or changes the reason,
// and the close after it frees what the failure left behind exactly once.
TEST_F(Writer, AFullStickFailsTheWriteOnceAndTheCloseFreesWhatWasLeft) {
    std::string folder = MediaProbe::TempFolder() + "qv writer full stick";
    // Declared before the writer and so destroyed after it: the writer lets go of its file while
    // the small file system is still there.
    ShellProbe::StMountedFolder stick(folder, "size=256k");
    if (!stick.IsMounted())
        GTEST_SKIP() << "no right to mount a small file system";
    Media media;
    media.fps = 25;
    media.frames = 250;
    media.sampleRate = 44100;
    media.samples = 44100 * 10;
    // 44100 samples * 2 channels * 2 bytes, halved: 88200 bytes, or 22050 samples a buffer.
    media.audioChunk = 44100 * 2 * 2 / 2;
    // The pictures wait in the file's interleaving for the sound, so the
    // sound's writes are the ones the full stick refuses.
    media.audioLag = 1;
    std::string path = folder + "\\movie.mp4";
    CffPspMuxer writer;
    Configure(writer, path, media);
    ASSERT_TRUE(writer.Open()) << writer.GetErrorText();
    EXPECT_FALSE(Feed(writer, media));
    // Copied before the further calls, so the comparison at the end can show that neither the
    // later write nor Close replaced the text.
    std::string reason = writer.GetErrorText();
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL), writer.GetErrorCode()) << reason;
    EXPECT_NE(std::string::npos, reason.find("No space left on device")) << reason;
    std::vector<BYTE> frame;
    MediaProbe::MakeI420Frame(media.width, media.height, 0, frame);
    // The buffer is complete and its time lies beyond the 10 s movie, so the refusal comes from
    // the remembered error and not from the picture.
    EXPECT_FALSE(writer.WriteVideo(frame.data(), DWORD(frame.size()), 20.0, 0.04));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(reason, writer.GetErrorText()) << "the first failure is the reason";
    // This path did not come from OutputPath, so TearDown does not know it, and the file is
    // deleted here while the folder is still mounted.
    DeleteFileA(path.c_str());
}
