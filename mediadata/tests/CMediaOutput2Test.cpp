/*
 * Checks the output settings of a conversion: the rule that keeps one of video and audio switched
 * on, the choice of the VBR extension, the texts offered for enumerated properties, and saving and
 * copying with the member outputs. The setters guard the on/off rule but loading does not, so a
 * stored document with both off comes back as it was. The round trip also pins the names and the
 * order in which the members are written.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CMediaOutput2.h"

#include <memory>

TEST(CMediaOutput2, VideoAndAudioAreNeverBothSwitchedOff) {
    // Runs the same steps with video and audio swapped, on a fresh output each time, to show that
    // the rule favours neither.
    for (int first = 0; first < 2; ++first) {
        CMediaOutput2 output;
        CodeRecorder recorder(output);
        // set(true, x) reaches the video switch and set(false, x) the audio switch, so !video
        // below means the other track.
        auto set = [&](bool video, bool wants) {
            return video ? output.SetWantsVideo(wants) : output.SetWantsAudio(wants);
        };
        bool video = first == 0;
        EXPECT_TRUE(set(video, false));
        EXPECT_FALSE(set(!video, false)) << "the other track stays on";
        EXPECT_TRUE(video ? output.GetWantsAudio() : output.GetWantsVideo());
        // One code only: the refused call announces nothing.
        EXPECT_EQ(std::vector<LONG>({video ? 'mdo3' : 'mdo4'}), recorder.codes);
        // Once the first track is on again, the other may go off; the refusal before depended on
        // the state, not on the order of the calls.
        EXPECT_TRUE(set(video, true));
        EXPECT_TRUE(set(!video, false));
    }
}

TEST(CMediaOutput2, VbrExtensionOnlyForRealMediaWithAVbrProfile) {
    // Both conditions must hold: type 1000 and a profile containing "VBR" in capitals. Each false
    // row breaks at least one of them.
    const struct {
        LONG type;
        const char* profile;
        bool vbr;
    } cases[] = {{1000, "Video VBR 450k", true},
                 {600, "Video VBR 450k", false},
                 {1000, "Video vbr 450k", false},
                 {1000, "", false},
                 {2022, "VBR", false}};
    for (const auto& c : cases) {
        CMediaOutput2 output;
        output.SetSplitterType(static_cast<ESplitterType>(c.type));
        output.GetRealOutput().SetProfile(c.profile);
        EXPECT_EQ(c.vbr, output.UseVbrExtension()) << c.type << " " << c.profile;
    }
}

TEST(CMediaOutput2, EnumTextsForTheTvStandardAndTheOutputType) {
    CMediaOutput2 output;
    CEnumMap tv;
    // The property name picks the table that fills the map, and the result tells whether the name
    // was known.
    EXPECT_TRUE(output.GetEnumText("tv", tv));
    // Must hold before the entries are dereferenced below.
    ASSERT_EQ(3, tv.GetCount());
    EXPECT_STREQ("-", tv.GetAt(0)->GetText());
    EXPECT_STREQ("NTSC", tv.GetAt(1)->GetText());
    EXPECT_STREQ("PAL", tv.GetAt(2)->GetText());
    EXPECT_EQ(2, tv.GetAt(2)->GetValue());
    CEnumMap types;
    EXPECT_TRUE(output.GetEnumText("type", types));
    // Changes whenever an output type is added or dropped, so this number must be kept in step.
    EXPECT_EQ(45, types.GetCount());
    EXPECT_TRUE(output.IsInstanceOf('out2'));
}

TEST(CMediaOutput2, RoundTripsWithItsMemberOutputs) {
    CMediaOutput2 output;
    output.SetSplitterType(kSplitterPspMpeg4);
    output.SetTvType(CVideoOutput2::kTvPal);
    output.SetLoop(true);
    output.SetWantsAudio(false);
    output.GetVideoOutput().SetBitrate(500000);
    output.GetAudioOutput().GetAudioInfo().SetSampleRate(24000);
    // The two profiles differ so that mixing up the member outputs would show.
    output.GetWmOutput().SetProfile("wm profile");
    output.GetRealOutput().SetProfile("real profile");
    output.GetSnapshotOutput().SetWidth(160);

    KeyedTestStorage storage;
    output.Save("root", storage);
    std::vector<std::string> top;
    int depth = 0;
    // Rebuilds the list of names directly under "root" from the log. Entering "root" raises depth
    // to 1; a group entered from there, such as "video", is noted by name, and its contents at
    // depth 2 are skipped.
    for (const std::string& line : storage.log) {
        if (line.compare(0, 6, "enter ") == 0) {
            // The comparison uses the depth before the increment, so "root" itself, entered at 0,
            // is not noted.
            if (depth++ == 1)
                top.push_back(line.substr(6));
        } else if (line == "leave") {
            --depth;
        } else if (depth == 1 && line.find("obj ") == std::string::npos) {
            // The name lies between the first space and the equals sign. Names such as "wants
            // video" contain spaces themselves, so only the first one separates.
            size_t space = line.find(' '), equals = line.find('=');
            top.push_back(line.substr(space + 1, equals - space - 1));
        }
    }
    EXPECT_EQ(std::vector<std::string>({"type", "wants video", "wants audio", "tv", "video", "audio", "wm",
                                        "real", "snap", "loop"}),
              top);

    TestTempFolder folder;
    for (int how = 0; how < 4; ++how) {
        CMediaOutput2 loaded;
        // Clone hands over a new object, which the unique_ptr frees on each pass, including those
        // that do not use it.
        std::unique_ptr<CPersistObject> clone(output.Clone());
        if (how == 0)
            StreamRoundTrip(output, loaded);
        else if (how == 1)
            XmlRoundTrip(output, loaded, folder);
        else if (how == 2)
            loaded = output;
        else
            loaded = *static_cast<CMediaOutput2*>(clone.get());
        SCOPED_TRACE(how);
        EXPECT_EQ(kSplitterPspMpeg4, loaded.GetSplitterType());
        EXPECT_EQ(CVideoOutput2::kTvPal, loaded.GetTvType());
        EXPECT_TRUE(loaded.GetLoop());
        EXPECT_TRUE(loaded.GetWantsVideo());
        EXPECT_FALSE(loaded.GetWantsAudio());
        EXPECT_EQ(500000u, loaded.GetVideoOutput().GetBitrate());
        EXPECT_EQ(24000u, loaded.GetAudioOutput().GetAudioInfo().GetSampleRate());
        EXPECT_STREQ("wm profile", loaded.GetWmOutput().GetProfile());
        EXPECT_STREQ("real profile", loaded.GetRealOutput().GetProfile());
        EXPECT_EQ(160, loaded.GetSnapshotOutput().GetWidth());
    }
    // Copies own their outputs.
    CMediaOutput2 copy(output);
    // If the copy shared its video output with the original, this would change the bitrate checked
    // next.
    copy.GetVideoOutput().SetBitrate(1);
    EXPECT_EQ(500000u, output.GetVideoOutput().GetBitrate());

    // A document with both tracks off loads and is written back unchanged.
    storage.values["root/wants video"] = "0";
    // Audio was already saved as off, so changing the stored video value is enough. The setters
    // cannot produce this state, which is why it is made through the storage.
    CMediaOutput2 neither;
    neither.Load("root", storage);
    EXPECT_FALSE(neither.GetWantsVideo());
    EXPECT_FALSE(neither.GetWantsAudio());
    CMediaOutput2 back;
    StreamRoundTrip(neither, back);
    EXPECT_FALSE(back.GetWantsVideo());
    EXPECT_FALSE(back.GetWantsAudio());
}
