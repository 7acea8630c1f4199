#include "platform/gtest/WineGTest.h"

#include "platform/standins/MovieExport.h"
#include "platform/standins/MovieToolbox.h"
#include "platform/standins/SoundConverter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A one-second 64x48 red clip at 25 frames a second with a 44.1 kHz stereo
// AAC tone, made by the test fixture.
struct OpenClip {
    short file = 0;
    Movie movie = nullptr;
    Track video = nullptr, sound = nullptr;

    OpenClip() {
        // With the variable unset nothing is opened, and the tests fail at their first assertion
        // on the clip.
        const char* path = getenv("QV_TOOLBOX_CLIP");
        FSSpec spec;
        if (!path || NativePathNameToFSSpec(path, &spec, 0) != noErr ||
            OpenMovieFile(&spec, &file, fsRdPerm) != noErr)
            return;
        if (NewMovieFromFile(&movie, file, nullptr, nullptr, newMovieActive, nullptr) != noErr)
            return;
        // The assignment below puts a track that is not video into sound, which is right only
        // because the clip has one track of each kind.
        for (LONG i = 1; i <= GetMovieTrackCount(movie); ++i) {
            OSType type = 0;
            GetMediaHandlerDescription(GetTrackMedia(GetMovieIndTrack(movie, i)), &type, nullptr, nullptr);
            (type == VideoMediaType ? video : sound) = GetMovieIndTrack(movie, i);
        }
    }
    // The movie is disposed of before the file beneath it is closed.
    ~OpenClip() {
        DisposeMovie(movie);
        if (file)
            CloseMovieFile(file);
    }
};

} // namespace

TEST(MovieToolbox, ReportsItsOwnVersion) {
    LONG version = 0;
    EXPECT_EQ(noErr, Gestalt(gestaltQuickTime, &version));
    EXPECT_EQ(kMovieServicesVersion, version);
    EXPECT_NE(nullptr, strstr(GetMovieServicesVersionText(), "FFmpeg"));
}

// Tracks, their media types, and times on the streams' own time bases.
TEST(MovieToolbox, TracksTakeTheirScalesAndTimesFromTheStreams) {
    OpenClip c;
    ASSERT_TRUE(c.movie && c.video && c.sound);
    EXPECT_EQ(2, GetMovieTrackCount(c.movie));
    Media v = GetTrackMedia(c.video), s = GetTrackMedia(c.sound);
    EXPECT_EQ(12800, GetMediaTimeScale(v)); // the MP4 video stream's time base
    EXPECT_EQ(44100, GetMediaTimeScale(s));
    // 25 samples of 512 units each add up to the 12800 units of one second.
    EXPECT_EQ(25, GetMediaSampleCount(v));
    EXPECT_EQ(12800, GetMediaDuration(v));
    // AAC comes in packets of 1024 samples, so the length need not be exactly one second; 2048
    // allows two packets either way.
    EXPECT_NEAR(44100, GetMediaDuration(s), 2048);
    Fixed w = 0, h = 0;
    GetTrackDimensions(c.video, &w, &h);
    // Dimensions are 16.16 fixed point, so the whole pixels are in the upper 16 bits: 64 is held
    // as 64 << 16.
    EXPECT_EQ(64, w >> 16);
    EXPECT_EQ(48, h >> 16);
    // The handle starts empty, and the call sizes it to the description.
    Handle d = NewHandle(0);
    GetMediaSampleDescription(s, 1, d);
    ASSERT_EQ(LONG(sizeof(SoundDescription)), GetHandleSize(d));
    const SoundDescription* sd = reinterpret_cast<SoundDescription*>(*d);
    EXPECT_EQ(FourCC('m', 'p', '4', 'a'), sd->dataFormat);
    EXPECT_EQ(2, sd->numChannels);
    EXPECT_EQ(variableCompression, sd->compressionID);
    // 44100 << 16 is 2890137600, too large for a signed 32-bit number, hence the unsigned literal.
    EXPECT_EQ(44100u << 16, sd->sampleRate);
    DisposeHandle(d);
}

// A media sample larger than the handle is refused with its size; a large
// enough handle gets it, and the boundaries step from sample to sample.
TEST(MovieToolbox, MediaSamplesReportTheSizeTheyNeed) {
    OpenClip c;
    ASSERT_TRUE(c.sound);
    Media s = GetTrackMedia(c.sound);
    Handle tiny = NewHandle(1);
    LONG size = 0, count = 0;
    TimeValue at = -1, per = 0;
    // With a limit of 0 the one-byte handle is not grown. The call fails but still reports the
    // size, which is then used to make the second handle.
    EXPECT_EQ(bufferTooSmallErr,
              GetMediaSample(s, tiny, 0, &size, 0, &at, &per, nullptr, nullptr, 0, &count, nullptr));
    EXPECT_GT(size, 1);
    Handle big = NewHandle(size);
    ASSERT_EQ(noErr, GetMediaSample(s, big, 0, &size, 0, &at, &per, nullptr, nullptr, 0, &count, nullptr));
    EXPECT_EQ(0, at);
    // One AAC packet decodes to 1024 samples, and the media counts time in samples.
    EXPECT_EQ(1024, per);
    TimeValue next = -1, duration = 0;
    // Time 1 lies inside the first sample, which covers 0 to 1023, so the next boundary is 1024.
    GetMediaNextInterestingTime(s, nextTimeMediaSample | nextTimeEdgeOK, 1, fixed1, &next, &duration);
    EXPECT_EQ(1024, next);
    // 1 << 30 is far beyond the clip's roughly 44100 units; -1 is the answer when no sample
    // follows.
    GetMediaNextInterestingTime(s, nextTimeMediaSample | nextTimeEdgeOK, 1 << 30, fixed1, &next, &duration);
    EXPECT_EQ(-1, next);
    DisposeHandle(tiny);
    DisposeHandle(big);
}

// Stepping draws each frame into the offscreen picture in the format asked.
TEST(MovieToolbox, SteppingDrawsFramesIntoTheOffscreenPicture) {
    OpenClip c;
    ASSERT_TRUE(c.movie);
    Rect box;
    GetMovieBox(c.movie, &box);
    GWorldPtr world = nullptr;
    ASSERT_EQ(noErr, QTNewGWorld(&world, k24BGRPixelFormat, &box, nullptr, nullptr, 0));
    PixMapHandle pixels = GetGWorldPixMap(world);
    ASSERT_TRUE(LockPixels(pixels));
    // 64 pixels of 3 bytes are 192 bytes, so the rows carry no padding.
    EXPECT_EQ(64 * 3, QTGetPixMapHandleRowBytes(pixels));
    SetMovieGWorld(c.movie, world, nullptr);
    const OSType eyes = VisualMediaCharacteristic;
    TimeValue t = 0, duration = 0;
    int frames = 0;
    // The search restarts where the last frame ended, and nextTimeEdgeOK accepts the frame
    // starting just there. A negative time ends the loop.
    for (TimeValue at = 0;; at = t + duration, ++frames) {
        GetMovieNextInterestingTime(c.movie, nextTimeStep | nextTimeEdgeOK, 1, &eyes, at, fixed1, &t,
                                    &duration);
        if (t < 0)
            break;
        // 12800 units a second over 25 frames are 512 units a frame.
        EXPECT_EQ(512, duration);
        SetMovieTimeValue(c.movie, t);
        MoviesTask(c.movie, 0);
        ASSERT_EQ(noErr, GetMoviesError()) << frames;
        const BYTE* p = reinterpret_cast<const BYTE*>(GetPixBaseAddr(pixels));
        // Bytes are in the order blue, green, red, so p[2] is the first pixel's red and p[0] its
        // blue. The wide limits allow for lossy coding.
        EXPECT_TRUE(p[2] > 200 && p[0] < 60) << "red at frame " << frames;
    }
    EXPECT_EQ(25, frames);
    // Back to the middle: a seek inside the layer.
    SetMovieTimeValue(c.movie, 6400);
    // Time 6400 is 12.5 frames of 512 units, so it falls inside a frame rather than on its start,
    // and it lies behind the last frame drawn.
    MoviesTask(c.movie, 0);
    EXPECT_EQ(noErr, GetMoviesError());
    // The movie must let go of the world before the world is disposed of.
    SetMovieGWorld(c.movie, nullptr, nullptr);
    DisposeGWorld(world);
}

// The converter refuses 16-bit raw sound (raw is 8-bit offset binary) and
// decodes AAC through the media's decoder parameters, a buffer at a time.
TEST(MovieToolbox, SoundConverterDecodesThroughTheFillCallback) {
    SoundComponentData in{}, out{};
    in.format = FourCC('r', 'a', 'w', ' ');
    in.numChannels = 2;
    in.sampleSize = 16;
    in.sampleRate = 44100u << 16;
    // The copy keeps channels, sample size and rate the same on both sides, so only the format
    // decides whether the converter opens.
    out = in;
    out.format = kSoundNotCompressed;
    SoundConverter sc = nullptr;
    EXPECT_EQ(badFormat, SoundConverterOpen(&in, &out, &sc));
    in.format = FourCC('t', 'w', 'o', 's');
    ASSERT_EQ(noErr, SoundConverterOpen(&in, &out, &sc));
    SoundConverterClose(sc);

    OpenClip c;
    ASSERT_TRUE(c.sound);
    Media s = GetTrackMedia(c.sound);
    Handle d = NewHandle(0);
    GetMediaSampleDescription(s, 1, d);
    Handle wave = nullptr;
    // The decoder parameters come out of the sound description as a handle of their own, so both
    // handles are disposed of at the end.
    ASSERT_EQ(noErr, GetSoundDescriptionExtension(reinterpret_cast<SoundDescriptionHandle>(d), &wave,
                                                  siDecompressionParams));
    in.format = FourCC('m', 'p', '4', 'a');
    ASSERT_EQ(noErr, SoundConverterOpen(&in, &out, &sc));
    // The parameters have to be set between opening and beginning, since the AAC decoder needs
    // them to start.
    ASSERT_EQ(noErr, SoundConverterSetInfo(sc, siDecompressionParams, *wave));
    ASSERT_EQ(noErr, SoundConverterBeginConversion(sc));
    // Supplies the converter with one media sample a call, keeping its place in next. Each sample
    // overwrites the buffer of the one before. Nothing here frees the buffer; the test does that
    // after the converter is closed.
    struct Feed {
        Media media;
        Handle buffer = NewHandle(1 << 16);
        TimeValue next = 0;
        ExtendedSoundComponentData data{};
        static bool CALLBACK Fill(SoundComponentDataPtr* out, void* self) {
            Feed* f = static_cast<Feed*>(self);
            LONG size = 0, count = 0;
            TimeValue at = 0, per = 0;
            *out = &f->data.desc;
            // The limit of 0 means the handle is not grown, so a sample must fit its 65536 bytes.
            // A failed read, as at the end of the media, returns false and so ends the input.
            if (GetMediaSample(f->media, f->buffer, 0, &size, f->next, &at, &per, nullptr, nullptr, 0, &count,
                               nullptr) != noErr)
                return false;
            f->next = at + per;
            // Compressed packets vary in size, so the extended form of the data is flagged and the
            // byte count marked as valid.
            f->data.desc.flags = kExtendedSoundData;
            f->data.desc.buffer = reinterpret_cast<uint8_t*>(*f->buffer);
            f->data.extendedFlags = kExtendedSoundBufferSizeValid;
            f->data.bufferSize = size;
            return true;
        }
    } feed;
    feed.media = s;
    // 10000 bytes hold 2500 stereo 16-bit frames, which is no multiple of a packet's 1024, so
    // decoded sound has to carry over from one call to the next.
    std::vector<BYTE> pcm(10000);
    ULONG total = 0, bytes = 0, frames = 0, flags = 0;
    // A call that succeeds with no bytes marks the end of the sound.
    do {
        ASSERT_EQ(noErr, SoundConverterFillBuffer(sc, Feed::Fill, &feed, pcm.data(), 10000, &bytes, &frames,
                                                  &flags));
        EXPECT_LE(bytes, 10000u);
        total += bytes;
    } while (bytes > 0);
    // One second is 44100 frames of 4 bytes, 176400 in all. The tolerance of 16384 bytes is four
    // decoded packets.
    EXPECT_NEAR(44100.0 * 4, double(total), 4096 * 4);
    SoundConverterClose(sc);
    DisposeHandle(wave);
    DisposeHandle(d);
    DisposeHandle(feed.buffer);
}

// The WAVE row is the counterexample: an unsupported type must give a null instance rather than
// some other exporter.
TEST(MovieToolbox, ExportComponentsExistForTheirFileTypes) {
    const struct {
        OSType fileType, manufacturer;
        bool exists;
    } rows[] = {{FourCC('A', 'I', 'F', 'F'), SoundMediaManufacturer, true},
                {FourCC('d', 'v', 'c', '!'), kAnyManufacturer, true},
                {FourCC('M', 'o', 'o', 'V'), kAnyManufacturer, true},
                {FourCC('m', 'p', 'g', '4'), kAnyManufacturer, true},
                {FourCC('W', 'A', 'V', 'E'), SoundMediaManufacturer, false}};
    for (const auto& row : rows) {
        ComponentDescription d = {MovieExportType, row.fileType, row.manufacturer,
                                  canMovieExportFromProcedures, canMovieExportFromProcedures};
        ComponentInstance c = OpenComponentForExport(&d);
        EXPECT_EQ(row.exists, c != nullptr) << std::hex << row.fileType;
        CloseComponent(c);
    }
}

namespace {
// Reports the end of the data at once; the refusal is expected without any sound to write.
OSErr CALLBACK NoData(void*, MovieExportGetDataParams*) { return eofErr; }
} // namespace

// A DV file needs pictures: sound alone is refused before any file is made.
TEST(MovieToolbox, DvExportWithoutPicturesIsRefused) {
    // Zero flags and a zero mask ask for nothing beyond the type, subtype and manufacturer.
    ComponentDescription d = {MovieExportType, FourCC('d', 'v', 'c', '!'), kAnyManufacturer, 0, 0};
    ComponentInstance c = OpenComponentForExport(&d);
    ASSERT_NE(nullptr, c);
    LONG id = 0;
    ASSERT_EQ(noErr, MovieExportAddDataSource(c, SoundMediaType, 44100, &id, nullptr, NoData, nullptr));
    char target[MAX_PATH];
    // The process id keeps runs at the same time from sharing a target.
    snprintf(target, sizeof(target), "/tmp/qv_refused_%lu.dv",
             static_cast<unsigned long>(GetCurrentProcessId()));
    // The extra byte holds the terminating zero, which the copy below includes.
    Handle ref = NewHandle(LONG(strlen(target) + 1));
    memcpy(*ref, target, strlen(target) + 1);
    // Clears a file left by an earlier run, which would otherwise look as if the refused export
    // had made it.
    remove(target);
    EXPECT_EQ(paramErr, MovieExportFromProceduresToDataRef(c, ref, AliasDataHandlerSubType));
    FILE* f = fopen(target, "rb");
    EXPECT_EQ(nullptr, f);
    if (f)
        fclose(f);
    DisposeHandle(ref);
    CloseComponent(c);
}
