/*
 * Tests the small records that describe a stream: aspect ratios, audio format and video format.
 * For the ratios the rules are snapping to 4/3 and 16/9, carrying the original into the input, and
 * falling back to stretch when input and output agree. For the others they are change reports,
 * frame rate limits and copies. A CodeRecorder collects the broadcast codes, so the tests see what
 * changed and also how often and in which order it was announced.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CAudioInfo2.h"
#include "mediadata/CVideoInfo2.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Kept as the quotients and not as rounded decimals, because the tests compare with exact
// equality: a snapped ratio must be this very double.
const double k4By3 = 4.0 / 3.0;
const double k16By9 = 16.0 / 9.0;

} // namespace

// The rows close in on the tolerance from both sides. 1.33343 is about 0.000097 above 4/3 and
// snaps, while 1.7779 is about 0.000122 above 16/9 and stays. Zero and 2.35 are near neither ratio
// and pass through. The static function and the setter must agree.
TEST(CAspectRatioInfo2, RatiosNearTheCommonOnesSnapToThemExactly) {
    const struct {
        double in, out;
    } cases[] = {{1.33335, k4By3},  {1.33343, k4By3}, {1.3332, 1.3332}, {1.7778, k16By9},
                 {1.77769, k16By9}, {1.7779, 1.7779}, {0.0, 0.0},       {2.35, 2.35}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, CAspectRatioInfo2::ValidateAspectRatio(c.in)) << c.in;
        CAspectRatioInfo2 info;
        info.SetOutput(c.in);
        EXPECT_EQ(c.out, info.GetOutput()) << c.in;
    }
}

TEST(CAspectRatioInfo2, OriginalCarriesIntoInputAndEqualRatiosStretch) {
    CAspectRatioInfo2 info;
    EXPECT_EQ(CAspectRatioInfo2::kLetterbox, info.GetScaling());
    info.SetOutput(k4By3);
    info.SetScaling(CAspectRatioInfo2::kLetterbox);
    CodeRecorder recorder(info);
    // 1.33335 snaps to 4/3 and is copied into the input. The input then equals the output, so
    // letterbox gives way to stretch. One call changes three values and sends three codes, in the
    // order checked below.
    EXPECT_TRUE(info.SetOriginal(1.33335));
    EXPECT_EQ(k4By3, info.GetOriginal());
    EXPECT_EQ(k4By3, info.GetInput());
    EXPECT_EQ(CAspectRatioInfo2::kStretch, info.GetScaling());
    EXPECT_EQ(std::vector<LONG>({'aspr', 'asps', 'aspu'}), recorder.codes);

    // Same value after snapping: no change, no broadcast.
    recorder.codes.clear();
    EXPECT_FALSE(info.SetOriginal(1.33334));
    EXPECT_FALSE(info.SetInput(k4By3));
    EXPECT_FALSE(info.SetScaling(CAspectRatioInfo2::kStretch));
    EXPECT_TRUE(recorder.codes.empty());

    // Different ratios keep the chosen fitting.
    EXPECT_TRUE(info.SetScaling(CAspectRatioInfo2::kPanAndScan));
    EXPECT_TRUE(info.SetOutput(k16By9));
    EXPECT_EQ(CAspectRatioInfo2::kPanAndScan, info.GetScaling());
    // Brings the input to the output's 16/9, and the chosen pan and scan is replaced by stretch.
    EXPECT_TRUE(info.SetInput(k16By9));
    EXPECT_EQ(CAspectRatioInfo2::kStretch, info.GetScaling());
}

TEST(CAspectRatioInfo2, ScalingTextsOnlyForTheExactKey) {
    CAspectRatioInfo2 info;
    CEnumMap map;
    EXPECT_TRUE(info.GetEnumText("scaling", map));
    ASSERT_EQ(3, map.GetCount());
    const char* texts[] = {"Stretch", "Pan & Scan / Tilt & Scan", "Letterbox / Pillarbox"};
    for (int i = 0; i < 3; ++i) {
        // The position in the map is also the stored number, so reordering the texts would change
        // the meaning of saved files.
        EXPECT_EQ(i, map.GetAt(i)->GetValue());
        EXPECT_STREQ(texts[i], map.GetAt(i)->GetText());
    }
    for (const char* other : {"scaling2", "scal", "Scaling"}) {
        CEnumMap none;
        // A key that is longer, shorter or in another case must get the base class's answer,
        // whatever that is, and add nothing to the map.
        EXPECT_EQ(CPersistObject().GetEnumText(other, none), info.GetEnumText(other, none)) << other;
        EXPECT_EQ(0, none.GetCount()) << other;
    }
}

TEST(CAspectRatioInfo2, LoadingSnapsStoredRatiosAndKeepsACroppedInput) {
    // The stored scaling is 1, pan and scan, in each row, and the output 1.77775 snaps to 16/9. An
    // input of 1.33339 becomes 4/3 and 1.5 stays, so both differ from the output and keep the
    // scaling. 1.777776 becomes 16/9 as well, which turns the scaling into stretch despite the
    // stored 1.
    const struct {
        const char* input;
        double expected;
        CAspectRatioInfo2::TVideoScaling scaling;
    } inputs[] = {{"1.33339", k4By3, CAspectRatioInfo2::kPanAndScan},
                  {"1.5", 1.5, CAspectRatioInfo2::kPanAndScan},
                  {"1.777776", k16By9, CAspectRatioInfo2::kStretch}};
    for (const auto& in : inputs) {
        KeyedTestStorage storage;
        CAspectRatioInfo2 saved;
        // Saving a plain record first fills the storage with the complete set of keys; the lines
        // below then replace single values with texts that the setters would have snapped.
        saved.Save("root", storage);
        storage.values["root/original"] = "1.33339";
        storage.values["root/input"] = in.input;
        storage.values["root/output"] = "1.77775";
        storage.values["root/scaling"] = "1";
        CAspectRatioInfo2 loaded;
        loaded.Load("root", storage);
        EXPECT_EQ(k4By3, loaded.GetOriginal());
        EXPECT_EQ(in.expected, loaded.GetInput()) << in.input;
        EXPECT_EQ(k16By9, loaded.GetOutput());
        EXPECT_EQ(in.scaling, loaded.GetScaling()) << in.input;
    }

    // A document keeps a cropped input ratio although its text of 4/3 is
    // snapped again on loading.
    CAspectRatioInfo2 cropped;
    cropped.SetOriginal(k4By3);
    // Must follow SetOriginal, which overwrites the input with its own value. In the other order
    // the 1.25 would be lost.
    cropped.SetInput(1.25);
    TestTempFolder folder;
    CAspectRatioInfo2 fromXml;
    XmlRoundTrip(cropped, fromXml, folder);
    EXPECT_EQ(k4By3, fromXml.GetOriginal());
    EXPECT_DOUBLE_EQ(1.25, fromXml.GetInput());

    // Exact values come back as stored, with one broadcast of the load.
    CAspectRatioInfo2 info;
    info.SetOriginal(2.0);
    info.SetInput(1.5);
    info.SetOutput(1.25);
    // Input 1.5 and output 1.25 differ, so pan and scan survives both here and in the loaded copy.
    info.SetScaling(CAspectRatioInfo2::kPanAndScan);
    CAspectRatioInfo2 back;
    CodeRecorder recorder(back);
    StreamRoundTrip(info, back);
    EXPECT_EQ(std::vector<LONG>({1}), recorder.codes);
    EXPECT_EQ(2.0, back.GetOriginal());
    EXPECT_EQ(1.5, back.GetInput());
    EXPECT_EQ(1.25, back.GetOutput());
    EXPECT_EQ(CAspectRatioInfo2::kPanAndScan, back.GetScaling());
}

// Zero is the starting value of these fields, so setting it is no change. The first 25 is one, and
// the repeated 25 is not, which leaves exactly one code per setter.
TEST(CStreamRecords, SettersAnnounceTheirCodesOnceOnAChange) {
    CAudioInfo2 audio;
    CVideoInfo2 video;
    const struct {
        CPersistObject* object;
        // Hides the different parameter types behind one signature, so that integer setters and
        // the floating-point frame rate share a table.
        std::function<bool(int)> set;
        LONG code;
    } cases[] = {
        {&audio, [&](int v) { return audio.SetSampleRate(v); }, 'aif3'},
        {&audio, [&](int v) { return audio.SetChannel(v); }, 'aif4'},
        {&audio, [&](int v) { return audio.SetBitsPerSample(v); }, 'aif5'},
        {&video, [&](int v) { return video.SetWidth(v); }, 'iing'},
        {&video, [&](int v) { return video.SetHeight(v); }, 'iinh'},
        {&video, [&](int v) { return video.SetFrameRate(v); }, 'vif5'},
    };
    for (const auto& c : cases) {
        CodeRecorder recorder(*c.object);
        EXPECT_FALSE(c.set(0));
        EXPECT_TRUE(c.set(25));
        EXPECT_FALSE(c.set(25));
        EXPECT_EQ(std::vector<LONG>({c.code}), recorder.codes) << std::hex << c.code;
        // The audio and video records outlive the recorder, which ends with each round. It has to
        // be taken off first, or the next change would call a destroyed listener.
        c.object->RemoveListener(&recorder);
    }
}

TEST(CStreamRecords, FrameRatesThatAreNotPositiveBecomeZero) {
    for (double rate : {-5.0, 0.0, -0.001}) {
        CVideoInfo2 video;
        // Starts from a real rate so that falling to zero counts as a change. On a new record,
        // already at zero, the setter would return false.
        video.SetFrameRate(29.97);
        EXPECT_TRUE(video.SetFrameRate(rate));
        EXPECT_EQ(0.0, video.GetFrameRate()) << rate;
    }
}

TEST(CStreamRecords, RoundTripAndCopies) {
    CAudioInfo2 audio;
    audio.SetSampleRate(44100);
    audio.SetChannel(2);
    audio.SetBitsPerSample(16);
    CVideoInfo2 video;
    video.SetWidth(720);
    video.SetHeight(480);
    video.SetFrameRate(29.97);
    EXPECT_TRUE(video.IsInstanceOf('vif2'));
    EXPECT_TRUE(video.IsInstanceOf('iinf'));
    // The relation runs one way: a video record answers to the image code, but an image record
    // does not answer to the video code.
    EXPECT_FALSE(CImageInfo2().IsInstanceOf('vif2'));
    EXPECT_FALSE(audio.IsInstanceOf('iinf'));

    TestTempFolder folder;
    // Runs the same checks for four ways of copying: 0 is the stream, 1 the XML file, 2
    // assignment, and 3 a clone that is then assigned to the local record.
    for (int how = 0; how < 4; ++how) {
        CAudioInfo2 a;
        CVideoInfo2 v;
        CodeRecorder ra(a), rv(v);
        std::unique_ptr<CPersistObject> ca, cv;
        if (how == 0) {
            StreamRoundTrip(audio, a);
            StreamRoundTrip(video, v);
        } else if (how == 1) {
            XmlRoundTrip(audio, a, folder);
            XmlRoundTrip(video, v, folder);
        } else if (how == 2) {
            a = audio;
            v = video;
        } else {
            ca.reset(audio.Clone());
            cv.reset(video.Clone());
            a = *static_cast<CAudioInfo2*>(ca.get());
            v = *static_cast<CVideoInfo2*>(cv.get());
        }
        // The broadcast is checked for the two loads alone, where a single code 1 stands for the
        // entire record.
        if (how < 2) {
            EXPECT_EQ(std::vector<LONG>({1}), ra.codes);
            EXPECT_EQ(std::vector<LONG>({1}), rv.codes);
        }
        EXPECT_EQ(44100u, a.GetSampleRate()) << how;
        EXPECT_EQ(2, a.GetChannel());
        EXPECT_EQ(16, a.GetBitsPerSample());
        EXPECT_EQ(720, v.GetWidth()) << how;
        EXPECT_EQ(480, v.GetHeight());
        EXPECT_DOUBLE_EQ(29.97, v.GetFrameRate());
    }

    // Loading stores what was read, without validation.
    KeyedTestStorage storage;
    video.Save("root", storage);
    // SetFrameRate would turn -3 into 0. Load puts the stored number in directly, so code that
    // uses a loaded record can meet a negative rate.
    storage.values["root/frame rate"] = "-3";
    CVideoInfo2 loaded;
    loaded.Load("root", storage);
    EXPECT_EQ(-3.0, loaded.GetFrameRate());
}
