/*
 * Exercises how QuickTime export presets are looked up, announced and stored. A type entry holds
 * the presets of one container format and searches them strictly with Find or with step by step
 * relaxation through RoughFind. The preset collection keeps one such entry per format and forwards
 * lookups to it. The settings object broadcasts a code when a value changes, and the last test
 * sends entries and compressor data through the XML storage and compares what comes back.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CBroadcaster.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CQuickTimeExportPersist.h"
#include "graphengine/system/CQuickTimePersist.h"
#include "mfcutils/persist/UPersistStorage.h"

#include <vector>

namespace {

const LONG kNtsc = CQtExportSettings::kTvNtsc;
const LONG kPal = CQtExportSettings::kTvPal;

// Returns a heap object that the tests hand to AddExportSetting and do not delete themselves. The
// setters run before any listener is attached, so building a preset is not observed.
CQtExportSettings* Preset(LONG tv, const char* video, const char* audio, ULONG rate, unsigned short channels,
                          unsigned short bits, ULONG bitrate) {
    CQtExportSettings* s = new CQtExportSettings;
    s->SetTvType(tv);
    s->SetVideoCodecName(video);
    s->SetAudioCodecName(audio);
    s->SetAudioSampleRate(rate);
    s->SetAudioChannel(channels);
    s->SetAudioBitsPerSample(bits);
    s->SetAudioBitrate(bitrate);
    return s;
}

// Keeps the codes in order of arrival, so a test can check the sequence and spot a missing or
// extra broadcast.
class CodeRecorder : public CListener {
public:
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        codes.push_back(code);
        return true;
    }
    std::vector<LONG> codes;
};

} // namespace

TEST(CQuickTimeExportTypePersist, RoughFindFallsBackStepByStep) {
    CQuickTimeExportTypePersist entry;
    CQtExportSettings* h264 = Preset(kNtsc, "H.264", "AAC", 48000, 2, 16, 128000);
    CQtExportSettings* mp4v = Preset(kNtsc, "MPEG-4 Video", "AAC", 44100, 2, 16, 64000);
    CQtExportSettings* mono = Preset(kNtsc, "MPEG-4 Video", "AAC", 22050, 1, 8, 32000);
    entry.AddExportSetting(h264);
    entry.AddExportSetting(mp4v);
    entry.AddExportSetting(mono);

    // The cases pin down what RoughFind may give up. Asking for MPEG-4 Video at 48000 finds only
    // the H.264 preset, so dropping the video name is tried before falling back to names only,
    // which would give mp4v. At 22050 with 2 channels and 16 bits, bit rate, bits and channels are
    // dropped until mono fits. At 8000 no rate fits, and the first preset with both names wins.
    // The TV standard and a requested audio name are not given up, hence the two null results.
    struct Case {
        const char* what;
        LONG tv;
        const char* video;
        const char* audio;
        ULONG rate;
        unsigned short channels, bits;
        ULONG bitrate;
        CQtExportSettings* expected;
    } cases[] = {
        {"exact", kNtsc, "MPEG-4 Video", "AAC", 44100, 2, 16, 64000, mp4v},
        {"any video codec", kNtsc, "MPEG-4 Video", "AAC", 48000, 2, 16, 128000, h264},
        {"without the bit rate", kNtsc, "MPEG-4 Video", "AAC", 44100, 2, 16, 96000, mp4v},
        {"without the bits", kNtsc, "MPEG-4 Video", "AAC", 22050, 1, 16, 96000, mono},
        {"without the channels", kNtsc, "MPEG-4 Video", "AAC", 22050, 2, 16, 96000, mono},
        {"names only", kNtsc, "MPEG-4 Video", "AAC", 8000, 2, 16, 96000, mp4v},
        {"other TV standard", kPal, "MPEG-4 Video", "AAC", 44100, 2, 16, 64000, nullptr},
        {"unknown audio codec", kNtsc, "H.264", "QDesign", 48000, 2, 16, 128000, nullptr},
        {"no audio wanted", kNtsc, "MPEG-4 Video", nullptr, 8000, 1, 8, 1, mp4v},
        {"no video wanted", kNtsc, "", "AAC", 44100, 2, 16, 64000, mp4v},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, entry.RoughFind(c.tv, c.video, c.audio, c.rate, c.channels, c.bits, c.bitrate))
            << c.what;
}

TEST(CQuickTimeExportTypePersist, FindComparesOnlyTheParametersItTakes) {
    CQuickTimeExportTypePersist entry;
    CQtExportSettings* first = Preset(kNtsc, "H.264", "AAC", 48000, 2, 16, 128000);
    CQtExportSettings* second = Preset(kNtsc, "H.264", "AAC", 44100, 1, 8, 64000);
    entry.AddExportSetting(first);
    entry.AddExportSetting(second);
    // Both presets fit here and the one added first is returned. An empty or null name matches any
    // codec, and numeric parameters left out of the call are not compared.
    EXPECT_EQ(first, entry.Find(kNtsc, "H.264", ""));
    EXPECT_EQ(first, entry.Find(kNtsc, nullptr, nullptr));
    EXPECT_EQ(second, entry.Find(kNtsc, "H.264", "AAC", 44100));
    EXPECT_EQ(second, entry.Find(kNtsc, "H.264", "AAC", 44100, 1));
    // Find does not relax: the second preset has the right rate but 1 channel, and the first has 2
    // channels but the wrong rate.
    EXPECT_EQ(nullptr, entry.Find(kNtsc, "H.264", "AAC", 44100, 2));
    EXPECT_EQ(second, entry.Find(kNtsc, "H.264", "AAC", 44100, 1, 8));
    EXPECT_EQ(nullptr, entry.Find(kNtsc, "H.264", "AAC", 44100, 1, 8, 128000));
    EXPECT_EQ(nullptr, entry.Find(kNtsc, "h.264", "AAC")) << "names compare case-sensitively";
    EXPECT_EQ(nullptr, CQuickTimeExportTypePersist().RoughFind(kNtsc, "H.264", "AAC", 48000, 2, 16, 128000));
}

TEST(CQuickTimeExportPersist, EntriesByFormatAreMadeOnce) {
    CQuickTimeExportPersist presets;
    EXPECT_EQ(&presets, CQuickTimeExportPersist::sData);
    CQuickTimeExportTypePersist* mp4 = presets.Add(kSplitterMpeg4);
    EXPECT_EQ(mp4, presets.Add(kSplitterMpeg4));
    EXPECT_EQ(1, presets.GetTypeCount());
    EXPECT_EQ(nullptr, presets.Find(kSplitter3gp));
    CQtExportSettings* preset = Preset(kPal, "H.264", "AAC", 48000, 2, 16, 128000);
    mp4->AddExportSetting(preset);
    EXPECT_EQ(preset, presets.Find(kSplitterMpeg4, kPal, "H.264", "AAC", 48000, 2, 16, 128000));
    EXPECT_EQ(nullptr, presets.RoughFind(kSplitter3gp, kPal, "H.264", "AAC", 48000, 2, 16, 128000));
    // The 3gp format was never passed to Add, so the second entry comes from the lookups above.
    EXPECT_EQ(2, presets.GetTypeCount()) << "a lookup of a new format adds its empty entry";
    {
        // While one collection is registered in sData, a later one neither replaces it nor clears
        // the pointer when it is destroyed.
        CQuickTimeExportPersist second;
        EXPECT_EQ(&presets, CQuickTimeExportPersist::sData);
    }
    EXPECT_EQ(&presets, CQuickTimeExportPersist::sData);
}

TEST(CQtExportSettings, ChangesAreAnnouncedUnderTheirCodes) {
    CQtExportSettings settings;
    EXPECT_EQ(48000u, settings.GetAudioSampleRate());
    EXPECT_EQ(2, settings.GetAudioChannel());
    EXPECT_EQ(16, settings.GetAudioBitsPerSample());
    EXPECT_EQ(128000u, settings.GetAudioBitrate());
    CodeRecorder recorder;
    settings.AddListener(&recorder);
    settings.SetTvType(kNtsc);
    settings.SetVideoCodecName("H.264");
    settings.SetAudioCodecName("AAC");
    settings.SetAudioSampleRate(44100);
    settings.SetAudioChannel(1);
    settings.SetAudioBitsPerSample(8);
    settings.SetAudioBitrate(96000);
    settings.SetAudioBitrate(96000); // unchanged: nothing
    const BYTE bytes[] = {1, 2, 3};
    settings.SetSettings(bytes, sizeof(bytes));
    EXPECT_EQ(3u, settings.GetSettings().GetSize());
    // A null pointer empties the settings whatever length comes with it, and this still counts as
    // a change.
    settings.SetSettings(nullptr, 5);
    EXPECT_EQ(0u, settings.GetSettings().GetSize());
    // The bit rate reports under 'qtxu', the same code as the audio codec name, so a listener
    // cannot tell the two apart by code. The repeated 96000 adds nothing, and the two SetSettings
    // calls account for the closing pair.
    std::vector<LONG> expected = {'qtxs', 'qtxt', 'qtxu', 'qtxv', 'qtxw', 'qtxx', 'qtxu', 'qtxz', 'qtxz'};
    EXPECT_EQ(expected, recorder.codes);
    // Locals are destroyed in reverse order, so the recorder goes before the settings and has to
    // leave the listener list first.
    settings.RemoveListener(&recorder);
}

// Presets and compressor settings survive a save and a load whole,
// settings bytes included.
TEST(CQuickTimeExportPersist, PresetsAndCompressorSettingsRoundTrip) {
    RedirectedAppData folders;
    // The zero and the bytes above 0x7F would expose storage that treats the settings as text or
    // stops at a terminator.
    const BYTE bytes[] = {0, 0xFF, 0x10, 0x80, 7};
    {
        CQuickTimeExportTypePersist entry;
        entry.SetSplitterType(kSplitter3gp);
        CQtExportSettings* preset = Preset(kPal, "H.263", "AAC-LC", 32000, 1, 16, 24000);
        preset->SetSettings(bytes, sizeof(bytes));
        entry.AddExportSetting(preset);
        entry.AddExportSetting(Preset(kNtsc, "", "", 48000, 2, 16, 128000));
        ASSERT_TRUE(UPersistStorage::SystemSave(entry, "QuickTime Export", "QT 3GP.xml"));
        CQuickTimePersist data;
        data.GetVideoData().AddTag('avc1', bytes, sizeof(bytes));
        ASSERT_TRUE(UPersistStorage::SystemSave(data, "QuickTime Data", "QuickTime.xml"));
    }
    // Loading goes into fresh objects; those that were saved went out of scope with the block
    // above.
    CQuickTimeExportPersist presets;
    CQuickTimeExportTypePersist* entry = presets.Add(kSplitter3gp);
    ASSERT_TRUE(UPersistStorage::SystemLoad(*entry, "QuickTime Export", "QT 3GP.xml"));
    ASSERT_EQ(2, entry->GetExportSettingCount());
    CQtExportSettings* loaded = entry->Find(kPal, "H.263", "AAC-LC", 32000, 1, 16, 24000);
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(sizeof(bytes), loaded->GetSettings().GetSize());
    EXPECT_EQ(0, memcmp(bytes, loaded->GetSettings().GetBuffer(), sizeof(bytes)));
    // Empty names match anything, so this finds the second preset by its TV standard alone.
    EXPECT_NE(nullptr, entry->Find(kNtsc, "", ""));

    CQuickTimePersist data;
    ASSERT_TRUE(UPersistStorage::SystemLoad(data, "QuickTime Data", "QuickTime.xml"));
    CTaggedHandle* avc = data.GetVideoData().FindTag('avc1');
    ASSERT_NE(nullptr, avc);
    EXPECT_EQ(sizeof(bytes), avc->GetData().GetSize());
}
