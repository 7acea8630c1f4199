/*
 * Runs the compression component end to end: settings are read and changed, frames are compressed
 * into movie files, and ffprobe inspects the result. The other tests cover how movie files are
 * created or refused, how settings pass between components as a state handle, and how the dialog
 * applies or drops edits. The dialog tests run their steps through a script while the modal call
 * is in progress.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "platform/gtest/TestTempFolder.h"
#include "platform/standins/ImageCompression.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct Settings {
    SCSpatialSettings spatial;
    SCTemporalSettings temporal;
    SCDataRateSettings rate;
};

// The whole struct is zeroed first, so padding and fields the component leaves alone are equal in
// two results. The tests rely on this when they compare Settings with memcmp.
Settings Read(ComponentInstance c) {
    Settings s;
    memset(&s, 0, sizeof(s));
    EXPECT_EQ(noErr, SCGetInfo(c, scSpatialSettingsType, &s.spatial));
    EXPECT_EQ(noErr, SCGetInfo(c, scTemporalSettingsType, &s.temporal));
    EXPECT_EQ(noErr, SCGetInfo(c, scDataRateSettingsType, &s.rate));
    return s;
}

// A moving gradient of 64x48 BGRA pictures.
struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(64 * 48 * 4);
    GWorldPtr world = nullptr;
    // A Rect lists top, left, bottom, right, so this is 48 high and 64 wide.
    Rect bounds = {0, 0, 48, 64};
    Picture() {
        // The world is laid over the vector's own memory, 64 * 4 = 256 bytes a row, so what Draw
        // writes is what the compressor reads. The vector must not be resized while the world
        // exists.
        QTNewGWorldFromPtr(&world, k32BGRAPixelFormat, &bounds, nullptr, nullptr, 0, pixels.data(), 256);
    }
    ~Picture() { DisposeGWorld(world); }
    void Draw(int frame) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &pixels[size_t(y * 64 + x) * 4];
                // Blue shifts with each frame and wraps at 256: x 63 in frame 9 gives 252 + 72 =
                // 324, stored as 68. Successive frames therefore differ, which gives a codec with
                // delta frames something to encode.
                p[0] = uint8_t(x * 4 + frame * 8);
                p[1] = uint8_t(y * 5);
                p[2] = uint8_t(frame * 20);
                p[3] = 255;
            }
    }
};

// Compresses frames at 25 a second into a new movie file; the error of the
// first step that failed.
OSErr WriteMovie(ComponentInstance c, const std::string& path, int frames) {
    FSSpec spec;
    short file = 0;
    Movie movie = nullptr;
    OSErr e = NativePathNameToFSSpec(path.c_str(), &spec, 0);
    if (e == noErr)
        e = CreateMovieFile(&spec, kMovieFileCreator, 0, createMovieFileDeleteCurFile, &file, &movie);
    // Nothing has been begun at this point, so there is no sequence to end.
    if (e != noErr)
        return e;
    // Track sizes are 16.16 fixed-point numbers, hence the shifts.
    Track track = NewMovieTrack(movie, 64 << 16, 48 << 16, 0);
    Media media = NewTrackMedia(track, VideoMediaType, 90000, nullptr, 0);
    Picture picture;
    ImageDescriptionHandle description = nullptr;
    // From here each step runs only if the ones before it succeeded, so e keeps the first error.
    e = media ? BeginMediaEdits(media) : GetMoviesError();
    // Must come before the samples are added, as it supplies the description that goes with each
    // of them.
    if (e == noErr)
        e = SCCompressSequenceBegin(c, GetGWorldPixMap(picture.world), &picture.bounds, &description);
    for (int i = 0; i < frames && e == noErr; ++i) {
        picture.Draw(i);
        Handle data = nullptr;
        LONG size = 0;
        short notSync = 0;
        e = SCCompressSequenceFrame(c, GetGWorldPixMap(picture.world), &picture.bounds, &data, &size,
                                    &notSync);
        if (e == noErr)
            e = AddMediaSample(media, data, 0, ULONG(size), 3600,
                               reinterpret_cast<SampleDescriptionHandle>(description), 1,
                               notSync ? mediaSampleNotSync : 0, nullptr);
    }
    // Runs after a failed frame too, so the sequence does not stay open in the component.
    SCCompressSequenceEnd(c);
    if (e == noErr)
        e = EndMediaEdits(media);
    // The samples show in the movie only once the media's whole duration is placed in the track,
    // so this follows the end of the edits.
    if (e == noErr)
        e = InsertMediaIntoTrack(track, 0, 0, GetMediaDuration(media), fixed1);
    // Comes last, when the track already refers to the samples.
    if (e == noErr)
        e = AddMovieResource(movie, file, nullptr, nullptr);
    DisposeMovie(movie);
    return e;
}

// ffprobe prints one line of flags for each packet, and a key frame's line contains a K, so the
// count of such lines is the number of key frames. Output that is not a number gives 0.
int KeyFrames(const std::string& path) {
    return atoi(
        ShellProbe::Run("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 " +
                        ShellProbe::Quote(ShellProbe::UnixPath(path)) + " | grep -c K")
            .c_str());
}

// Runs the compression dialog with the steps, each on the dialog (or its
// message box) once it takes input.
OSErr RunDialog(ComponentInstance c, const std::vector<CTestDialogScript::TAction>& steps) {
    CTestDialogScript script;
    for (const CTestDialogScript::TAction& step : steps)
        script.Then(QV_SC_DIALOG_TITLE, step);
    // Blocks until the dialog closes, so the script must be complete before this call and its last
    // step has to close the dialog.
    OSErr e = SCRequestSequenceSettings(c);
    // A dialog that closed early, or a message box that never came, leaves steps over and fails
    // here.
    EXPECT_EQ(script.Count(), script.Done());
    return e;
}

void Press(HWND window, int id) { CTestDialogScript::Press(window, id); }

} // namespace

// Each compressor gives a movie of its codec holding every frame, with key
// frames as often as asked.
TEST(ImageCompression, SequencesOfEachCompressorMakeMoviesOfItsCodec) {
    TestTempFolder folder;
    const struct {
        CodecType type;
        const char* codec;
        // MPEG-4 with a key frame every 4 frames has them at 0, 4 and 8, so 3 among 10 frames. The
        // other three formats code each picture on its own, so all 10 are key frames.
        int keyFrames;
    } rows[] = {{kMPEG4VisualCodecType, "mpeg4", 3},
                {kJPEGCodecType, "mjpeg", 10},
                {kPNGCodecType, "png", 10},
                {kRawCodecType, "rawvideo", 10}};
    for (const auto& row : rows) {
        ComponentInstance c = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
        ASSERT_NE(nullptr, c);
        Settings s = Read(c);
        s.spatial.codecType = row.type;
        // The rate is a 16.16 fixed-point number, while the key frame rate is a plain count of
        // frames.
        s.temporal.frameRate = 25 << 16;
        s.temporal.keyFrameRate = 4;
        ASSERT_EQ(noErr, SCSetInfo(c, scSpatialSettingsType, &s.spatial));
        ASSERT_EQ(noErr, SCSetInfo(c, scTemporalSettingsType, &s.temporal));
        // Each row writes to the same path, so from the second row on the file of the row before
        // is replaced.
        const std::string path = folder.Path("movie.mov");
        ASSERT_EQ(noErr, WriteMovie(c, path, 10)) << row.codec;
        std::map<std::string, std::string> p =
            ShellProbe::Probe(path, "v:0", "stream=codec_name,width,height,nb_frames:format=duration");
        EXPECT_EQ(row.codec, p["codec_name"]);
        EXPECT_EQ("64", p["width"]);
        EXPECT_EQ("48", p["height"]);
        EXPECT_EQ("10", p["nb_frames"]) << row.codec;
        // 10 frames of 3600 / 90000 second make 0.4 seconds.
        EXPECT_NEAR(0.4, atof(p["duration"].c_str()), 0.01) << row.codec;
        EXPECT_EQ(row.keyFrames, KeyFrames(path)) << row.codec;
        // No partial file may remain beside a finished movie.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((path + ".part").c_str()));
        CloseComponent(c);
    }
}

// A movie that cannot be written leaves no file behind; one that exists is
// replaced only when asked.
TEST(ImageCompression, MovieFilesAreWrittenWholeOrNotAtAll) {
    TestTempFolder folder;
    const std::string path = folder.Path("kept.mov");
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    FSSpec spec;
    ASSERT_EQ(noErr, NativePathNameToFSSpec(path.c_str(), &spec, 0));
    Movie movie = nullptr;
    // Without createMovieFileDeleteCurFile an existing file makes the call fail; the movie stays
    // null and the file stays in place.
    EXPECT_NE(noErr, CreateMovieFile(&spec, kMovieFileCreator, 0, 0, nullptr, &movie));
    EXPECT_EQ(nullptr, movie);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));

    const std::string none = folder.Path("empty.mov");
    ASSERT_EQ(noErr, NativePathNameToFSSpec(none.c_str(), &spec, 0));
    ASSERT_EQ(noErr,
              CreateMovieFile(&spec, kMovieFileCreator, 0, createMovieFileDeleteCurFile, nullptr, &movie));
    Track track = NewMovieTrack(movie, 64 << 16, 48 << 16, 0);
    ASSERT_NE(nullptr, NewTrackMedia(track, VideoMediaType, 600, nullptr, 0));
    EXPECT_EQ(nullptr, NewTrackMedia(track, VideoMediaType, 600, nullptr, 0)) << "one media a track";
    EXPECT_NE(noErr, AddMovieResource(movie, 0, nullptr, nullptr)) << "a movie without samples";
    DisposeMovie(movie);
    // Neither the final name nor the partial one may exist after the failed write.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(none.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((none + ".part").c_str()));
}

TEST(ImageCompression, SettingsTravelAsStateAndForeignStateIsRefused) {
    ComponentInstance a = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
    ComponentInstance b = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
    ASSERT_NE(nullptr, a);
    // The type alone is not enough: an unknown subtype gives no component.
    EXPECT_EQ(nullptr, OpenDefaultComponent(StandardCompressionType, FourCC('t', 'e', 'x', 't')));
    Settings s = Read(a);
    EXPECT_EQ(kMPEG4VisualCodecType, s.spatial.codecType);
    s.spatial.codecType = kPNGCodecType;
    // Each of the three groups gets a changed value, so a state that dropped one of them would
    // show in the comparison.
    s.temporal.keyFrameRate = 7;
    s.rate.dataRate = 5000;
    SCSetInfo(a, scSpatialSettingsType, &s.spatial);
    SCSetInfo(a, scTemporalSettingsType, &s.temporal);
    SCSetInfo(a, scDataRateSettingsType, &s.rate);
    Handle state = nullptr;
    ASSERT_EQ(noErr, SCGetInfo(a, scSettingsStateType, &state));
    // The handle is passed by address in both directions, and the caller disposes of it at the
    // end.
    ASSERT_EQ(noErr, SCSetInfo(b, scSettingsStateType, &state));
    Settings t = Read(b);
    EXPECT_EQ(0, memcmp(&s, &t, sizeof(s)));

    // Bytes of another kind, cut short, or of an unknown compressor change nothing.
    SCSpatialSettings unknown = s.spatial;
    unknown.codecType = FourCC('x', 'x', 'x', 'x');
    EXPECT_EQ(paramErr, SCSetInfo(b, scSpatialSettingsType, &unknown));
    // One byte short is enough for the state to be refused.
    SetHandleSize(state, GetHandleSize(state) - 1);
    EXPECT_EQ(paramErr, SCSetSettingsFromAtomContainer(b, state));
    Handle junk = NewHandleClear(200);
    EXPECT_EQ(paramErr, SCSetSettingsFromAtomContainer(b, junk));
    // Read again after all three refusals, so a state applied in part before its error was found
    // would show here.
    t = Read(b);
    EXPECT_EQ(0, memcmp(&s, &t, sizeof(s)));
    DisposeHandle(junk);
    DisposeHandle(state);
    CloseComponent(a);
    CloseComponent(b);
}

TEST(ImageCompression, TheDialogChangesTheSettingsOnlyWhenConfirmed) {
    ComponentInstance c = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
    ASSERT_NE(nullptr, c);
    const Settings before = Read(c);
    std::string shown;
    // The step changes two fields before it cancels, so the comparison below proves that edits are
    // dropped and not merely that nothing was touched.
    EXPECT_EQ(scUserCancelled, RunDialog(c, {[&](HWND d) {
                                             char text[64] = "";
                                             GetDlgItemTextA(d, IDC_SC_COMPRESSOR, text, sizeof(text));
                                             shown = text;
                                             SendDlgItemMessageA(d, IDC_SC_COMPRESSOR, CB_SETCURSEL, 1, 0);
                                             SetDlgItemTextA(d, IDC_SC_QUALITY, "10");
                                             Press(d, IDCANCEL);
                                         }}));
    EXPECT_EQ("MPEG-4 Video", shown);
    Settings after = Read(c);
    EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));

    // A quality out of range is refused with a message and the dialog stays
    // for it to be mended.
    bool dialogHasFields = true;
    // Three steps: fill in the fields and press OK, dismiss the message box, then correct the
    // quality. Only the quality is typed again, so the 5 and 100 checked at the end must have
    // survived the refusal.
    EXPECT_EQ(noErr, RunDialog(c, {[](HWND d) {
                                       SendDlgItemMessageA(d, IDC_SC_COMPRESSOR, CB_SETCURSEL, 1, 0);
                                       SetDlgItemTextA(d, IDC_SC_QUALITY, "150");
                                       SetDlgItemTextA(d, IDC_SC_KEYFRAMES, "5");
                                       SetDlgItemTextA(d, IDC_SC_DATARATE, "100");
                                       Press(d, IDOK);
                                   },
                                   [&](HWND box) {
                                       // The message box bears the dialog's title, so the missing
                                       // quality field is what tells the two apart.
                                       dialogHasFields = GetDlgItem(box, IDC_SC_QUALITY) != nullptr;
                                       Press(box, IDOK);
                                   },
                                   [](HWND d) {
                                       SetDlgItemTextA(d, IDC_SC_QUALITY, "80");
                                       Press(d, IDOK);
                                   }}));
    EXPECT_FALSE(dialogHasFields) << "the second step met the message box";
    after = Read(c);
    EXPECT_EQ(kJPEGCodecType, after.spatial.codecType);
    // 80 of 100 on a scale up to 1023 is 818.4, with the fraction dropped.
    EXPECT_EQ(CodecQ(818), after.spatial.spatialQuality);
    EXPECT_EQ(5, after.temporal.keyFrameRate);
    // The 100 typed counts units of 1024, so 102400 is stored.
    EXPECT_EQ(100 * 1024, after.rate.dataRate);
    CloseComponent(c);
}
