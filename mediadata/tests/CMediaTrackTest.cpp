/*
 * Exercises the media tracks: which setter calls count as a change, when a track is decoded, how
 * tracks survive storing and copying, and how a video track's crop edges and aspect ratio depend
 * on each other. Most crop tests give the track a size and an original ratio through Prepare
 * first, because the edges are limited by the size and the ratio is worked out from both. A
 * CodeRecorder collects the change codes sent after it is constructed, so it is created once the
 * setup calls that should not count are done.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/CVideoTrack.h"

#include <memory>

namespace {

// The ratio checks use exact equality in several places, so the setup and the expectations share
// this one value.
const double k4By3 = 4.0 / 3.0;
const GUID kSubtype = {0x31435641, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const GUID kDecoder = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
// Differs from kDecoder only in its last byte.
const GUID kDecoderLastByte = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 9}};

// A video track of the given size whose original ratio is 4/3.
void Prepare(CVideoTrack& track, unsigned short width, unsigned short height) {
    track.GetVideoInfo().SetWidth(width);
    track.GetVideoInfo().SetHeight(height);
    track.GetAspectRatio().SetOriginal(k4By3);
}

// The first getter called here can itself fill in a crop that is not set yet, so a track handed to
// this helper may be changed by it. All four edges are checked even when one fails.
void ExpectCrop(CVideoTrack& track, unsigned short left, unsigned short top, unsigned short right,
                unsigned short bottom) {
    EXPECT_EQ(left, track.GetCropLeft());
    EXPECT_EQ(top, track.GetCropTop());
    EXPECT_EQ(right, track.GetCropRight());
    EXPECT_EQ(bottom, track.GetCropBottom());
}

} // namespace

TEST(CMediaTrack, SettersCompareEveryByteAndDecodingNeedsADecoderOrRawData) {
    CMediaTrack track;
    EXPECT_FALSE(track.IsDecoded());
    CodeRecorder recorder(track);
    // A new track already holds this value, so setting it is no change: the call returns false and
    // sends no code.
    EXPECT_FALSE(track.SetDecoder(GUID()));
    EXPECT_TRUE(track.SetDecoder(kDecoder));
    EXPECT_TRUE(track.IsDecoded());
    // A comparison that stopped before the last byte would take this for the same decoder and
    // return false.
    EXPECT_TRUE(track.SetDecoder(kDecoderLastByte));
    EXPECT_FALSE(track.SetDecoder(kDecoderLastByte));
    EXPECT_TRUE(track.SetDecoder(GUID()));
    EXPECT_FALSE(track.IsDecoded());
    EXPECT_TRUE(track.SetDecoder2(kDecoder));
    EXPECT_FALSE(track.IsDecoded()) << "a second stage alone decodes nothing";
    EXPECT_TRUE(track.SetUncompressed(true));
    EXPECT_TRUE(track.IsDecoded());
    EXPECT_TRUE(track.SetSubtype(kSubtype));
    EXPECT_TRUE(track.SetFourcc('XVID'));
    EXPECT_FALSE(track.SetFourcc('XVID'));
    // Seven codes for the seven calls that returned true. The three calls that returned false left
    // nothing, and 'mtro' appears three times because setting, replacing and clearing the decoder
    // each count as a change.
    EXPECT_EQ(std::vector<LONG>({'mtro', 'mtro', 'mtro', 'mtrp', 'mtrn', 'mtrl', 'mtrm'}), recorder.codes);
}

TEST(CMediaTrack, TracksRoundTripWithTheirRecordsAndSummaries) {
    CAudioTrack audio;
    audio.SetSubtype(kSubtype);
    audio.SetFourcc(0x55);
    audio.SetDecoder(kDecoder);
    audio.SetDecoder2(kDecoderLastByte);
    audio.GetAudioInfo().SetSampleRate(44100);
    audio.GetAudioInfo().SetChannel(2);
    CVideoTrack video;
    Prepare(video, 320, 240);
    video.GetVideoInfo().SetFrameRate(29.97);
    video.SetUncompressed(true);
    // Starts from the full frame 0, 0, 320, 240, so moving two edges gives the 8, 0, 320, 232
    // expected after each round trip. The size has to be known by now, as the frame is taken from
    // it.
    video.ResetCrop();
    video.SetCropLeft(8);
    video.SetCropBottom(232);
    EXPECT_STREQ("44100hz, 2ch", audio.GetSummary());
    EXPECT_STREQ("320x240, 29.97fps", video.GetSummary());
    EXPECT_STREQ("", CSubtitleTrack().GetSummary());
    EXPECT_STREQ("", CMediaTrack().GetSummary());
    for (LONG type : {'atrk', 'mtrk'})
        EXPECT_TRUE(audio.IsInstanceOf(type));
    for (LONG type : {'vtrk', 'mtrk'})
        EXPECT_TRUE(video.IsInstanceOf(type));
    EXPECT_TRUE(CSubtitleTrack().IsInstanceOf('mtrk'));
    EXPECT_FALSE(video.IsInstanceOf('atrk'));

    TestTempFolder folder;
    // Pass 0 goes through a stream, pass 1 through XML and pass 2 assigns from a clone, all three
    // held to the same expectations. The targets are new in each pass, so nothing carries over
    // from the one before.
    for (int how = 0; how < 3; ++how) {
        CAudioTrack a;
        CVideoTrack v;
        std::unique_ptr<CPersistObject> ca(audio.Clone()), cv(video.Clone());
        if (how == 0) {
            StreamRoundTrip(audio, a);
            StreamRoundTrip(video, v);
        } else if (how == 1) {
            XmlRoundTrip(audio, a, folder);
            XmlRoundTrip(video, v, folder);
        } else {
            a = *static_cast<CAudioTrack*>(ca.get());
            v = *static_cast<CVideoTrack*>(cv.get());
        }
        EXPECT_TRUE(kSubtype == a.GetSubtype()) << how;
        EXPECT_EQ(0x55u, a.GetFourcc());
        EXPECT_TRUE(kDecoder == a.GetDecoder());
        EXPECT_TRUE(kDecoderLastByte == a.GetDecoder2());
        EXPECT_STREQ("44100hz, 2ch", a.GetSummary());
        EXPECT_TRUE(v.GetUncompressed());
        EXPECT_STREQ("320x240, 29.97fps", v.GetSummary()) << how;
        EXPECT_EQ(k4By3, v.GetAspectRatio().GetOriginal());
        // The input ratio follows from the crop, so it is compared with the source track's value
        // within a tolerance, while the original ratio must come back exactly.
        EXPECT_NEAR(video.GetAspectRatio().GetInput(), v.GetAspectRatio().GetInput(), 1e-6);
        ExpectCrop(v, 8, 0, 320, 232);
    }
    // Copies are deep: the copy's records are its own.
    CVideoTrack copy(video);
    // If both tracks shared one record, the source would read 640 here as well.
    copy.GetVideoInfo().SetWidth(640);
    EXPECT_EQ(320, video.GetVideoInfo().GetWidth());
}

TEST(CVideoTrack, FirstCropReadGivesTheFullFrameAndTheOriginalRatio) {
    CVideoTrack track;
    Prepare(track, 720, 480);
    // Set to something other than stretch, so that the check for kStretch below shows a real
    // change made along with the first crop read.
    track.GetAspectRatio().SetScaling(CAspectRatioInfo2::kLetterbox);
    EXPECT_EQ(0, track.GetCropLeft());
    ExpectCrop(track, 0, 0, 720, 480);
    EXPECT_EQ(k4By3, track.GetAspectRatio().GetInput());
    EXPECT_EQ(k4By3, track.GetAspectRatio().GetOutput());
    EXPECT_EQ(CAspectRatioInfo2::kStretch, track.GetAspectRatio().GetScaling());

    // A loaded crop of zeros is not set yet, a loaded crop is kept as read.
    KeyedTestStorage storage;
    CVideoTrack blank;
    Prepare(blank, 352, 288);
    // Saved before any crop getter is called. A read would replace the unset crop with the full
    // frame, and the zeros this case needs would never reach the storage.
    blank.Save("root", storage);
    CVideoTrack loaded;
    loaded.Load("root", storage);
    ExpectCrop(loaded, 0, 0, 352, 288);
    // A left edge of 400 is beyond both the width of 352 and the right edge of 10. The setters
    // would correct that, but loading takes the edges as they are stored.
    storage.values["root/crop left"] = "400";
    storage.values["root/crop right"] = "10";
    storage.values["root/crop bottom"] = "9";
    CVideoTrack unvalidated;
    unvalidated.Load("root", storage);
    ExpectCrop(unvalidated, 400, 0, 10, 9);
}

TEST(CVideoTrack, CropEdgesStayInsideThePicture) {
    // The left and top edges go no further than one short of the picture size, so 800 becomes 719
    // and 500 becomes 479. The right edge is kept between left + 1 and the width, so 10 with a
    // left edge of 40 becomes 41. The bottom edge stops at the height. At least one column and one
    // row therefore remain.
    const struct {
        const char* what;
        unsigned short left, top, right, bottom;
        unsigned short expected[4];
    } cases[] = {
        {"inside", 10, 20, 700, 400, {10, 20, 700, 400}},
        {"left beyond the width", 800, 0, 720, 480, {719, 0, 720, 480}},
        {"right left of the left edge", 40, 0, 10, 480, {40, 0, 41, 480}},
        {"right on the left edge", 40, 0, 40, 480, {40, 0, 41, 480}},
        {"bottom beyond the height", 0, 0, 720, 1000, {0, 0, 720, 480}},
        {"top beyond the height", 0, 500, 720, 480, {0, 479, 720, 480}},
    };
    for (const auto& c : cases) {
        CVideoTrack track;
        Prepare(track, 720, 480);
        track.ResetCrop();
        // The order matters: the right edge is checked against the left edge already in place, so
        // left has to be set first for the cases that expect 41.
        track.SetCropLeft(c.left);
        track.SetCropTop(c.top);
        track.SetCropRight(c.right);
        track.SetCropBottom(c.bottom);
        // ExpectCrop reports failures at its own lines, so the trace is what names the case.
        SCOPED_TRACE(c.what);
        ExpectCrop(track, c.expected[0], c.expected[1], c.expected[2], c.expected[3]);
    }
    // Moving the left edge past the right one drags the right edge along.
    CVideoTrack track;
    Prepare(track, 720, 480);
    track.ResetCrop();
    track.SetCropRight(100);
    CodeRecorder recorder(track);
    // The left edge is accepted although it passes the right edge at 100, which then moves to 300
    // + 1. Two codes follow, the left edge's before the right edge's, and none for top or bottom.
    EXPECT_TRUE(track.SetCropLeft(300));
    ExpectCrop(track, 300, 0, 301, 480);
    EXPECT_EQ(std::vector<LONG>({'vtrl', 'vtrn'}), recorder.codes);
}

TEST(CVideoTrack, CropKeepsTheAspectRatioOfTheCroppedPicture) {
    CVideoTrack track;
    Prepare(track, 720, 480);
    track.ResetCrop();
    // Half of the 720 columns remain at full height, so the ratio is 4/3 * 360/720 = 2/3.
    track.SetCropRight(360);
    EXPECT_DOUBLE_EQ(2.0 / 3.0, track.GetAspectRatio().GetInput());
    EXPECT_DOUBLE_EQ(2.0 / 3.0, track.GetAspectRatio().GetOutput());

    track.ResetCrop();
    EXPECT_EQ(k4By3, track.GetAspectRatio().GetInput());
    // Limited to 719, which leaves a single column and a ratio of 4/3 * 1/720.
    track.SetCropLeft(800);
    ExpectCrop(track, 719, 0, 720, 480);
    EXPECT_DOUBLE_EQ(k4By3 * (1.0 / 720), track.GetAspectRatio().GetInput());

    // Cropping to a centred 16:9 band of a 4:3 picture snaps to 16:9.
    track.ResetCrop();
    // Rows 60 to 420 are 360 of 480, so the ratio becomes 4/3 / 0.75, about 1.778. The exact
    // comparison below requires the output ratio to be 16/9 itself and not merely a value close to
    // it.
    track.SetCropTop(60);
    track.SetCropBottom(420);
    EXPECT_EQ(16.0 / 9.0, track.GetAspectRatio().GetOutput());
    EXPECT_EQ(CAspectRatioInfo2::kStretch, track.GetAspectRatio().GetScaling());

    // An unknown picture size leaves the ratio alone.
    CVideoTrack unknown;
    unknown.GetAspectRatio().SetOriginal(k4By3);
    unknown.GetAspectRatio().SetInput(1.5);
    // Without a width there is no upper limit to apply, so the edge stays at 100, and no fraction
    // of the picture to compute, so the input ratio stays at 1.5.
    unknown.SetCropRight(100);
    unknown.SetCropBottom(50);
    EXPECT_EQ(1.5, unknown.GetAspectRatio().GetInput());
    EXPECT_EQ(100, unknown.GetCropRight());
}
