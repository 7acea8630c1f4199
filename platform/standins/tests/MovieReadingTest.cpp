/*
 * Encodes small clips with ffmpeg into the temp folder, opens them through the movie toolbox calls
 * and checks the answers against the source or against what ffmpeg and ffprobe report for the same
 * file. OpenMovie carries a test from path to movie and first video track, and its destructor
 * gives both movie and file back. Pictures are compared byte by byte with a raw decode, rates by
 * sample count over duration, and sound by packet count, total bytes and repeated reads. The
 * refusal test puts a local HTTP server behind the addresses in its playlists, so that a fetch
 * would leave a trace.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/tests/LocalHttpServer.h"
#include "commonfilters/writers/tests/ShellProbe.h"
#include "platform/standins/MovieToolbox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// GetTempPathA ends its answer with a backslash, so the name is appended as it is. A name that
// itself ends in a backslash gives a folder path, ready for file names to be added.
std::string TempPath(const std::string& name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// A movie opened from a file, with its first video track.
struct OpenMovie {
    // Zero stands for no open file here, and the destructor closes only a nonzero reference.
    short file = 0;
    Movie movie = nullptr;
    Track video = nullptr;

    // A constructor cannot return an error, so a failed step leaves the later members null and the
    // tests check movie and video themselves. The conditions run left to right because
    // OpenMovieFile needs the spec that the path conversion fills in.
    explicit OpenMovie(const std::string& path) {
        FSSpec spec;
        if (NativePathNameToFSSpec(path.c_str(), &spec, 0) != noErr ||
            OpenMovieFile(&spec, &file, fsRdPerm) != noErr)
            return;
        // A failure here leaves the file open with a null movie; the destructor still closes the
        // file.
        if (NewMovieFromFile(&movie, file, nullptr, nullptr, newMovieActive, nullptr) != noErr)
            return;
        // Track indexes start at 1, and the loop ends at the first video track, so later ones are
        // ignored.
        for (LONG i = 1; i <= GetMovieTrackCount(movie) && !video; ++i) {
            OSType type = 0;
            GetMediaHandlerDescription(GetTrackMedia(GetMovieIndTrack(movie, i)), &type, nullptr, nullptr);
            if (type == VideoMediaType)
                video = GetMovieIndTrack(movie, i);
        }
    }
    // The movie goes before the file it reads from. This also runs after a failed open, when the
    // movie is null.
    ~OpenMovie() {
        DisposeMovie(movie);
        if (file)
            CloseMovieFile(file);
    }
    // Frames a second as the movie decoder works them out.
    double FrameRate() const {
        // Needs a video track, so callers assert it first. As an example, 75 samples over a
        // duration of 38400 at a time scale of 12800 make 3 seconds, and so 25 frames a second.
        Media media = GetTrackMedia(video);
        // Duration and time scale are whole numbers; the cast keeps the fraction of a second that
        // an integer division would drop.
        const double seconds = double(GetMediaDuration(media)) / GetMediaTimeScale(media);
        return seconds > 0 ? GetMediaSampleCount(media) / seconds : 0;
    }
};

// The clip's pictures as the ffmpeg program decodes them, as 24-bit BGR.
std::vector<std::string> ReferenceFrames(const std::string& clip, int width, int height) {
    // The same raw file serves each clip, so ffmpeg gets -y to overwrite it without asking.
    const std::string raw = TempPath("reference.bgr");
    ShellProbe::Run("ffmpeg -loglevel error -y -i " + ShellProbe::Quote(ShellProbe::UnixPath(clip)) +
                    " -map 0:v -f rawvideo -pix_fmt bgr24 " + ShellProbe::Quote(ShellProbe::UnixPath(raw)));
    std::vector<std::string> frames;
    FILE* f = fopen(ShellProbe::UnixPath(raw).c_str(), "rb");
    // Raw video has no headers and no row padding, so pictures can be cut by size alone: 160 x 96
    // x 3 is 46080 bytes.
    const size_t size = size_t(width) * size_t(height) * 3;
    std::string frame(size, 0);
    // A short read ends the loop before its partial picture is stored. If the file could not be
    // opened the result is empty, and the caller's count check fails.
    while (f && fread(&frame[0], 1, size, f) == size)
        frames.push_back(frame);
    if (f)
        fclose(f);
    return frames;
}

// Averages the absolute difference a byte. The string sets the length, so it must not be empty and
// b must have as many readable bytes. The casts through BYTE matter because a signed char would
// turn 200 into -56. Rows are taken to be packed, 480 bytes for 160 pixels.
double MeanDifference(const std::string& a, const BYTE* b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(BYTE(a[i])) - int(b[i]));
    return sum / double(a.size());
}

} // namespace

// Broadcast and camcorder files start their streams late and code pictures
// in open groups with B-frames; a program stream names no presentation time
// for many of their reference pictures. Stepping through such a movie draws
// every picture of the source in order from its first.
TEST(MovieReading, SteppingDrawsEveryPictureOfALateOpenGroupClipInOrder) {
    // The three containers hold the same encoding, so a difference between them comes from how
    // their times are read. The spaces in the names also exercise the quoting of paths.
    const struct {
        const char* name;
        const char* format;
    } clips[] = {{"open gop.mpg", "-f vob"}, {"open gop.mp4", "-f mp4"}, {"open gop.mkv", "-f matroska"}};
    const int width = 160, height = 96;
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const std::string clip = TempPath(c.name);
        // Here -flags -cgop turns closed groups off, -bf 2 allows two B-frames in a row, and
        // -output_ts_offset moves the start to half a second.
        ASSERT_TRUE(ShellProbe::MakeClip(std::string("-f lavfi -i testsrc=size=160x96:rate=25:duration=3 ") +
                                             "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 " +
                                             "-c:v mpeg2video -q:v 4 -g 12 -bf 2 -flags -cgop -c:a mp2 "
                                             "-output_ts_offset 0.5 " +
                                             c.format,
                                         clip));
        const std::vector<std::string> reference = ReferenceFrames(clip, width, height);
        // 3 seconds at 25 frames a second.
        ASSERT_EQ(75u, reference.size());

        OpenMovie m(clip);
        ASSERT_TRUE(m.movie && m.video);
        EXPECT_NEAR(25.0, m.FrameRate(), 0.01);
        Rect box;
        GetMovieBox(m.movie, &box);
        ASSERT_EQ(width, box.right);
        GWorldPtr world = nullptr;
        ASSERT_EQ(noErr, QTNewGWorld(&world, k24BGRPixelFormat, &box, nullptr, nullptr, 0));
        PixMapHandle pixels = GetGWorldPixMap(world);
        // The pixels are locked before their address is taken further down.
        ASSERT_TRUE(LockPixels(pixels));
        SetMovieGWorld(m.movie, world, nullptr);
        const OSType eyes = VisualMediaCharacteristic;
        TimeValue t = 0, duration = 0;
        size_t n = 0;
        // nextTimeEdgeOK lets a picture that starts exactly at the given time count. Without it
        // the search from 0 would pass over the first picture, and each later search, which begins
        // where the last picture ended, would skip one.
        for (TimeValue at = 0;; at = t + duration, ++n) {
            GetMovieNextInterestingTime(m.movie, nextTimeStep | nextTimeEdgeOK, 1, &eyes, at, fixed1, &t,
                                        &duration);
            // A negative time means there are no more pictures. The second condition keeps
            // reference[n] in range.
            if (t < 0 || n >= reference.size())
                break;
            // Setting the time only chooses the picture; MoviesTask draws it into the offscreen
            // world, so the pixels are read after both.
            SetMovieTimeValue(m.movie, t);
            MoviesTask(m.movie, 0);
            ASSERT_EQ(noErr, GetMoviesError()) << n;
            const BYTE* p = reinterpret_cast<const BYTE*>(GetPixBaseAddr(pixels));
            // The limit of 4 levels a byte allows for small differences in colour conversion.
            // Neighbouring pictures can be nearly alike, so the checks below also require the
            // drawn picture to be closer to its own reference than to the one before or after.
            const double same = MeanDifference(reference[n], p);
            EXPECT_LT(same, 4.0) << "picture " << n;
            if (n + 1 < reference.size()) {
                EXPECT_LT(same, MeanDifference(reference[n + 1], p)) << "picture " << n << " is not the next";
            }
            if (n > 0) {
                EXPECT_LT(same, MeanDifference(reference[n - 1], p)) << "picture " << n << " is not the last";
            }
        }
        EXPECT_EQ(reference.size(), n);
        // The movie outlives the world in this scope, so it is detached before the world is
        // disposed of.
        SetMovieGWorld(m.movie, nullptr, nullptr);
        DisposeGWorld(world);
    }
}

// A media's sample count over its duration is the stream's frame rate, also
// where a container leaves gaps (an AVI's empty chunk repeats a picture) or
// names no presentation time for reference pictures (program streams).
TEST(MovieReading, SampleCountsOverDurationsGiveTheStreamsFrameRates) {
    // The last row resamples the 25 frame source to 30000/1001, about 29.97. The tolerance of 0.01
    // used below still tells that from 30.
    const struct {
        const char* name;
        const char* arguments;
        double rate;
    } clips[] = {
        {"rate.webm", "-c:v libvpx -b:v 1M -c:a libvorbis", 25},
        {"rate.avi", "-c:v mpeg4 -c:a libmp3lame", 25},
        {"rate xvid.avi", "-c:v mpeg4 -vtag XVID -bf 2 -c:a libmp3lame", 25},
        {"rate.mpg", "-c:v mpeg2video -c:a mp2 -f vob", 25},
        {"rate system.mpg", "-c:v mpeg1video -c:a mp2 -f mpeg", 25},
        {"rate.ts", "-c:v mpeg2video -bf 2 -c:a mp2 -f mpegts", 25},
        {"rate.mkv", "-c:v libx264 -pix_fmt yuv420p -c:a aac", 25},
        {"rate ntsc.mp4", "-r 30000/1001 -c:v libx264 -pix_fmt yuv420p -c:a aac", 30000.0 / 1001},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const std::string clip = TempPath(c.name);
        // Both generated inputs are endless, and -t 3 ends them. Over 3 seconds one sample too few
        // would give 74 / 3, about 24.67, well outside the tolerance.
        ASSERT_TRUE(ShellProbe::MakeClip(
            std::string("-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=frequency=440 -t 3 "
                        "-vf noise=alls=24:allf=t ") +
                c.arguments,
            clip));
        OpenMovie m(clip);
        ASSERT_TRUE(m.movie && m.video);
        EXPECT_NEAR(c.rate, m.FrameRate(), 0.01);
    }
}

namespace {

// Playlists and manifests naming a segment on the server, one of them in a
// file named as a movie, and a playlist naming a file beside it.
std::vector<std::string> WriteReferringFiles(const std::string& folder, const std::string& address) {
    // The address must end in a slash, since the segment's name is joined straight to it.
    const std::string mpd = "<?xml version=\"1.0\"?>\n"
                            "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
                            "mediaPresentationDuration=\"PT2S\" minBufferTime=\"PT2S\" "
                            "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period><AdaptationSet "
                            "mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"100000\"><BaseURL>" +
                            address +
                            "segment.mp4</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"list.m3u8",
         "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + address + "segment.ts\n#EXT-X-ENDLIST\n"},
        {"local list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nsegment.ts\n#EXT-X-ENDLIST\n"},
        {"manifest.mpd", mpd},
        {"manifest.mp4", mpd},
    };
    std::vector<std::string> paths;
    for (const auto& f : files) {
        // The returned path keeps its Windows form for the toolbox; only fopen gets the Unix form.
        // The folder must end in a separator.
        paths.push_back(folder + f.name);
        FILE* out = fopen(ShellProbe::UnixPath(paths.back()).c_str(), "wb");
        if (out) {
            fwrite(f.text.data(), 1, f.text.size(), out);
            fclose(out);
        }
    }
    return paths;
}

} // namespace

// A file the user chose is read, nothing else: playlists and manifests do not
// open, and nothing is asked of the server they name.
TEST(MovieReading, PlaylistsAndManifestsAreRefusedWithoutAnyRequest) {
    // The result of CreateDirectoryA is not checked because the folder may be left from an earlier
    // run.
    const std::string folder = TempPath("web\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(
        ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x96:rate=25:duration=2 -c:v mpeg2video -f mpegts",
                             folder + "segment.ts"));
    // The server starts before the playlists are written because they contain its address.
    LocalHttpServer server(folder);
    ASSERT_TRUE(server.Started());
    for (const std::string& path : WriteReferringFiles(folder, server.Address())) {
        SCOPED_TRACE(path);
        OpenMovie m(path);
        EXPECT_EQ(nullptr, m.movie);
    }
    // This is the control for the loop above: the segment opens when chosen directly, so the local
    // playlist was not refused because of a bad segment.
    OpenMovie segment(folder + "segment.ts");
    EXPECT_NE(nullptr, segment.video) << "the segment itself is a movie";
    // Read last, so that a request made by any open above would show.
    EXPECT_EQ("", server.Requests());
}

// The sample index names each packet by its times only: every sound sample
// of a movie reads back whole, in time order and again from the end
// backwards (a seek each), the same bytes each time.
TEST(MovieReading, EverySoundSampleReadsBackInAnyOrder) {
    {
        const std::string clip = TempPath("samples.mp4");
        ASSERT_TRUE(
            ShellProbe::MakeClip("-f lavfi -i testsrc=size=160x96:rate=25:duration=2 -f lavfi -i "
                                 "sine=frequency=440:sample_rate=48000:duration=2 -output_ts_offset 0.5 "
                                 "-c:v mpeg4 -c:a aac -f mp4",
                                 clip));
        const std::string sizes =
            ShellProbe::Run("ffprobe -v error -select_streams a:0 -show_entries packet=size -of csv=p=0 " +
                            ShellProbe::Quote(ShellProbe::UnixPath(clip)));
        size_t packets = 0, bytes = 0;
        // ffprobe prints one size a line, and atol stops at the line's end. For example,
        // "371\n204\n" gives 2 packets and 575 bytes.
        for (size_t at = 0, end; (end = sizes.find('\n', at)) != std::string::npos; at = end + 1, ++packets)
            bytes += size_t(std::atol(sizes.c_str() + at));
        // AAC packs 1024 samples a packet, so 2 seconds at 48000 give about 94 packets. The check
        // keeps an empty or failed listing from passing as a match.
        ASSERT_GT(packets, 50u);

        OpenMovie m(clip);
        Track sound = nullptr;
        for (LONG i = 1; m.movie && i <= GetMovieTrackCount(m.movie); ++i) {
            OSType type = 0;
            GetMediaHandlerDescription(GetTrackMedia(GetMovieIndTrack(m.movie, i)), &type, nullptr, nullptr);
            if (type == SoundMediaType)
                sound = GetMovieIndTrack(m.movie, i);
        }
        ASSERT_TRUE(sound);
        Media media = GetTrackMedia(sound);
        // The handle starts empty and grows as samples are read, up to the 1 << 20 bytes given as
        // the limit.
        Handle data = NewHandle(0);
        std::vector<TimeValue> times;
        std::vector<std::string> samples;
        LONG size = 0, count = 0;
        TimeValue at = 0, per = 0;
        // Each step asks for the time at which the last sample ended. Any error ends the walk, so
        // the count check below tells a true end from an early failure.
        for (TimeValue t = 0; GetMediaSample(media, data, 1 << 20, &size, t, &at, &per, nullptr, nullptr, 0,
                                             &count, nullptr) == noErr;
             t = at + per) {
            times.push_back(at);
            // Copied out, since the next read overwrites the handle.
            samples.emplace_back(*data, size_t(size));
        }
        ASSERT_EQ(packets, samples.size());
        size_t read = 0;
        for (const std::string& s : samples)
            read += s.size();
        EXPECT_EQ(bytes, read);
        // The test comes before the decrement, so the unsigned index runs from the last sample
        // down to 0 without wrapping.
        for (size_t i = samples.size(); i-- > 0;) {
            ASSERT_EQ(noErr, GetMediaSample(media, data, 1 << 20, &size, times[i], &at, &per, nullptr,
                                            nullptr, 0, &count, nullptr))
                << "sample " << i;
            // A seek must land on the very sample asked for, not on the packet beside it.
            EXPECT_EQ(times[i], at);
            EXPECT_TRUE(samples[i] == std::string(*data, size_t(size))) << "sample " << i;
        }
        DisposeHandle(data);
    }
}
