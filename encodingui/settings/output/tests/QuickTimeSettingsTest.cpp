// The movie services' settings dialogs and the engine's memory of their
// results, with the engine's switch on and off.
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "encodingui/settings/output/COutputType2Controller.h"
#include "encodingui/settings/output/CVideoOutput2Controller.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "encodingui/settings/output/tests/UTestQuickTime.h"
#include "mediadata/CMediaOutput2.h"
#include "platform/gtest/WineGTest.h"
#include "platform/standins/ImageCompressionIds.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The compression dialog as it shows during the call: the compressor of
// that row (none: as it is) and the fields given, then the button.
struct SCompressorChoice {
    int row;
    // A null text leaves that field as the dialog filled it.
    const char* quality;
    const char* keyFrames;
    const char* dataRate;
    int button;
};

// Arms the script before running the call, because the dialog opens and closes inside it. The
// return value is script.Done(), which the tests expect to be 1 for one answered dialog. The text
// for shown is read before any field is changed, so it tells what the dialog opened with.
size_t WithCompressorDialog(const SCompressorChoice& choice, const std::function<void()>& call,
                            std::string* shown = nullptr) {
    CTestDialogScript script;
    script.Then(QV_SC_DIALOG_TITLE, [&](HWND d) {
        if (shown) {
            char text[64] = "";
            GetDlgItemTextA(d, IDC_SC_COMPRESSOR, text, sizeof text);
            *shown = text;
        }
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog gets no notice of the new row at this
        // point.
        if (choice.row >= 0)
            SendDlgItemMessageA(d, IDC_SC_COMPRESSOR, CB_SETCURSEL, choice.row, 0);
        const std::pair<int, const char*> fields[] = {{IDC_SC_QUALITY, choice.quality},
                                                      {IDC_SC_KEYFRAMES, choice.keyFrames},
                                                      {IDC_SC_DATARATE, choice.dataRate}};
        for (const auto& field : fields)
            if (field.second)
                SetDlgItemTextA(d, field.first, field.second);
        CTestDialogScript::Press(d, choice.button);
    });
    call();
    return script.Done();
}

// Changes every field before cancelling, so that a value leaking through a cancel would show, such
// as quality 10 on a track that holds 40.
const SCompressorChoice kCancelJpeg = {1, "10", "3", "1", IDCANCEL};

// Plain LONG values, cast to ESplitterType where the data model or the engine needs it. SetUp
// makes sure that kExportTest is in the format registry.
enum : LONG { kMovie = 600, kMpeg4 = 640, kPsp = 2022, kExportTest = 9650 };

class QuickTimeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UTestCodecSystem::Start();
        // A format the export component of these services can open.
        CTestQuickTime::AddConfiguredFormat(kExportTest, "AIFF");
        // Codec names can be looked up only while a loader exists, so this object lives just long
        // enough to read them. The names are copied into strings and each test then creates its
        // own CTestQuickTime. A failed lookup gives an empty string, which the assertions catch
        // before a test could pass on it.
        CTestQuickTime tables;
        mp4v = CTestQuickTime::VideoCodecName(kMovie, "mp4v");
        h263 = CTestQuickTime::VideoCodecName(kMovie, "h263");
        ASSERT_FALSE(mp4v.empty());
        ASSERT_FALSE(h263.empty());
    }

    // Fills the fields a preset is matched on, apart from the TV type, which stays at the output's
    // default. With the mp4v codec the result fits KeysOf(0, 128000).
    void SetUpOutput(LONG type, const std::string& codec) {
        output.SetSplitterType(static_cast<ESplitterType>(type));
        Video().SetDisplayName(codec.c_str());
        Audio().SetDisplayName("IMA 4:1");
        Audio().GetAudioInfo().SetSampleRate(44100);
        Audio().GetAudioInfo().SetChannel(2);
        Audio().GetAudioInfo().SetBitsPerSample(16);
        Audio().SetBitrate(128000);
    }

    // The preset borrows the characters of the fixture's mp4v string, so it must not outlive the
    // fixture. The codec is fixed, so the keys fit only outputs set up with mp4v.
    STestPreset KeysOf(LONG tvType, ULONG bitrate) const {
        return {tvType, mp4v.c_str(), "IMA 4:1", 44100, 2, 16, bitrate};
    }

    CVideoOutput2& Video() { return output.GetVideoOutput(); }
    CAudioOutput2& Audio() { return output.GetAudioOutput(); }

    CMediaOutput2 output;
    std::string mp4v;
    std::string h263;
};

TEST_F(QuickTimeSettingsTest, AnEmptyBlobTakesTheOneRememberedForItsCodecOnly) {
    CTestQuickTime quickTime;
    CTestQuickTime::Remember("mp4v", "mp4v-bytes");
    // Names without a code must not share one entry.
    CTestQuickTime::Remember(nullptr, "unknown-bytes");
    // The entry remembered without a code is the trap here: if a name or type that yields no code
    // were looked up all the same, the last two cases would get "unknown-bytes" instead of an
    // empty blob.
    struct Case {
        const char* what;
        LONG type;
        std::string codec;
        std::string blob;
        std::string expected;
    } cases[] = {
        {"empty blob, remembered codec", kMovie, mp4v, "", "mp4v-bytes"},
        {"a blob of its own is kept", kMovie, mp4v, "own", "own"},
        {"nothing remembered for the codec", kMovie, h263, "", ""},
        {"a name the table lacks", kMovie, "Unknown codec", "", ""},
        {"a type without a codec table", kPsp, mp4v, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVideoOutput2 track;
        track.SetDisplayName(c.codec.c_str());
        track.SetSettings(c.blob.data(), DWORD(c.blob.size()));
        CTestQuickTime::Apply(c.type, &track, false);
        EXPECT_EQ(c.expected, TestBytes(track));
    }
    // Still the two entries from the start: applying settings without a prompt must not add one,
    // not even for the track that has a blob of its own.
    EXPECT_EQ(2, CTestQuickTime::RememberedCount());
}

TEST_F(QuickTimeSettingsTest, AnUnconfirmedCompressorDialogRemembersNothing) {
    CTestQuickTime quickTime;
    CTestQuickTime::Remember("mp4v", "mp4v-bytes");
    int codecs = CTestQuickTime::VideoCodecCount(kMovie);
    CVideoOutput2 track;
    track.SetDisplayName(mp4v.c_str());
    track.SetQuality(40);
    // Starts as true, so the false expected below has to come from Prompt.
    bool confirmed = true;
    EXPECT_EQ(1u,
              WithCompressorDialog(kCancelJpeg, [&] { confirmed = CTestQuickTime::Prompt(kMovie, &track); }));
    EXPECT_FALSE(confirmed);
    // Apply works in two steps: it fills the empty blob from memory, then prompts. Cancelling
    // undoes only the second, so the blob changes while codec name and quality stay.
    EXPECT_EQ(1u, WithCompressorDialog(kCancelJpeg, [&] { CTestQuickTime::Apply(kMovie, &track, true); }));
    EXPECT_EQ("mp4v-bytes", TestBytes(track)) << "the remembered blob is still loaded first";
    EXPECT_EQ(mp4v, std::string(track.GetDisplayName()));
    EXPECT_EQ(40, track.GetQuality());
    std::string remembered;
    ASSERT_TRUE(CTestQuickTime::Remembered("mp4v", &remembered));
    EXPECT_EQ("mp4v-bytes", remembered);
    EXPECT_EQ(1, CTestQuickTime::RememberedCount());
    // A confirmed dialog can add a compressor to the codec table, so the table's size is compared
    // as well.
    EXPECT_EQ(codecs, CTestQuickTime::VideoCodecCount(kMovie));
}

TEST_F(QuickTimeSettingsTest, TheVideoControllerLoadsTheRememberedBlobOfAMovieCodec) {
    CTestQuickTime quickTime;
    CTestQuickTime::Remember("mp4v", "mp4v-bytes");
    CTestQuickTime::Remember("h263", "h263-bytes");
    SetUpOutput(kMovie, mp4v);
    CVideoOutput2Controller video;
    ASSERT_TRUE(video.SetObject(&output, false));

    // "More..." on an empty blob; the compressor dialog is cancelled.
    EXPECT_EQ(1u, WithCompressorDialog(kCancelJpeg, [&] { video.ShowSettingsDialog(); }));
    EXPECT_EQ("mp4v-bytes", TestBytes(Video()));

    // Another codec empties the blob; the reaction loads that codec's one.
    Video().SetDisplayName(h263.c_str());
    EXPECT_EQ("h263-bytes", TestBytes(Video()));

    // Emptied by hand, it is refilled at once.
    Video().SetSettings(nullptr, 0);
    EXPECT_EQ("h263-bytes", TestBytes(Video()));

    // Other output types are left to their codecs.
    CMediaOutput2 other;
    other.SetSplitterType(static_cast<ESplitterType>(kMpeg4));
    other.GetVideoOutput().SetDisplayName(CTestQuickTime::VideoCodecName(kMpeg4, "mp4v").c_str());
    CVideoOutput2Controller otherVideo;
    ASSERT_TRUE(otherVideo.SetObject(&other, false));
    // No dialog is scripted for these two calls, so neither may open one. The codec is again mp4v,
    // for which a blob is remembered, so the blob staying empty shows that the output type
    // decides.
    otherVideo.ShowSettingsDialog();
    otherVideo.GetDefaultOutputSettings();
    EXPECT_EQ("", TestBytes(other.GetVideoOutput()));
    // Detaches both controllers while their outputs still exist.
    video.SetObject(nullptr, false);
    otherVideo.SetObject(nullptr, false);
}

TEST_F(QuickTimeSettingsTest, TheExportDialogRunsOnTheFittingPreset) {
    CTestQuickTime quickTime;
    SetUpOutput(kExportTest, mp4v);

    // An exact match is reused and keeps the bytes the dialog hands back.
    CTestQuickTime::AddPreset(kExportTest, KeysOf(0, 96000), "rough-bytes");
    // SetUpOutput left 128000 here. With 96000 all the keys equal those of the preset just added,
    // so the count below stays at 1.
    Audio().SetBitrate(96000);
    EXPECT_TRUE(CTestQuickTime::Configure(&output));
    ASSERT_EQ(1, CTestQuickTime::PresetCount(kExportTest));
    EXPECT_EQ("rough-bytes", CTestQuickTime::PresetSettings(kExportTest, 0));

    // Only the bit rate differs: a new preset starts from the closest.
    Audio().SetBitrate(64000);
    EXPECT_TRUE(CTestQuickTime::Configure(&output));
    ASSERT_EQ(2, CTestQuickTime::PresetCount(kExportTest));
    EXPECT_TRUE(CTestQuickTime::PresetMatches(kExportTest, 1, KeysOf(0, 64000)));
    // The bytes come from preset 0: they were the starting point of the new preset, and the dialog
    // hands back what it is given.
    EXPECT_EQ("rough-bytes", CTestQuickTime::PresetSettings(kExportTest, 1));

    // Another TV standard has nothing close: a new preset with an empty blob.
    output.SetTvType(static_cast<CMediaOutput2::ETvType>(2));
    EXPECT_TRUE(CTestQuickTime::Configure(&output));
    ASSERT_EQ(3, CTestQuickTime::PresetCount(kExportTest));
    EXPECT_TRUE(CTestQuickTime::PresetMatches(kExportTest, 2, KeysOf(2, 64000)));
    // Preset 1 differs from the wanted keys in the TV type alone, so a different TV type is enough
    // to rule a preset out as a starting point.
    EXPECT_EQ("", CTestQuickTime::PresetSettings(kExportTest, 2));
}

TEST_F(QuickTimeSettingsTest, AnExportDialogThatCannotRunChangesNothing) {
    CTestQuickTime quickTime;
    struct Case {
        const char* what;
        LONG type;
    } cases[] = {
        {"a format not configured through the exporter", kMovie},
        {"a type the registry lacks", 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUpOutput(c.type, mp4v);
        std::string bytes = "kept";
        EXPECT_FALSE(CTestQuickTime::ShowExport(&output, bytes));
        EXPECT_EQ("kept", bytes);
        EXPECT_FALSE(CTestQuickTime::Configure(&output));
        // PresetCount gives -1 when the type has no entry and 0 when it has an empty one; both
        // mean that nothing was kept.
        EXPECT_LE(CTestQuickTime::PresetCount(c.type), 0) << "no preset is kept for a dialog not confirmed";
    }
    SetUpOutput(kExportTest, mp4v);
    std::string bytes = "given";
    EXPECT_TRUE(CTestQuickTime::ShowExport(&output, bytes));
    EXPECT_EQ("given", bytes) << "the component hands back the settings it was given";
    // A null output makes both calls return false.
    EXPECT_FALSE(CTestQuickTime::ShowExport(nullptr, bytes));
    EXPECT_FALSE(CTestQuickTime::Configure(nullptr));
}

TEST_F(QuickTimeSettingsTest, AConfirmedCompressorDialogSetsTheTrackAndIsRemembered) {
    CTestQuickTime quickTime;
    const std::string jpeg = CTestQuickTime::VideoCodecName(kMovie, "jpeg");
    ASSERT_FALSE(jpeg.empty());
    CVideoOutput2 track;
    track.SetDisplayName(mp4v.c_str());
    track.SetQuality(40);
    track.SetKeyFrame(10);
    track.SetBitrate(800000);
    track.GetVideoInfo().SetFrameRate(25);
    std::string shown;
    // Confirms row 1 with quality 70, a key frame every 6 and data rate 50, all different from the
    // values the track was given above.
    EXPECT_EQ(1u,
              WithCompressorDialog(
                  {1, "70", "6", "50", IDOK}, [&] { CTestQuickTime::Apply(kMovie, &track, true); }, &shown));
    EXPECT_EQ("MPEG-4 Video", shown) << "the dialog starts from the track's codec";
    EXPECT_EQ(jpeg, std::string(track.GetDisplayName()));
    // Quality may come back one off, while the key frame distance and the data rate must be exact.
    EXPECT_NEAR(70, track.GetQuality(), 1);
    EXPECT_EQ(6u, track.GetKeyFrame());
    // The dialog's data rate counts kilobytes and the track's counts bits: 50 * 1024 * 8 = 409600.
    EXPECT_EQ(50u * 1024 * 8, track.GetBitrate());
    // The script enters no frame rate, so the track's own 25 has to survive the confirmed dialog.
    EXPECT_DOUBLE_EQ(25.0, track.GetVideoInfo().GetFrameRate());
    std::string remembered;
    ASSERT_TRUE(CTestQuickTime::Remembered("jpeg", &remembered));
    EXPECT_FALSE(remembered.empty());
    // Track and memory hold the same blob, which is what lets a later track with this codec and no
    // blob start from this choice.
    EXPECT_EQ(remembered, TestBytes(track));

    // The blob brings the choice back into the next dialog.
    bool confirmed = false;
    // The script presses OK without touching a field, so the compressor shown can only come from
    // what the track holds.
    EXPECT_EQ(1u, WithCompressorDialog(
                      {-1, nullptr, nullptr, nullptr, IDOK},
                      [&] { confirmed = CTestQuickTime::Prompt(kMovie, &track); }, &shown));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ("Photo - JPEG", shown);
    // Confirming without a change must reproduce the same bytes.
    EXPECT_EQ(remembered, TestBytes(track));
}

TEST_F(QuickTimeSettingsTest, ACompressorTheTableLacksIsAddedToIt) {
    CTestQuickTime quickTime;
    const int codecs = CTestQuickTime::VideoCodecCount(kMpeg4);
    // The test needs a compressor that the table does not know yet. The trailing space belongs to
    // the code, which is four characters long.
    ASSERT_TRUE(CTestQuickTime::VideoCodecName(kMpeg4, "png ").empty());
    CVideoOutput2 track;
    track.SetDisplayName(CTestQuickTime::VideoCodecName(kMpeg4, "mp4v").c_str());
    track.GetVideoInfo().SetFrameRate(25);
    bool confirmed = false;
    // Row 2 is the png compressor, as the name checks below show.
    EXPECT_EQ(1u, WithCompressorDialog({2, nullptr, nullptr, nullptr, IDOK},
                                       [&] { confirmed = CTestQuickTime::Prompt(kMpeg4, &track); }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(codecs + 1, CTestQuickTime::VideoCodecCount(kMpeg4));
    // The new entry has no descriptive name, so its code serves as the name, space included, and
    // the track's display name is the same string.
    EXPECT_EQ("png ", CTestQuickTime::VideoCodecName(kMpeg4, "png "));
    EXPECT_EQ("png ", std::string(track.GetDisplayName()));
}

// The MP4 exporter's dialog is the compression dialog of its pictures: its
// choice comes back as the settings blob, a cancel keeps the blob.
TEST_F(QuickTimeSettingsTest, TheMovieExportDialogHandsBackTheChosenCompression) {
    CTestQuickTime quickTime;
    SetUpOutput(kMpeg4, mp4v);
    std::string bytes = "kept";
    bool confirmed = true;
    EXPECT_EQ(1u, WithCompressorDialog(kCancelJpeg,
                                       [&] { confirmed = CTestQuickTime::ShowExport(&output, bytes); }));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ("kept", bytes);
    // Configure runs the same dialog and then stores a preset only if it was confirmed, so a
    // cancel has to leave the type without one.
    EXPECT_EQ(1u, WithCompressorDialog(kCancelJpeg, [&] { confirmed = CTestQuickTime::Configure(&output); }));
    EXPECT_FALSE(confirmed);
    EXPECT_LE(CTestQuickTime::PresetCount(kMpeg4), 0) << "no preset is kept for a dialog not confirmed";

    // Starting from an empty blob, the bytes found afterwards must come from the confirmed choice.
    bytes.clear();
    EXPECT_EQ(1u, WithCompressorDialog({1, nullptr, nullptr, nullptr, IDOK},
                                       [&] { confirmed = CTestQuickTime::ShowExport(&output, bytes); }));
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(bytes.empty());
    std::string shown;
    // Cancelling is enough here, since the compressor's name is read as soon as the dialog opens.
    EXPECT_EQ(1u, WithCompressorDialog(
                      {-1, nullptr, nullptr, nullptr, IDCANCEL},
                      [&] { confirmed = CTestQuickTime::ShowExport(&output, bytes); }, &shown));
    EXPECT_EQ("Photo - JPEG", shown) << "the blob is handed to the exporter";
}

TEST_F(QuickTimeSettingsTest, WithTheSwitchOffNothingActs) {
    CTestQuickTime quickTime(false);
    // Writes straight into the store, which the switch does not prevent. An entry for mp4v
    // therefore exists, and the empty blobs below cannot be put down to a missing one.
    CTestQuickTime::Remember("mp4v", "mp4v-bytes");
    SetUpOutput(kMovie, mp4v);
    CVideoOutput2Controller video;
    ASSERT_TRUE(video.SetObject(&output, false));
    video.ShowSettingsDialog();
    video.GetDefaultOutputSettings();
    EXPECT_EQ("", TestBytes(Video())) << "\"More...\" for a movie does nothing";
    // Calls the engine's side directly, past the controller, to show that the switch stops it
    // there too. No dialog is scripted, so none may open.
    CTestQuickTime::Apply(kMovie, &Video(), true);
    EXPECT_EQ("", TestBytes(Video()));
    EXPECT_FALSE(CTestQuickTime::Prompt(kMovie, &Video()));

    SetUpOutput(kExportTest, mp4v);
    std::string bytes = "kept";
    EXPECT_FALSE(CTestQuickTime::ShowExport(&output, bytes));
    EXPECT_EQ("kept", bytes);
    EXPECT_FALSE(CTestQuickTime::Configure(&output));
    // -1 rather than 0: with the switch off, not even an entry for the type is created.
    EXPECT_EQ(-1, CTestQuickTime::PresetCount(kExportTest));
    EXPECT_EQ(1, CTestQuickTime::RememberedCount());
    video.SetObject(nullptr, false);
}

TEST_F(QuickTimeSettingsTest, TheVideoTypeControllersConfigureTheExportOfTheirOutput) {
    CVideoOutputTypeController video;
    CDynamicOutputTypeController dynamic;
    COutputType2Controller* const controllers[] = {&video, &dynamic};
    for (bool on : {false, true}) {
        for (COutputType2Controller* controller : controllers) {
            SCOPED_TRACE(on ? "switch on" : "switch off");
            // Every round gets fresh stores, so the preset count starts at -1 again whatever the
            // round before has added.
            CTestQuickTime quickTime(on);
            SetUpOutput(kExportTest, mp4v);
            auto run = [&] {
                if (controller == &video)
                    video.RunConfigurationDialog();
                else
                    dynamic.RunConfigurationDialog();
            };
            // The output is set up but not attached yet, so the controller has nothing to
            // configure even with the switch on.
            run();
            EXPECT_EQ(-1, CTestQuickTime::PresetCount(kExportTest)) << "no output, no dialog";
            ASSERT_TRUE(controller->SetObject(&output, false));
            run();
            // With the switch on, the confirmed export leaves one preset; with it off, the type
            // still has no entry.
            EXPECT_EQ(on ? 1 : -1, CTestQuickTime::PresetCount(kExportTest));
            if (on) {
                EXPECT_TRUE(CTestQuickTime::PresetMatches(kExportTest, 0, KeysOf(0, 128000)));
            }
            // The controllers outlive the round. Without detaching they would still watch the
            // output when the next round sets it up again.
            controller->SetObject(nullptr, false);
        }
    }
}

} // namespace
