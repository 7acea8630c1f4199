/*
 * Encodes a generated one second test clip through the QuickTime export classes and checks the
 * result with ffprobe. The exporter tests add tracks, open, optionally answer the compression
 * dialog, start, feed timed data, end the tracks and wait before the file is probed. The encoder
 * tests work one level lower, on a movie the test creates itself, and look at media durations, row
 * order and the settings read back from the dialog. Dialogs are driven by scripted steps that run
 * while the call showing the dialog is still in progress.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"
#include "graphengine/system/CQuickTimeVideoEncoder.h"
#include "platform/gtest/TestTempFolder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

typedef CTestDialogScript::TAction TStep;

void Press(HWND window, int id) { CTestDialogScript::Press(window, id); }

// Runs the call with the steps taken on the compression dialog as it shows;
// how many were taken.
size_t RunDialog(const std::vector<TStep>& steps, const std::function<void()>& call) {
    // The steps are queued before the call because the dialog has to be answered before the call
    // can return. Comparing the returned count with the number of steps shows whether the dialog
    // really appeared.
    CTestDialogScript script;
    for (const TStep& step : steps)
        script.Then(QV_SC_DIALOG_TITLE, step);
    call();
    return script.Done();
}

const int kWidth = 64, kHeight = 48, kFrames = 25;
// Four bytes a pixel with no padding between rows: 64 * 48 * 4 = 12288. Offsets into the clip rely
// on this tight packing.
const DWORD kFrameBytes = kWidth * kHeight * 4;

// One second of a 25 frames a second test picture as BGRA frames, top row first.
std::vector<BYTE> ClipFrames(const TestTempFolder& folder) {
    const std::string path = folder.Path("clip.bgra");
    // The fatal ASSERT macros need a function returning void, so this helper only records
    // failures, and the tests stop on an empty result instead.
    EXPECT_TRUE(ShellProbe::MakeClip(
        "-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f rawvideo -pix_fmt bgra", path));
    std::ifstream in(ShellProbe::UnixPath(path), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. Stream buffer iterators copy raw bytes and skip no whitespace, which
    // picture data needs.
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(size_t(kFrameBytes) * kFrames, bytes.size());
    return bytes;
}

// The codec, size and frame count come from the first video stream, while the duration is that of
// the whole container.
std::map<std::string, std::string> ProbeVideo(const std::string& path) {
    return ShellProbe::Probe(path, "v:0", "stream=codec_name,width,height,nb_frames:format=duration");
}

// ffprobe prints one line of flags per packet, with a K for a key frame, and grep counts those
// lines. Output that does not start with a number gives 0, so a failed command shows up as a wrong
// count.
int KeyFrames(const std::string& path) {
    return atoi(
        ShellProbe::Run("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 " +
                        ShellProbe::Quote(ShellProbe::UnixPath(path)) + " | grep -c K")
            .c_str());
}

// Row 0 is MPEG-4, 1 is JPEG and 2 is PNG, as the expected codecs below show. The lambda copies
// the pointer and not the text, so the string must outlive the step, as a literal does. The button
// comes last because it closes the dialog.
TStep Choose(int row, const char* keyFrames, int button) {
    return [=](HWND d) {
        SendDlgItemMessageA(d, IDC_SC_COMPRESSOR, CB_SETCURSEL, row, 0);
        SetDlgItemTextA(d, IDC_SC_KEYFRAMES, keyFrames);
        Press(d, button);
    };
}

// Works like Choose for the sound controls: row 0 gives AAC and row 1 big-endian 16-bit PCM. The
// bit rate text must likewise outlive the step.
TStep Sound(int row, const char* bitRate, int button) {
    return [=](HWND d) {
        SendDlgItemMessageA(d, IDC_SC_SOUND, CB_SETCURSEL, row, 0);
        SetDlgItemTextA(d, IDC_SC_SOUND_BITRATE, bitRate);
        Press(d, button);
    };
}

// The clip through the direct exporter into an MP4 file, the exporter's
// dialog driven by the steps first.
std::string Export(const TestTempFolder& folder, const std::vector<BYTE>& frames, std::vector<TStep> dialog) {
    const std::string path = folder.Path("export.mp4");
    CQuickTimeDirectExporter exporter;
    exporter.SetFileType(FourCC('m', 'p', 'g', '4'));
    EXPECT_TRUE(exporter.SetFilePath(path.c_str()));
    // The track is created with new, handed over by AddTrack and not deleted here. Its size and
    // frame rate are set before the exporter opens.
    CQuickTimeDirectVideoExport* video = new CQuickTimeDirectVideoExport(&exporter, exporter.GetFileType());
    video->SetWidth(kWidth);
    video->SetHeight(kHeight);
    video->SetFrameRate(25);
    exporter.AddTrack(video);
    EXPECT_TRUE(exporter.Open());
    // The dialog runs between Open and Start, so its choice is in place before the first frame
    // arrives.
    if (!dialog.empty()) {
        bool confirmed = false;
        EXPECT_EQ(dialog.size(), RunDialog(dialog, [&] { confirmed = exporter.DoDialog(); }));
        CHandle settings;
        // This holds for a cancelled dialog too, since the step count is checked but not the
        // answer: the exporter has settings bytes either way.
        exporter.GetSettings(settings);
        EXPECT_GT(settings.GetSize(), 0u);
    }
    EXPECT_TRUE(exporter.Start());
    for (int i = 0; i < kFrames; ++i)
        EXPECT_TRUE(video->Receive(&frames[size_t(i) * kFrameBytes], kFrameBytes, i / 25.0, 1 / 25.0));
    // The track is ended before the wait, and the export result is read only after it. Close comes
    // before the path is returned, so callers probe a finished file.
    video->End();
    EXPECT_TRUE(exporter.WaitForStop());
    EXPECT_EQ(noErr, exporter.GetExportResult());
    exporter.Close();
    return path;
}

} // namespace

// What the exporter's compression dialog chooses reaches the file; a
// cancelled dialog leaves the default MPEG-4.
TEST(CQuickTimeDirectExporter, MovieExportsCompressAsTheDialogChose) {
    TestTempFolder folder;
    const std::vector<BYTE> frames = ClipFrames(folder);
    ASSERT_FALSE(frames.empty());
    // The expected key frames follow from 25 frames: JPEG makes each frame a key frame, an
    // interval of 5 puts them at frames 0, 5, 10, 15 and 20, and the default leaves just the
    // first. The cancelled row picks JPEG and 5 before cancelling, so a leaked choice would change
    // both the codec and the count.
    const struct {
        const char* name;
        std::vector<TStep> dialog;
        const char* codec;
        int keyFrames;
    } rows[] = {{"default", {}, "mpeg4", 1},
                {"JPEG", {Choose(1, "0", IDOK)}, "mjpeg", kFrames},
                {"MPEG-4 every 5", {Choose(0, "5", IDOK)}, "mpeg4", 5},
                {"cancelled", {Choose(1, "5", IDCANCEL)}, "mpeg4", 1}};
    for (const auto& row : rows) {
        // The rows share one output path, so each file must be probed before the next export
        // writes there.
        const std::string path = Export(folder, frames, row.dialog);
        std::map<std::string, std::string> p = ProbeVideo(path);
        EXPECT_EQ(row.codec, p["codec_name"]) << row.name;
        EXPECT_EQ("64", p["width"]) << row.name;
        EXPECT_EQ(std::to_string(kFrames), p["nb_frames"]) << row.name;
        EXPECT_NEAR(1.0, atof(p["duration"].c_str()), 0.01) << row.name;
        EXPECT_EQ(row.keyFrames, KeyFrames(path)) << row.name;
    }
}

// Pictures and sound together: the MPEG-4 file types get AAC sound, the
// movie type its own uncompressed sound or what the exporter's dialog chose
// (a cancelled dialog changes nothing); both streams last the clip's second.
TEST(CQuickTimeDirectExporter, MovieExportsCarryTheSound) {
    TestTempFolder folder;
    const std::vector<BYTE> frames = ClipFrames(folder);
    ASSERT_FALSE(frames.empty());
    const ULONG rate = 44100;
    const struct {
        OSType fileType;
        const char* file;
        std::vector<TStep> dialog;
        const char* soundCodec;
    } rows[] = {{FourCC('m', 'p', 'g', '4'), "sound.mp4", {}, "aac"},
                {FourCC('3', 'g', 'p', 'p'), "sound.3gp", {}, "aac"},
                {FourCC('M', 'o', 'o', 'V'), "sound.mov", {}, "pcm_s16le"},
                {FourCC('M', 'o', 'o', 'V'), "twos.mov", {Sound(1, "0", IDOK)}, "pcm_s16be"},
                {FourCC('M', 'o', 'o', 'V'), "aac.mov", {Sound(0, "96", IDOK)}, "aac"},
                {FourCC('M', 'o', 'o', 'V'), "cancelled.mov", {Sound(0, "96", IDCANCEL)}, "pcm_s16le"}};
    for (const auto& row : rows) {
        const std::string path = folder.Path(row.file);
        CQuickTimeDirectExporter exporter;
        exporter.SetFileType(row.fileType);
        ASSERT_TRUE(exporter.SetFilePath(path.c_str()));
        CQuickTimeDirectVideoExport* video = new CQuickTimeDirectVideoExport(&exporter, row.fileType);
        video->SetWidth(kWidth);
        video->SetHeight(kHeight);
        video->SetFrameRate(25);
        CQuickTimeDirectAudioExport* audio = new CQuickTimeDirectAudioExport(&exporter, row.fileType);
        // Only the rate is set. The two channels that the probe expects are not requested here,
        // yet the samples sent must match them as interleaved 16-bit pairs.
        audio->SetSampleRate(rate);
        exporter.AddTrack(video);
        exporter.AddTrack(audio);
        ASSERT_TRUE(exporter.Open()) << row.file;
        if (!row.dialog.empty()) {
            EXPECT_EQ(row.dialog.size(), RunDialog(row.dialog, [&] { exporter.DoDialog(); })) << row.file;
        }
        ASSERT_TRUE(exporter.Start());
        // A tenth of a second of sound, then the pictures that start in it.
        std::vector<SHORT> chunk(rate / 10 * 2);
        // Counts on across the sound chunks, so that each picture is sent once.
        int frame = 0;
        for (int c = 0; c < 10; ++c) {
            // With i / 2 both channels of a pair get the same value, and c * rate / 10 carries the
            // sample position over from earlier chunks, so the tone has no jump. Chunk 1 starts at
            // sample 4410.
            for (size_t i = 0; i < chunk.size(); ++i)
                chunk[i] =
                    SHORT(6000 * std::sin(2 * 3.14159265 * 440 * double(c * rate / 10 + i / 2) / rate));
            ASSERT_TRUE(audio->Receive(reinterpret_cast<const BYTE*>(chunk.data()), DWORD(chunk.size() * 2),
                                       c * 0.1, 0.1));
            // Sends the pictures whose start lies before the end of this chunk: frames 0 to 2 (0,
            // 0.04, 0.08) with the first, 3 and 4 with the second. Sound and pictures thus stay
            // within about a tenth of a second of each other.
            for (; frame < kFrames && frame / 25.0 < (c + 1) * 0.1; ++frame)
                ASSERT_TRUE(
                    video->Receive(&frames[size_t(frame) * kFrameBytes], kFrameBytes, frame / 25.0, 0.04));
        }
        video->End();
        audio->End();
        EXPECT_TRUE(exporter.WaitForStop());
        EXPECT_EQ(noErr, exporter.GetExportResult()) << row.file;
        exporter.Close();
        std::map<std::string, std::string> a =
            ShellProbe::Probe(path, "a:0", "stream=codec_name,sample_rate,channels,duration");
        EXPECT_EQ(row.soundCodec, a["codec_name"]) << row.file;
        EXPECT_EQ("44100", a["sample_rate"]) << row.file;
        EXPECT_EQ("2", a["channels"]) << row.file;
        // Wider than the tolerance for pictures because AAC works in blocks of 1024 samples, about
        // 0.023 seconds at 44100, so the length cannot hit the second exactly.
        EXPECT_NEAR(1.0, atof(a["duration"].c_str()), 0.05) << row.file;
        std::map<std::string, std::string> v = ProbeVideo(path);
        EXPECT_EQ("mpeg4", v["codec_name"]) << row.file;
        EXPECT_EQ(std::to_string(kFrames), v["nb_frames"]) << row.file;
    }
}

// Frames compressed one by one into a new track of a movie file, from a
// first frame at half a second, bottom-up rows turned the right way.
TEST(CQuickTimeVideoEncoder, EncodesFramesIntoAMovieTrack) {
    TestTempFolder folder;
    const std::vector<BYTE> frames = ClipFrames(folder);
    ASSERT_FALSE(frames.empty());
    const struct {
        OSType format;
        const char* codec;
    } rows[] = {{kMPEG4VisualCodecType, "mpeg4"}, {kJPEGCodecType, "mjpeg"}, {kPNGCodecType, "png"}};
    for (const auto& row : rows) {
        const std::string path = folder.Path("encoded.mov");
        FSSpec spec;
        ASSERT_EQ(noErr, NativePathNameToFSSpec(path.c_str(), &spec, 0));
        Movie movie = nullptr;
        // The delete flag replaces the file of the previous row, which has the same path.
        ASSERT_EQ(noErr, CreateMovieFile(&spec, kMovieFileCreator, 0, createMovieFileDeleteCurFile, nullptr,
                                         &movie));
        {
            CQuickTimeVideoEncoder encoder;
            encoder.SetMovie(movie);
            encoder.SetFormat(row.format);
            encoder.SetWidth(kWidth);
            encoder.SetHeight(kHeight);
            encoder.SetFrameRate(25);
            // Declares the input rows as bottom-up, matching the flipped copy built below, where
            // row 0 goes to row 47 and row 47 to row 0.
            encoder.SetTopDown(false);
            ASSERT_TRUE(encoder.Open());
            EXPECT_TRUE(encoder.IsOpen());
            EXPECT_TRUE(encoder.SupportColor());
            std::vector<BYTE> upsideDown(kFrameBytes);
            for (int i = 0; i < kFrames; ++i) {
                for (int y = 0; y < kHeight; ++y)
                    memcpy(&upsideDown[size_t(kHeight - 1 - y) * kWidth * 4],
                           &frames[size_t(i) * kFrameBytes + size_t(y) * kWidth * 4], kWidth * 4);
                ASSERT_TRUE(encoder.Encode(upsideDown.data(), kFrameBytes, 0.5 + i / 25.0, 1 / 25.0)) << i;
            }
            // Only the first 256 bytes are compared, one row, so the check does not depend on the
            // pixel map's row stride. The picture still holds the last frame encoded.
            EXPECT_EQ(0, memcmp(GetPixBaseAddr(encoder.GetPixMap()),
                                &frames[size_t(kFrames - 1) * kFrameBytes], kWidth * 4))
                << "the picture's top row is the frame's";
            // 25 frames of 1/25 second fill 90000 units, so the media runs at 90000 units a
            // second. The half second of delay is not part of the media, or this would be 135000.
            EXPECT_EQ(90000, GetMediaDuration(encoder.GetMedia())) << "placed at half a second in the track";
            // The track is closed before AddMovieResource stores the movie, since later changes to
            // the movie would not be in the stored resource.
            encoder.Close();
            encoder.CloseTrack();
        }
        ASSERT_EQ(noErr, AddMovieResource(movie, 0, nullptr, nullptr));
        DisposeMovie(movie);
        std::map<std::string, std::string> p =
            ShellProbe::Probe(path, "v:0", "stream=codec_name,nb_frames,start_time:format=duration");
        EXPECT_EQ(row.codec, p["codec_name"]);
        EXPECT_EQ(std::to_string(kFrames), p["nb_frames"]);
        EXPECT_NEAR(0.5, atof(p["start_time"].c_str()), 0.01) << row.codec;
        // The half second before the first frame plus one second of pictures.
        EXPECT_NEAR(1.5, atof(p["duration"].c_str()), 0.01) << row.codec;
    }
}

TEST(CQuickTimeVideoEncoder, SamplesTakeTheirDurationsFromTheirTimes) {
    TestTempFolder folder;
    FSSpec spec;
    ASSERT_EQ(noErr, NativePathNameToFSSpec(folder.Path("samples.mov").c_str(), &spec, 0));
    Movie movie = nullptr;
    ASSERT_EQ(noErr,
              CreateMovieFile(&spec, kMovieFileCreator, 0, createMovieFileDeleteCurFile, nullptr, &movie));
    CQuickTimeVideoEncoder encoder;
    encoder.SetMovie(movie);
    encoder.SetWidth(2);
    encoder.SetHeight(2);
    ASSERT_TRUE(encoder.OpenTrack());
    // Placeholder contents are enough, because the test looks only at durations and decodes
    // nothing.
    Handle data = NewHandleClear(4);
    Handle description = NewHandleClear(LONG(sizeof(ImageDescription)));
    encoder.SetSampleDescription(description);
    EXPECT_TRUE(encoder.AddSample(data, 0.0, 0.0, 0));
    EXPECT_EQ(1, GetMediaDuration(encoder.GetMedia())) << "an empty sample lasts one unit";
    // The end lies at 0.5 * 90000 = 45000 and the media already holds 1 unit, so this sample gets
    // 44999 units. Durations come from the distance to the end time, which keeps the earlier
    // rounding up from adding up.
    EXPECT_TRUE(encoder.AddSample(data, 0.0, 0.5, 0));
    EXPECT_EQ(45000, GetMediaDuration(encoder.GetMedia())) << "up to its end";
    // This overload takes the time and duration in media units instead of seconds: 45000 + 10 =
    // 45010.
    EXPECT_TRUE(encoder.AddSample(data, TimeValue(45000), 10, 0));
    EXPECT_EQ(45010, GetMediaDuration(encoder.GetMedia()));
    EXPECT_FALSE(encoder.AddSample(nullptr, 1.0, 0.1, 0));
    // The encoder is destroyed only at the end of the test, after the movie is disposed of, so it
    // must let go of its track and media here.
    encoder.CloseTrack();
    EXPECT_EQ(nullptr, encoder.GetMedia());
    // Both handles still belong to the test after AddSample and SetSampleDescription, and are
    // released once the track is closed.
    DisposeHandle(data);
    DisposeHandle(description);
    DisposeMovie(movie);
}

TEST(CQuickTimeVideoEncoder, PromptReadsBackWhatTheDialogChose) {
    CQuickTimeVideoEncoder encoder;
    EXPECT_FALSE(encoder.Prompt()) << "no compressor open";
    encoder.SetFormat(kMPEG4VisualCodecType);
    encoder.SetFrameRate(25);
    encoder.SetKeyFrame(12);
    encoder.SetBitrate(800000);
    ASSERT_TRUE(encoder.OpenCompressor());
    EXPECT_FALSE(encoder.OpenCompressor()) << "already open";
    // Starts as true so that the cancelled prompt has to change it.
    bool confirmed = true;
    RunDialog({Choose(1, "5", IDCANCEL)}, [&] { confirmed = encoder.Prompt(); });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(kMPEG4VisualCodecType, encoder.GetFormat());
    EXPECT_EQ(12, encoder.GetKeyFrame());
    // A cancelled prompt stores no settings bytes and leaves the format and key frame interval set
    // above untouched.
    EXPECT_EQ(0u, encoder.GetSettings().GetSize());

    std::string rate;
    RunDialog({[&](HWND d) {
                  char text[16] = "";
                  GetDlgItemTextA(d, IDC_SC_DATARATE, text, sizeof(text));
                  // The rate is read before it is overwritten, and Choose is called last because
                  // it presses OK.
                  rate = text;
                  SetDlgItemTextA(d, IDC_SC_DATARATE, "50");
                  Choose(2, "7", IDOK)(d);
              }},
              [&] { confirmed = encoder.Prompt(); });
    EXPECT_TRUE(confirmed);
    // 800000 / 8 / 1024 is 97.66, and the dialog shows it cut down to a whole number. On the way
    // back 50 becomes 50 * 1024 * 8 = 409600 bits a second.
    EXPECT_EQ("97", rate) << "800000 bits a second in KBytes";
    EXPECT_EQ(kPNGCodecType, encoder.GetFormat());
    EXPECT_EQ(7, encoder.GetKeyFrame());
    EXPECT_EQ(50u * 1024 * 8, encoder.GetBitrate());
    EXPECT_DOUBLE_EQ(25.0, encoder.GetFrameRate());
    EXPECT_GT(encoder.GetSettings().GetSize(), 0u);
    encoder.CloseCompressor();

    // The settings bytes bring the whole choice back.
    CQuickTimeVideoEncoder again;
    // The settings stay readable after CloseCompressor. No format or key frame interval is set on
    // the second encoder, so the PNG and the 7 found below can only come from these bytes.
    again.SetSettings(encoder.GetSettings());
    again.SetFrameRate(25);
    ASSERT_TRUE(again.OpenCompressor());
    std::string shown;
    RunDialog({[&](HWND d) {
                  char text[64] = "";
                  GetDlgItemTextA(d, IDC_SC_COMPRESSOR, text, sizeof(text));
                  shown = text;
                  Press(d, IDOK);
              }},
              [&] { confirmed = again.Prompt(); });
    EXPECT_EQ("PNG", shown);
    EXPECT_EQ(7, again.GetKeyFrame());
    again.CloseCompressor();
}
