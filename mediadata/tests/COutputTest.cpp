/*
 * Covers the settings of the output side: the list of output types, the track, video and audio
 * encoder settings, snapshots and the profile based outputs. The tests look at limits placed on
 * values, at settings that change other settings, and at the codes these changes send. Setting a
 * grey picture, for example, switches remuxing off, and a new encoder name empties the settings
 * block. Round trips through a stream, XML and a clone then show that the values survive, that
 * loading sends the single code 1, and that some older encoder names come back under newer ones.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/COutputType2.h"
#include "mediadata/CSnapshotOutput.h"
#include "mediadata/CVideoOutput2.h"
#include "mediadata/CWmOutput2.h"

#include <algorithm>
#include <memory>

namespace {

// The size is passed explicitly because a settings block may contain zero bytes. The block 01 00
// 02 would otherwise end after its first byte.
std::string Bytes(const CHandle& handle) {
    return std::string(reinterpret_cast<const char*>(handle.GetBuffer()), handle.GetSize());
}

} // namespace

TEST(COutputType2, TypeTextsInTheirListOrder) {
    COutputType2 type;
    CEnumMap map;
    EXPECT_TRUE(type.GetEnumText("type", map));
    ASSERT_EQ(45, map.GetCount());
    // The position in the list does not follow the number: 250 stands at index 4, well before 200
    // at index 19. Code that needs an entry by its number has to search for it.
    const struct {
        int index;
        LONG id;
        const char* text;
    } samples[] = {{0, 0, "-"},
                   {1, 100, "AVI"},
                   {4, 250, "Windows Media (Profile)"},
                   {19, 200, "Windows Media"},
                   {32, 1600, "Animted GIF"},
                   {44, 620, "FLC"}};
    for (const auto& s : samples) {
        EXPECT_EQ(s.id, map.GetAt(s.index)->GetValue()) << s.index;
        EXPECT_STREQ(s.text, map.GetAt(s.index)->GetText()) << s.index;
    }
    EXPECT_EQ(nullptr, map.Find(2022L)) << "the PSP output has no text of its own";
    CEnumMap other;
    // A key the type does not know is answered exactly as the base class answers it, and the map
    // stays empty.
    EXPECT_EQ(CPersistObject().GetEnumText("types", other), type.GetEnumText("types", other));
    EXPECT_EQ(0, other.GetCount());
    EXPECT_FALSE(type.UseVbrExtension());
}

TEST(CTrackOutput, QualityIsCappedAndRateControlGroupsAreTold) {
    CTrackOutput output;
    EXPECT_EQ(95, output.GetQuality());
    // The value is capped before it is stored: 150 becomes 100, which differs from the default 95
    // and so counts as a change. Setting 100 afterwards changes nothing.
    EXPECT_TRUE(output.SetQuality(150));
    EXPECT_EQ(100, output.GetQuality());
    EXPECT_FALSE(output.SetQuality(100));

    const struct {
        // The control is tested bit by bit. Bit 1 means quality, bits 2, 4 and 8 mean bitrate, and
        // 0x10, 0x20 and 0x40 mean both. 0x103 contains 1 and 2 and therefore belongs to both
        // groups, although the whole number matches no single entry. 0x80 belongs to neither.
        LONG control;
        bool quality, bitrate;
    } cases[] = {{1, true, false},     {2, false, true},   {4, false, true},   {8, false, true},
                 {0x10, true, true},   {0x20, true, true}, {0x40, true, true}, {0, false, false},
                 {0x80, false, false}, {0x103, true, true}};
    for (const auto& c : cases) {
        output.SetEncoderControl(c.control);
        EXPECT_EQ(c.quality, output.HasQualityEncoderControl()) << c.control;
        EXPECT_EQ(c.bitrate, output.HasBitrateEncoderControl()) << c.control;
    }
}

TEST(CVideoOutput2, GreyPicturesAreNeverPassedThrough) {
    CVideoOutput2 output;
    EXPECT_TRUE(output.SetRemux(true));
    CodeRecorder recorder(output);
    // One call changes two settings, so two codes are sent. While grey is on, a request to remux
    // is refused with false.
    EXPECT_TRUE(output.SetGreyScale(true));
    EXPECT_FALSE(output.GetRemux());
    EXPECT_EQ(std::vector<LONG>({'vop:', 'tkop'}), recorder.codes);
    EXPECT_FALSE(output.SetRemux(true));
    EXPECT_TRUE(output.SetGreyScale(false));
    // Returns true because remuxing was still off: leaving grey does not bring back the earlier
    // setting, and the caller has to ask for it again.
    EXPECT_TRUE(output.SetRemux(true));

    // The track output alone has no such rule.
    CTrackOutput track;
    EXPECT_TRUE(track.SetRemux(true));
}

TEST(CVideoOutput2, ANewEncoderEmptiesTheSettingsBlock) {
    CVideoOutput2 output;
    output.SetDisplayName("Encoder A");
    // Set after the name, because a changed name would empty the block again.
    output.SetSettings("abc", 3);
    CodeRecorder recorder(output);
    EXPECT_FALSE(output.SetDisplayName("Encoder A"));
    EXPECT_EQ("abc", Bytes(output.GetSettings()));
    EXPECT_TRUE(recorder.codes.empty());
    // Only the case differs, yet this counts as another encoder, so the block is emptied. The
    // name's code comes first and the block's code second.
    EXPECT_TRUE(output.SetDisplayName("encoder a")) << "names compare case-sensitively";
    EXPECT_EQ(0u, output.GetSettings().GetSize());
    EXPECT_EQ(std::vector<LONG>({'tkoq', 'vop7'}), recorder.codes);

    // Both forms announce the block every time, changed or not.
    recorder.codes.clear();
    CHandle block;
    block.Append("xyz", 3);
    output.SetSettings(block);
    output.SetSettings(block);
    EXPECT_EQ("xyz", Bytes(output.GetSettings()));
    output.SetSettings("q", 0);
    EXPECT_EQ(0u, output.GetSettings().GetSize());
    output.SetSettings(nullptr, 5);
    // Four calls, four codes: the same block twice, a length of zero, and a null pointer. A
    // listener cannot take this code as proof that the content differs.
    EXPECT_EQ(std::vector<LONG>(4, 'vop7'), recorder.codes);
}

TEST(CVideoOutput2, DiscPresetsFixSizeAndRate) {
    const struct {
        // For kDisc1 the variant selects the size, while the TV type selects the rate and, where
        // the size depends on it, the height: variant 0 gives 352x240 at 29.97 for NTSC and
        // 352x288 at 25 for PAL. Variant 4 gives 320x240 with NTSC, and variant 3 with no TV type
        // gets the PAL height and rate. With no disc chosen the size is 320x240, and PAL still
        // gives a rate of 25.
        CVideoOutput2::EDiscType disc;
        CVideoOutput2::ETvType tv;
        int variant;
        unsigned short width, height;
        double rate;
    } cases[] = {
        {CVideoOutput2::kDisc1, CVideoOutput2::kTvNtsc, 0, 352, 240, 29.97},
        {CVideoOutput2::kDisc1, CVideoOutput2::kTvPal, 0, 352, 288, 25},
        {CVideoOutput2::kDisc1, CVideoOutput2::kTvNtsc, 1, 352, 480, 29.97},
        {CVideoOutput2::kDisc1, CVideoOutput2::kTvPal, 2, 704, 576, 25},
        {CVideoOutput2::kDisc1, CVideoOutput2::kTvNone, 3, 720, 576, 25},
        {CVideoOutput2::kDisc1, CVideoOutput2::kTvNtsc, 4, 320, 240, 29.97},
        {CVideoOutput2::kDisc2, CVideoOutput2::kTvPal, 0, 480, 576, 25},
        {CVideoOutput2::kDisc3, CVideoOutput2::kTvNtsc, 7, 352, 240, 29.97},
        {CVideoOutput2::kDisc4, CVideoOutput2::kTvPal, 0, 720, 576, 25},
        {CVideoOutput2::kDiscNone, CVideoOutput2::kTvPal, 0, 320, 240, 25},
    };
    for (const auto& c : cases) {
        CVideoOutput2 output;
        // On by default, so it is switched off here to show that ShortCut turns it on. The two
        // keep flags also start on, and ShortCut has to clear them for its size and rate to apply.
        output.SetRegulateTimecode(false);
        output.ShortCut(c.disc, c.tv, c.variant);
        SCOPED_TRACE(testing::Message() << c.disc << " " << c.tv << " " << c.variant);
        EXPECT_FALSE(output.GetKeepSize());
        EXPECT_FALSE(output.GetKeepFrameRate());
        EXPECT_TRUE(output.GetRegulateTimecode());
        EXPECT_EQ(c.width, output.GetVideoInfo().GetWidth());
        EXPECT_EQ(c.height, output.GetVideoInfo().GetHeight());
        // An exact comparison: 29.97 must be held as a double, since passing it through a float
        // would alter it.
        EXPECT_EQ(c.rate, output.GetVideoInfo().GetFrameRate());
    }
}

TEST(CVideoOutput2, RoundTripsWithDefaultsAndOlderEncoderNames) {
    CVideoOutput2 fresh;
    EXPECT_EQ(320000u, fresh.GetBitrate());
    EXPECT_EQ(15u, fresh.GetKeyFrame());
    EXPECT_EQ(4, fresh.GetLatency());
    EXPECT_EQ(1, fresh.GetEncoderControl());
    EXPECT_EQ(320, fresh.GetVideoInfo().GetWidth());
    EXPECT_EQ(29.97, fresh.GetVideoInfo().GetFrameRate());
    EXPECT_TRUE(fresh.GetKeepSize() && fresh.GetKeepFrameRate() && fresh.GetRegulateTimecode());
    CAudioOutput2 audio;
    EXPECT_EQ(48000u, audio.GetAudioInfo().GetSampleRate());
    EXPECT_EQ(2, audio.GetAudioInfo().GetChannel());
    EXPECT_EQ(16, audio.GetAudioInfo().GetBitsPerSample());
    EXPECT_TRUE(audio.IsInstanceOf('tkop'));
    EXPECT_TRUE(fresh.IsInstanceOf('tkop'));
    EXPECT_FALSE(fresh.IsInstanceOf('aop2'));

    CVideoOutput2 output;
    output.SetDisplayName("H.264 Encoder");
    output.SetEncoderControl(0x20);
    output.SetBitrate(768000);
    output.SetQuality(70);
    output.SetComplexity(3);
    output.SetKeepSize(false);
    output.SetVideoMode(CVideoOutput2::kVideoModeSharp);
    output.SetKeyFrame(300);
    output.SetLatency(2);
    output.GetVideoInfo().SetWidth(480);
    // The zero in the middle shows that the block is stored by its length and not as text.
    output.SetSettings("\x01\x00\x02", 3);

    // Keys in the order written: key frame before latency, settings last.
    KeyedTestStorage storage;
    output.Save("root", storage);
    std::vector<std::string> keys;
    // Turns the log into a plain list of keys. An "enter " line gives the text after its six
    // characters, and a value line gives what stands between its first space and the equals sign,
    // so a key with a space in it, such as "keep size", stays whole. Lines containing "obj " are
    // left out.
    for (const std::string& line : storage.log) {
        size_t space = line.find(' '), equals = line.find('=');
        if (line.compare(0, 6, "enter ") == 0)
            keys.push_back(line.substr(6));
        else if (equals != std::string::npos && storage.log.size() && line.find("obj ") == std::string::npos)
            keys.push_back(line.substr(space + 1, equals - space - 1));
    }
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ("root", keys[0]);
    // "encoder" occurs twice in a row because the encoder's name and its control number are
    // written under the same key. Their order is what tells them apart when loading.
    EXPECT_EQ(std::vector<std::string>({"remux", "encoder", "encoder", "bitrate", "quality", "complexity"}),
              std::vector<std::string>(keys.begin() + 1, keys.begin() + 7));
    // Gives the position of a key's first occurrence, and the length of the list for a key that
    // does not occur.
    auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_LT(at("info"), at("keep size"));
    EXPECT_LT(at("key"), at("latency"));
    EXPECT_LT(at("latency"), at("settings"));

    TestTempFolder folder;
    for (int how = 0; how < 3; ++how) {
        CVideoOutput2 loaded;
        // Attached before loading, so it would catch a code from every single field. Only the
        // single code 1 is expected from the stream and XML passes; the codes of the assignment in
        // the last pass are not checked.
        CodeRecorder recorder(loaded);
        std::unique_ptr<CPersistObject> clone(output.Clone());
        if (how == 0)
            StreamRoundTrip(output, loaded);
        else if (how == 1)
            XmlRoundTrip(output, loaded, folder);
        else
            loaded = *static_cast<CVideoOutput2*>(clone.get());
        SCOPED_TRACE(how);
        if (how < 2) {
            EXPECT_EQ(std::vector<LONG>({1}), recorder.codes);
        }
        EXPECT_STREQ("H.264 Encoder", loaded.GetDisplayName());
        EXPECT_EQ(0x20, loaded.GetEncoderControl());
        EXPECT_EQ(768000u, loaded.GetBitrate());
        EXPECT_EQ(70, loaded.GetQuality());
        EXPECT_EQ(3, loaded.GetComplexity());
        EXPECT_FALSE(loaded.GetKeepSize());
        EXPECT_EQ(CVideoOutput2::kVideoModeSharp, loaded.GetVideoMode());
        EXPECT_EQ(300u, loaded.GetKeyFrame());
        EXPECT_EQ(2, loaded.GetLatency());
        EXPECT_EQ(480, loaded.GetVideoInfo().GetWidth());
        EXPECT_EQ(std::string("\x01\x00\x02", 3), Bytes(loaded.GetSettings()));
    }

    const struct {
        // Two of the older names come back changed after the round trip: profile 0 as Basic and
        // profile 1 as Improved. Profile 2 looks alike but keeps its name, so the match has to
        // cover the whole text.
        const char *stored, *loaded;
    } names[] = {{"MPEG-4 Video ISMA Profile 0", "MPEG-4 Video Basic"},
                 {"MPEG-4 Video ISMA Profile 1", "MPEG-4 Video Improved"},
                 {"MPEG-4 Video ISMA Profile 2", "MPEG-4 Video ISMA Profile 2"}};
    for (const auto& n : names) {
        CVideoOutput2 old;
        old.SetDisplayName(n.stored);
        CVideoOutput2 loaded;
        CodeRecorder recorder(loaded);
        StreamRoundTrip(old, loaded);
        EXPECT_STREQ(n.loaded, loaded.GetDisplayName());
        // The replaced name sends no code of its own.
        EXPECT_EQ(std::vector<LONG>({1}), recorder.codes);
    }
}

TEST(CTrackOutput, AnEmptyEncoderNameDoesNotLoadAsTheControlNumber) {
    TestTempFolder folder;
    CAudioOutput2 output;
    // The name is left empty on purpose. As both values share the key "encoder", a reader that
    // skipped the empty name could take this number for it.
    output.SetEncoderControl(0x20);
    output.SetAudioMode(CAudioOutput2::kAudioModeVoice);
    output.SetAutoSettings(true);
    for (int how = 0; how < 2; ++how) {
        CAudioOutput2 loaded;
        if (how == 0)
            StreamRoundTrip(output, loaded);
        else
            XmlRoundTrip(output, loaded, folder);
        EXPECT_STREQ("", loaded.GetDisplayName()) << how;
        EXPECT_EQ(0x20, loaded.GetEncoderControl()) << how;
        EXPECT_EQ(CAudioOutput2::kAudioModeVoice, loaded.GetAudioMode());
        EXPECT_TRUE(loaded.GetAutoSettings());
    }
}

TEST(CSnapshotOutput, PositionIsAFractionAndSmallSizesAreRefused) {
    CSnapshotOutput snapshot;
    EXPECT_EQ(CSnapshotOutput::kImageJpeg, snapshot.GetImageType());
    EXPECT_EQ(0.05, snapshot.GetCapturePosition());
    // Values outside 0 to 1 are moved to the nearer end. The last row leaves the position at 1.0,
    // which the round trip below expects.
    const struct { double in, out; } positions[] = {{1.5, 1.0}, {-0.2, 0.0}, {0.5, 0.5}, {1.0, 1.0}};
    for (const auto& p : positions) {
        snapshot.SetCapturePosition(p.in);
        EXPECT_EQ(p.out, snapshot.GetCapturePosition()) << p.in;
    }
    CodeRecorder recorder(snapshot);
    // Sizes are refused, not adjusted: 79 is one below the smallest width, so the call returns
    // false and 320 stays. The smallest height is 60 in the same way. Only the two accepted calls
    // send a code.
    EXPECT_FALSE(snapshot.SetWidth(79));
    EXPECT_EQ(320, snapshot.GetWidth());
    EXPECT_TRUE(snapshot.SetWidth(80));
    EXPECT_FALSE(snapshot.SetHeight(59));
    EXPECT_EQ(240, snapshot.GetHeight());
    EXPECT_TRUE(snapshot.SetHeight(60));
    EXPECT_EQ(std::vector<LONG>({'snat', 'snau'}), recorder.codes);

    snapshot.SetFrameCapture(CSnapshotOutput::kCaptureOneFrame);
    snapshot.SetImageType(CSnapshotOutput::kImageGif);
    snapshot.SetResize(true);
    CSnapshotOutput loaded;
    StreamRoundTrip(snapshot, loaded);
    EXPECT_EQ(CSnapshotOutput::kCaptureOneFrame, loaded.GetFrameCapture());
    EXPECT_EQ(CSnapshotOutput::kImageGif, loaded.GetImageType());
    EXPECT_EQ(1.0, loaded.GetCapturePosition());
    EXPECT_TRUE(loaded.GetResize());
    EXPECT_EQ(80, loaded.GetWidth());
    EXPECT_EQ(60, loaded.GetHeight());
}

TEST(CProfileOutputs, ProfilesAreKeptAsGivenAndRoundTrip) {
    CWmOutput2 wm;
    CRealOutput real;
    EXPECT_EQ(8, wm.GetVersion());
    CodeRecorder wmCodes(wm), realCodes(real);
    EXPECT_TRUE(wm.SetVersion(9));
    EXPECT_TRUE(wm.SetProfile("Video 300 Kbps"));
    EXPECT_FALSE(wm.SetProfile("Video 300 Kbps"));
    EXPECT_TRUE(real.SetProfile("VBR Video"));
    // Profiles are compared with regard to case, so this is a change, and the later spelling is
    // the one that is stored.
    EXPECT_TRUE(real.SetProfile("vbr video"));
    // Version and profile have a code each, and the repeated profile adds none.
    EXPECT_EQ(std::vector<LONG>({'wmcd', 'wmce'}), wmCodes.codes);
    EXPECT_EQ(std::vector<LONG>({'rlop', 'rlop'}), realCodes.codes);
    CWmOutput2 wmLoaded;
    CRealOutput realLoaded;
    TestTempFolder folder;
    XmlRoundTrip(wm, wmLoaded, folder);
    XmlRoundTrip(real, realLoaded, folder);
    EXPECT_EQ(9, wmLoaded.GetVersion());
    EXPECT_STREQ("Video 300 Kbps", wmLoaded.GetProfile());
    EXPECT_STREQ("vbr video", realLoaded.GetProfile());
}
