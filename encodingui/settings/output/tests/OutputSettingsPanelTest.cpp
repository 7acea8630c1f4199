// Each settings panel created from its template in a real window, filled
// from a model, and a user's edit reaching the model.
#include "encodingui/EncodingUiResource.h"
#include "encodingui/settings/output/CAspectRatioInfo2Panel.h"
#include "encodingui/settings/output/CSimpleOutputPanels.h"
#include "encodingui/settings/output/CSnapshotOutputPanel.h"
#include "encodingui/settings/output/CTrackOutputPanels.h"
#include "encodingui/settings/output/CTrackOutputVariantPanels.h"
#include "encodingui/settings/output/CVideoModePanels.h"
#include "encodingui/settings/output/tests/PanelTestSupport.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CMediaOutput2.h"
#include "platform/gtest/WineGTest.h"

#include <functional>
#include <memory>

namespace {

// Each test creates settings panels in a host window, binds them to a CMediaOutput2 or one of its
// parts and then acts as the user: it types, chooses, clicks or slides through the helpers of
// PanelTestSupport.h. The edit has to travel from the control through the panel's controller into
// the model, and the value the model finally holds has to come back into the control, even where
// it rounds, clamps or refuses the input. Some tests change the model directly to check the way
// back alone. SetUp starts the codec system and the host window and selects the PSP format, so a
// panel that applies codec defaults finds MPEG-4 and AAC when it is bound.
enum : LONG { kAvi = 100 };
// Passed to a panel's constructor, these values decide which dialog template it uses: kProduct
// selects the wider layout where a panel has one.
enum : DWORD { kNoProduct = 1, kProduct = 63387 };

class OutputSettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        UTestCodecSystem::Start();
        ASSERT_TRUE(host.Make());
        output.SetSplitterType(kSplitterPspMpeg4);
    }
    // The panels are locals of the test bodies and are therefore gone before their host window is
    // destroyed.
    void TearDown() override { host.DestroyWindow(); }

    // Returns a panel that has its window but no model yet. The test calls SetObject itself, so it
    // can prepare the model or the panel in between.
    template <class TPanel> std::unique_ptr<TPanel> Make(DWORD application = kNoProduct) {
        auto panel = std::make_unique<TPanel>(application, nullptr);
        EXPECT_TRUE(panel->CreateInWindow(&host));
        return panel;
    }

    CVideoOutput2& Video() { return output.GetVideoOutput(); }
    CAudioOutput2& Audio() { return output.GetAudioOutput(); }

    CPanelHost host;
    CMediaOutput2 output;
};

TEST_F(OutputSettingsPanelTest, EachPanelIsBuiltFromItsTemplateInBothLayouts) {
    // Each row names a panel, the template expected in either layout and one control that both
    // templates must contain. Rows with the same number twice, such as the snapshot panel, have a
    // single layout for both applications.
    struct {
        const char* name;
        // A function instead of a finished panel, because each row's panel is built twice with
        // different application numbers. The raw pointer it returns is taken over by a unique_ptr
        // in the loop.
        std::function<CResourceObjectPanel*(DWORD)> make;
        UINT base;
        UINT product;
        int control;
    } cases[] = {
        {"aspect", [](DWORD a) { return new CAspectRatioInfo2Panel(a); }, 7000, 11117, IDC_SCALING},
        {"audio complexity", [](DWORD a) { return new CAudioComplexityPanel(a); }, 11164, 11165,
         IDC_COMPLEXITY},
        {"video complexity", [](DWORD a) { return new CVideoComplexityPanel(a); }, 11166, 11167, IDC_MODE},
        {"audio", [](DWORD a) { return new CAudioOutput2Panel(a); }, 11024, 11107, IDC_SAMPLE_RATE},
        {"video", [](DWORD a) { return new CVideoOutput2Panel(a); }, 11081, 11110, IDC_FRAME_RATE},
        {"mode", [](DWORD a) { return new CVideoModePanel(a); }, 11144, 11145, IDC_BITRATE_TYPE},
        {"quality", [](DWORD a) { return new CVideoQualityPanel(a); }, 11139, 11140, IDC_QUALITY},
        {"bitrate", [](DWORD a) { return new CVideoBitratePanel(a); }, 11142, 11143, IDC_BITRATE},
        {"quality bitrate", [](DWORD a) { return new CVideoQualityBitratePanel(a); }, 11146, 11147,
         IDC_BITRATE},
        {"key frame", [](DWORD a) { return new CVideoKeyFramePanel(a); }, 11168, 11169, IDC_LATENCY},
        {"tv", [](DWORD a) { return new CTvStandardPanel(a); }, 11105, 11112, IDC_TV_STANDARD},
        {"snapshot", [](DWORD a) { return new CSnapshotOutputPanel(a); }, 11177, 11177, IDC_POSITION},
        {"wm", [](DWORD a) { return new CWmOutput2Panel(a); }, 11080, 11116, IDC_PROFILE},
        {"real", [](DWORD a) { return new CRealProfilePanel(a); }, 11159, 11160, IDC_PROFILE},
        {"adv audio", [](DWORD a) { return new CAdvAudioOutputPanel(a); }, 11174, 11173, IDC_REMUX},
        {"adv video", [](DWORD a) { return new CAdvVideoOutputPanel(a); }, 11175, 11176, IDC_GREY_SCALE},
        {"capture audio", [](DWORD a) { return new CCaptureAudioOutput2Panel(a); }, 11095, 11095, IDC_BITS},
        {"real audio", [](DWORD a) { return new CRealAudioOutputPanel(a); }, 11157, 11158, IDC_AUTOMATIC},
        {"capture real audio", [](DWORD a) { return new CCaptureRealAudioOutputPanel(a); }, 11161, 11161,
         IDC_CHANNEL},
        {"capture video", [](DWORD a) { return new CCaptureVideoOutput2Panel(a); }, 11093, 11093, IDC_MORE},
        {"real video", [](DWORD a) { return new CRealVideoOutputPanel(a); }, 11155, 11156, IDC_KEY_FRAME},
        {"capture real video", [](DWORD a) { return new CCaptureRealVideoOutputPanel(a); }, 11163, 11163,
         IDC_COMPLEXITY}};
    for (auto& c : cases) {
        std::unique_ptr<CResourceObjectPanel> base(c.make(kNoProduct));
        std::unique_ptr<CResourceObjectPanel> wide(c.make(kProduct));
        // The template is already settled by the constructor, so it can be compared before any
        // window exists.
        EXPECT_EQ(c.base, base->GetId()) << c.name;
        EXPECT_EQ(c.product, wide->GetId()) << c.name;
        ASSERT_TRUE(base->CreateInWindow(&host)) << c.name;
        ASSERT_TRUE(wide->CreateInWindow(&host)) << c.name;
        EXPECT_NE(nullptr, Control(base.get(), c.control)) << c.name;
        EXPECT_NE(nullptr, Control(wide.get(), c.control)) << c.name;
        // Panels with one shared template have equal widths and would fail the comparison. For the
        // others a base width of 200 asks for more than 300.
        if (c.base != c.product) {
            EXPECT_GT(wide->GetNativeRect().Width(), base->GetNativeRect().Width() * 3 / 2) << c.name;
        }
        // Both windows are closed before the next row, so the host does not collect the children
        // of the whole table.
        base->DestroyWindow();
        wide->DestroyWindow();
    }
    // The aspect panel has a third template. It is chosen by passing the layout constant in place
    // of an application number.
    CAspectRatioInfo2Panel compact(CResourceObjectPanel::kLayoutCompact);
    EXPECT_EQ(11106u, compact.GetId());
    ASSERT_TRUE(compact.CreateInWindow(&host));
    EXPECT_NE(nullptr, Control(&compact, IDC_INPUT_RATIO));
}

TEST_F(OutputSettingsPanelTest, TheVideoModePanelStoresATypedBitrateInKilobits) {
    auto panel = Make<CVideoModePanel>(kProduct);
    // The mode panel chooses no codec by itself. Binding this controller first runs the video
    // defaults, so the panel finds MPEG-4 with its mode and bit rate already on the track.
    CVideoOutput2Controller video;
    ASSERT_TRUE(video.SetObject(&output, true));
    panel->SetObject(&output);
    ASSERT_STREQ("MPEG-4", Video().GetDisplayName());

    // The codec declares only the target bit rate with quality.
    ASSERT_EQ(1, ItemCount(panel.get(), IDC_BITRATE_TYPE));
    EXPECT_EQ("Variable Bitrate - Target", SelectedText(panel.get(), IDC_BITRATE_TYPE));
    EXPECT_EQ("Target Bitrate:", TextOf(panel.get(), IDC_BITRATE_LABEL));
    EXPECT_EQ(17, ItemCount(panel.get(), IDC_BITRATE));
    // The track's 320000 is one of the 17 entries and is therefore selected in the list. The 700
    // typed below goes into the box as free text.
    EXPECT_EQ("320.0 kb/sec", SelectedText(panel.get(), IDC_BITRATE));
    EXPECT_EQ("95", TextOf(panel.get(), IDC_QUALITY_VALUE));

    // The number is read as kilobits: 700 becomes 700000 on the track. The box is then rewritten
    // from the track, which adds the decimal and the unit.
    Type(panel.get(), IDC_BITRATE, "700");
    EXPECT_EQ(700000u, Video().GetBitrate());
    EXPECT_EQ("700.0 kb/sec", TextOf(panel.get(), IDC_BITRATE));
    Choose(panel.get(), IDC_BITRATE, "196.0 kb/sec");
    EXPECT_EQ(196000u, Video().GetBitrate());
    Slide(panel.get(), IDC_QUALITY, 40);
    EXPECT_EQ(40, Video().GetQuality());
    EXPECT_EQ("40", TextOf(panel.get(), IDC_QUALITY_VALUE));
    // No bit rate is shown as a dash.
    Video().SetBitrate(0);
    EXPECT_EQ("-", TextOf(panel.get(), IDC_BITRATE));
}

TEST_F(OutputSettingsPanelTest, TheModePanelOffersEachModeOfTheCodecAndShowsWhatItUses) {
    // Four bits give four entries in rising order: item 0 stands for 1, item 1 for 2, item 2 for 4
    // and item 3 for 16. The modes 2 and 16 have the same text, which the later steps rely on.
    CTestCodec codec(UTestCodecSystem::AddVideoCodec("Three Modes", {kSplitterPspMpeg4}, 16, 1 | 2 | 4 | 16));
    Video().SetDisplayName("Three Modes");
    // Mode 4 is one the codec offers, so the panel shows it as it is: a target bit rate and no
    // quality slider.
    Video().SetEncoderControl(4);
    auto panel = Make<CVideoModePanel>();
    panel->SetObject(&output);
    ASSERT_EQ(4, ItemCount(panel.get(), IDC_BITRATE_TYPE));
    EXPECT_EQ("Constant Bitrate", ItemText(panel.get(), IDC_BITRATE_TYPE, 1));
    EXPECT_EQ("Constant Bitrate", ItemText(panel.get(), IDC_BITRATE_TYPE, 3));
    EXPECT_EQ("Target Bitrate:", TextOf(panel.get(), IDC_BITRATE_LABEL));
    EXPECT_FALSE(IsShown(panel.get(), IDC_QUALITY));
    EXPECT_TRUE(IsShown(panel.get(), IDC_BITRATE));

    // A text two modes share picks the lower one.
    ::SendMessageA(Control(panel.get(), IDC_BITRATE_TYPE), CB_SETCURSEL, 3, 0);
    ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_BITRATE_TYPE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(Control(panel.get(), IDC_BITRATE_TYPE)));
    // The selected item 3 stands for 16, but the result is 2, because the panel looks the choice
    // up by its text and meets item 1 first. CB_SETCURSEL sends no notification of its own, so the
    // panel reacts to the WM_COMMAND sent by hand.
    EXPECT_EQ(2, Video().GetEncoderControl());
    EXPECT_EQ("Constant Bitrate:", TextOf(panel.get(), IDC_BITRATE_LABEL));
    ASSERT_TRUE(Choose(panel.get(), IDC_BITRATE_TYPE, "Quality"));
    EXPECT_EQ(1, Video().GetEncoderControl());
    // The quality mode turns the layout round: the slider appears and the bit rate box goes.
    EXPECT_TRUE(IsShown(panel.get(), IDC_QUALITY));
    EXPECT_FALSE(IsShown(panel.get(), IDC_BITRATE));
}

TEST_F(OutputSettingsPanelTest, AnEditReachingTheModelRefreshesThePanelsSummary) {
    auto panel = Make<CTvStandardPanel>();
    panel->SetObject(&output);
    // Counts the panel's text messages that carry no first argument and lets other messages pass
    // uncounted.
    struct CRecorder : CListener {
        bool ListenToMessage(LONG message, void* p, void*) override {
            if (message == CPanel::kPanelTextChanged && p == nullptr)
                ++changes;
            return true;
        }
        int changes = 0;
    } recorder;
    // Attached after SetObject, so messages sent while the panel was being filled do not count.
    // One choice then has to give exactly one message.
    panel->AddListener(&recorder);
    ASSERT_TRUE(Choose(panel.get(), IDC_TV_STANDARD, "PAL"));
    EXPECT_EQ(1, recorder.changes);
    // The recorder is declared after the panel and is destroyed first, so it has to leave the
    // panel's listeners before that.
    panel->RemoveListener(&recorder);
}

TEST_F(OutputSettingsPanelTest, TheKeyFramePanelPutsTheStoredValueBackWhenNothingChanges) {
    auto panel = Make<CVideoKeyFramePanel>();
    // This panel works on the video track alone, unlike the panels that take the whole output.
    panel->SetObject(&Video());
    EXPECT_EQ("15", TextOf(panel.get(), IDC_KEY_FRAME));
    EXPECT_EQ("4", TextOf(panel.get(), IDC_LATENCY));

    Type(panel.get(), IDC_KEY_FRAME, "30");
    EXPECT_EQ(30u, Video().GetKeyFrame());
    // The same value written otherwise: the model keeps it, the field shows it.
    Type(panel.get(), IDC_LATENCY, "0004");
    EXPECT_EQ(4, Video().GetLatency());
    // The number did not change, yet the typed text differs from how the panel writes it, so the
    // field has to be written again.
    EXPECT_EQ("4", TextOf(panel.get(), IDC_LATENCY));
    // Not a number: 0 reaches the track.
    Type(panel.get(), IDC_KEY_FRAME, "often");
    // Text without a number is not turned away. It reads as 0, replaces the 30 typed before and
    // also shows in the summary text.
    EXPECT_EQ(0u, Video().GetKeyFrame());
    EXPECT_EQ("0", TextOf(panel.get(), IDC_KEY_FRAME));
    EXPECT_STREQ("Key Frame: 0, Latency: 4", panel->GetKeyFrameController().GetText());
}

TEST_F(OutputSettingsPanelTest, TheTvPanelIsFilledAtOnceAndStoresTheChoice) {
    auto panel = Make<CTvStandardPanel>();
    // Counted before SetObject, so the two entries cannot come from the bound output.
    EXPECT_EQ(2, ItemCount(panel.get(), IDC_TV_STANDARD));
    panel->SetObject(&output);
    EXPECT_EQ("<none>", SelectedText(panel.get(), IDC_TV_STANDARD));
    ASSERT_TRUE(Choose(panel.get(), IDC_TV_STANDARD, "PAL"));
    EXPECT_EQ(CVideoOutput2::kTvPal, output.GetTvType());
    // The opposite direction: the model is changed from outside and the combo has to follow
    // without any user action.
    output.SetTvType(CVideoOutput2::kTvNtsc);
    EXPECT_EQ("NTSC", SelectedText(panel.get(), IDC_TV_STANDARD));
}

TEST_F(OutputSettingsPanelTest, TheAspectPanelNamesSnappedRatiosAndOffersTheirScalings) {
    CAspectRatioInfo2 ratio;
    // The original ratio plays no part in the edits below. It is what the reset button goes back
    // to at the end.
    ratio.SetOriginal(16.0 / 9.0);
    ratio.SetInput(16.0 / 9.0);
    ratio.SetOutput(4.0 / 3.0);
    auto panel = Make<CAspectRatioInfo2Panel>();
    panel->SetObject(&ratio);
    EXPECT_EQ("16 x 9 - Wide", TextOf(panel.get(), IDC_INPUT_RATIO));
    EXPECT_EQ("4 x 3 - TV", TextOf(panel.get(), IDC_OUTPUT_RATIO));
    // A 16 x 9 picture is wider than a 4 x 3 frame, so besides the first entry it can be fitted
    // with bars above and below or cut at the sides.
    ASSERT_EQ(3, ItemCount(panel.get(), IDC_SCALING));
    EXPECT_EQ("Letterbox", ItemText(panel.get(), IDC_SCALING, 1));
    EXPECT_EQ("Pan & Scan", ItemText(panel.get(), IDC_SCALING, 2));
    ASSERT_TRUE(Choose(panel.get(), IDC_SCALING, "Letterbox"));
    EXPECT_EQ(CAspectRatioInfo2::kLetterbox, ratio.GetScaling());
    EXPECT_STREQ("Letterbox from 16 x 9 - Wide to 4 x 3 - TV", panel->GetAspectController().GetText());

    // Typed ratios: one the model snaps to a named one, one it keeps.
    Type(panel.get(), IDC_INPUT_RATIO, "1.3333");
    // 1.3333 is close enough to 4/3 to be stored as the exact ratio, so the box can show its name.
    EXPECT_DOUBLE_EQ(4.0 / 3.0, ratio.GetInput());
    EXPECT_EQ("4 x 3 - TV", TextOf(panel.get(), IDC_INPUT_RATIO));
    // Input and output are now both 4 x 3. With nothing to fit, just the first entry remains.
    EXPECT_EQ(1, ItemCount(panel.get(), IDC_SCALING));
    // 1.7778 snaps to 16/9. The picture is now narrower than the frame, and the other pair of
    // scalings is offered.
    Type(panel.get(), IDC_OUTPUT_RATIO, "1.7778");
    EXPECT_DOUBLE_EQ(16.0 / 9.0, ratio.GetOutput());
    EXPECT_EQ("16 x 9 - Wide", TextOf(panel.get(), IDC_OUTPUT_RATIO));
    EXPECT_EQ("Pillarbox", ItemText(panel.get(), IDC_SCALING, 1));
    EXPECT_EQ("Tilt & Scan", ItemText(panel.get(), IDC_SCALING, 2));
    // 1.85 is not drawn to 16/9, about 1.78, so it is stored as typed and shown as a plain number.
    Type(panel.get(), IDC_OUTPUT_RATIO, "1.85");
    EXPECT_DOUBLE_EQ(1.85, ratio.GetOutput());
    EXPECT_EQ("1.85", TextOf(panel.get(), IDC_OUTPUT_RATIO));

    ::SendMessageA(panel->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_RESET, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Control(panel.get(), IDC_RESET)));
    // The input was 4/3 after the typing above. The reset button takes it back to the original
    // 16/9 set at the start.
    EXPECT_DOUBLE_EQ(16.0 / 9.0, ratio.GetInput());
}

TEST_F(OutputSettingsPanelTest, TheThumbnailPanelShowsItsOptionsOnlyWhileCapturing) {
    CSnapshotOutput& snapshot = output.GetSnapshotOutput();
    snapshot.SetFrameCapture(CSnapshotOutput::kCaptureOneFrame);
    // The position is a fraction in the model and a percentage in the panel. 0.125 is 12.5
    // percent, which the field rounds to 13.
    snapshot.SetCapturePosition(0.125);
    snapshot.SetImageType(CSnapshotOutput::kImageJpeg);
    auto panel = Make<CSnapshotOutputPanel>();
    panel->SetObject(&snapshot);
    EXPECT_TRUE(IsChecked(panel.get(), IDC_SAVE_THUMBNAILS));
    EXPECT_EQ("13", TextOf(panel.get(), IDC_POSITION));
    EXPECT_EQ("JPG", SelectedText(panel.get(), IDC_IMAGE_FORMAT));
    EXPECT_TRUE(IsShown(panel.get(), IDC_POSITION));
    // Compared with the flag itself, so the check holds for either starting value of the resize
    // option.
    EXPECT_EQ(snapshot.GetResize(), IsShown(panel.get(), IDC_WIDTH));

    Type(panel.get(), IDC_POSITION, "50");
    // 50 percent is stored as 0.5. In the next step 250 would be 2.5, and the model limits it to
    // 1.0.
    EXPECT_DOUBLE_EQ(0.5, snapshot.GetCapturePosition());
    // A value the model clamps is stored and shown clamped.
    Type(panel.get(), IDC_POSITION, "250");
    EXPECT_DOUBLE_EQ(1.0, snapshot.GetCapturePosition());
    EXPECT_EQ("100", TextOf(panel.get(), IDC_POSITION));
    // The size fields are shown only with resizing on, so it is switched on before a width is
    // typed.
    Click(panel.get(), IDC_RESIZE, true);
    EXPECT_TRUE(snapshot.GetResize());
    EXPECT_TRUE(IsShown(panel.get(), IDC_WIDTH));
    // One it refuses snaps back to the stored value.
    Type(panel.get(), IDC_WIDTH, "10");
    // Unlike the position, a width of 10 is not moved to the nearest allowed value. The 320 from
    // before stays, and the field returns to it.
    EXPECT_EQ(320, snapshot.GetWidth());
    EXPECT_EQ("320", TextOf(panel.get(), IDC_WIDTH));
    Type(panel.get(), IDC_HEIGHT, "90");
    EXPECT_EQ(90, snapshot.GetHeight());
    ASSERT_TRUE(Choose(panel.get(), IDC_IMAGE_FORMAT, "GIF"));
    EXPECT_EQ(CSnapshotOutput::kImageGif, snapshot.GetImageType());

    // Clearing the box sets the capture mode itself to none, and the panel then hides the other
    // options, including the size fields opened above.
    Click(panel.get(), IDC_SAVE_THUMBNAILS, false);
    EXPECT_EQ(CSnapshotOutput::kNoCapture, snapshot.GetFrameCapture());
    const int hidden[] = {IDC_IMAGE_FORMAT, IDC_POSITION, IDC_PERCENT_LABEL,
                          IDC_RESIZE,       IDC_WIDTH,    IDC_HEIGHT};
    for (int id : hidden)
        EXPECT_FALSE(IsShown(panel.get(), id)) << id;
    EXPECT_STREQ("Do not capture thumbnail", panel->GetSnapshotController().GetText());
}

TEST_F(OutputSettingsPanelTest, TheAudioPanelOffersTheCodecsSettingsAndFollowsTheCascade) {
    auto panel = Make<CAudioOutput2Panel>(kProduct);
    panel->SetObject(&output);
    EXPECT_EQ("AAC", SelectedText(panel.get(), IDC_COMPRESSOR));
    EXPECT_EQ("48 khz - DVD Quality", SelectedText(panel.get(), IDC_SAMPLE_RATE));
    EXPECT_EQ("Stereo", SelectedText(panel.get(), IDC_CHANNEL));
    // 112000 is the lowest bit rate of 48 kHz stereo, chosen by the defaults when the panel was
    // bound.
    EXPECT_EQ("112.0 kb/sec", SelectedText(panel.get(), IDC_BITRATE));
    EXPECT_EQ(9, ItemCount(panel.get(), IDC_SAMPLE_RATE));
    EXPECT_FALSE(IsShown(panel.get(), IDC_DISABLE));

    ASSERT_TRUE(Choose(panel.get(), IDC_SAMPLE_RATE, "22.05 khz - Medium"));
    EXPECT_EQ(22050u, Audio().GetAudioInfo().GetSampleRate());
    // 22.05 kHz stereo does not offer 112000, so choosing the rate also moves the bit rate, and
    // the combo has to show the new value without a choice of its own.
    EXPECT_EQ(96000u, Audio().GetBitrate());
    EXPECT_EQ("96.0 kb/sec", SelectedText(panel.get(), IDC_BITRATE));
    ASSERT_TRUE(Choose(panel.get(), IDC_CHANNEL, "Mono"));
    EXPECT_EQ(1, Audio().GetAudioInfo().GetChannel());
    // Mono lowers it again, from 96000 to 48000. The user can still pick another listed value
    // afterwards, as the 32000 below shows.
    EXPECT_EQ(48000u, Audio().GetBitrate());
    ASSERT_TRUE(Choose(panel.get(), IDC_BITRATE, "32.0 kb/sec"));
    EXPECT_EQ(32000u, Audio().GetBitrate());

    Click(panel.get(), IDC_AUTOMATIC, true);
    EXPECT_TRUE(Audio().GetAutoSettings());
    // With automatic settings the sample rate and bit rate are no longer the user's to set. Their
    // controls give way to the quality control, and the summary shrinks to the codec name and
    // Auto.
    EXPECT_FALSE(IsShown(panel.get(), IDC_SAMPLE_RATE));
    EXPECT_FALSE(IsShown(panel.get(), IDC_BITRATE));
    EXPECT_TRUE(IsShown(panel.get(), IDC_QUALITY));
    EXPECT_STREQ("AAC, Auto", panel->GetAudioController().GetText());
    // The remux check of this panel is inert.
    Click(panel.get(), IDC_REMUX, true);
    EXPECT_FALSE(Audio().GetRemux());
}

TEST_F(OutputSettingsPanelTest, TheVideoPanelEditsSizeAndFrameRate) {
    auto panel = Make<CVideoOutput2Panel>();
    // These four are never created as windows. The video panel's controller just switches their
    // enabled state.
    CVideoModePanel mode;
    CVideoQualityPanel quality;
    CVideoBitratePanel bitrate;
    CVideoQualityBitratePanel both;
    // Given before SetObject, so that binding the output can already enable the panel that fits
    // the codec.
    panel->SetPanels(&quality, &bitrate, &both, &mode);
    panel->SetObject(&output);
    EXPECT_EQ("MPEG-4", SelectedText(panel.get(), IDC_COMPRESSOR));
    EXPECT_TRUE(IsChecked(panel.get(), IDC_KEEP_SIZE));
    // A codec of block size 16 takes free sizes.
    EXPECT_FALSE(IsShown(panel.get(), IDC_WIDTH));
    // The MPEG-4 codec declares the single mode 32, a target bit rate with quality, so the panel
    // with both settings is the one enabled.
    EXPECT_TRUE(both.IsEnabled());
    EXPECT_FALSE(mode.IsEnabled() || quality.IsEnabled() || bitrate.IsEnabled());

    Click(panel.get(), IDC_SPECIFY_SIZE, true);
    EXPECT_FALSE(Video().GetKeepSize());
    EXPECT_TRUE(IsShown(panel.get(), IDC_WIDTH));
    // Free entry uses the two edit fields. The list of fixed sizes is for codecs that name their
    // sizes, as a later test shows.
    EXPECT_FALSE(IsShown(panel.get(), IDC_FIXED_SIZE));
    EXPECT_EQ("320", TextOf(panel.get(), IDC_WIDTH));
    Type(panel.get(), IDC_WIDTH, "640");
    Type(panel.get(), IDC_HEIGHT, "480");
    EXPECT_EQ(640, Video().GetVideoInfo().GetWidth());
    EXPECT_EQ(480, Video().GetVideoInfo().GetHeight());

    Click(panel.get(), IDC_SPECIFY_FRAME_RATE, true);
    EXPECT_FALSE(Video().GetKeepFrameRate());
    EXPECT_TRUE(IsShown(panel.get(), IDC_FRAME_RATE));
    // The stored 29.97 matches a listed rate, so the combo shows the named entry.
    EXPECT_EQ("29.97 fps - NTSC", SelectedText(panel.get(), IDC_FRAME_RATE));
    ASSERT_TRUE(Choose(panel.get(), IDC_FRAME_RATE, "25 fps - PAL"));
    EXPECT_DOUBLE_EQ(25.0, Video().GetVideoInfo().GetFrameRate());
    // 12.5 is not in the list. It is stored as typed and written back with two decimals, and the
    // summary text uses the same form.
    Type(panel.get(), IDC_FRAME_RATE, "12.5");
    EXPECT_DOUBLE_EQ(12.5, Video().GetVideoInfo().GetFrameRate());
    EXPECT_EQ("12.50", TextOf(panel.get(), IDC_FRAME_RATE));
    EXPECT_STREQ("MPEG-4, 640 x 480, 12.50", panel->GetVideoController().GetText());

    Click(panel.get(), IDC_REGULATE_TIMECODE, false);
    EXPECT_FALSE(Video().GetRegulateTimecode());

    // Disabling the panel disables the bit-rate panels; enabling it brings
    // back the one of the codec.
    panel->SetEnable(false);
    EXPECT_FALSE(both.IsEnabled());
    panel->SetEnable(true);
    EXPECT_TRUE(both.IsEnabled());
}

TEST_F(OutputSettingsPanelTest, ATvStandardSetWhileTheCodecIsReflectedLocksTheInputChoices) {
    enum : LONG { kDv = 900 };
    CTestCodec dv(UTestCodecSystem::AddVideoCodec("DV Video Encoder", {kDv}, 8, 1));
    // The output has its DV format before the panel is bound, so the standard is set while
    // SetObject is still filling the panel. The controls must end up locked all the same.
    output.SetSplitterType(static_cast<ESplitterType>(kDv));
    auto panel = Make<CVideoOutput2Panel>();
    panel->SetObject(&output);
    ASSERT_EQ(CVideoOutput2::kTvNtsc, output.GetTvType());
    EXPECT_FALSE(Video().GetKeepSize());
    EXPECT_FALSE(Video().GetKeepFrameRate());
    // The standard dictates size, frame rate and timecode, so the ways back to the input's values
    // and the rate list are disabled.
    const int locked[] = {IDC_KEEP_SIZE, IDC_KEEP_FRAME_RATE, IDC_FRAME_RATE, IDC_REGULATE_TIMECODE};
    for (int id : locked)
        EXPECT_FALSE(IsEnabledControl(panel.get(), id)) << id;
    EXPECT_TRUE(IsChecked(panel.get(), IDC_SPECIFY_SIZE));
    // The combo shows the size that the standard has put on the track.
    EXPECT_EQ("720 x 480", SelectedText(panel.get(), IDC_FIXED_SIZE));
    EXPECT_EQ("29.97 fps - NTSC", SelectedText(panel.get(), IDC_FRAME_RATE));

    // Back to a format without TV options: the choices open again.
    output.SetSplitterType(kSplitterPspMpeg4);
    EXPECT_EQ(CVideoOutput2::kTvNone, output.GetTvType());
    EXPECT_TRUE(IsEnabledControl(panel.get(), IDC_KEEP_SIZE));
    EXPECT_TRUE(IsEnabledControl(panel.get(), IDC_FRAME_RATE));
}

TEST_F(OutputSettingsPanelTest, AListedSizeSetsBothDimensionsAndTheStoredOneRestoresTheCombo) {
    CTestCodec fixed(
        UTestCodecSystem::AddVideoCodec("Fixed Sizes", {kSplitterPspMpeg4}, 0, 2, {{320, 240}, {640, 480}}));
    Video().SetDisplayName("Fixed Sizes");
    // Keeping the input's size would hide the size controls, so this is switched off before the
    // panel is filled.
    Video().SetKeepSize(false);
    auto panel = Make<CVideoOutput2Panel>();
    panel->SetObject(&output);
    ASSERT_STREQ("Fixed Sizes", Video().GetDisplayName());
    EXPECT_TRUE(IsShown(panel.get(), IDC_FIXED_SIZE));
    EXPECT_FALSE(IsShown(panel.get(), IDC_WIDTH));
    ASSERT_EQ(2, ItemCount(panel.get(), IDC_FIXED_SIZE));
    EXPECT_EQ("320 x 240", SelectedText(panel.get(), IDC_FIXED_SIZE));

    ASSERT_TRUE(Choose(panel.get(), IDC_FIXED_SIZE, "640 x 480"));
    EXPECT_EQ(640, Video().GetVideoInfo().GetWidth());
    EXPECT_EQ(480, Video().GetVideoInfo().GetHeight());
    // The stored size chosen again: the model keeps it and the combo shows it.
    ::SendMessageA(Control(panel.get(), IDC_FIXED_SIZE), CB_SETCURSEL, 0, 0);
    // The combo was moved to item 0 without telling the panel, so choosing the stored size again
    // is a real change for the control but none for the model.
    ASSERT_TRUE(Choose(panel.get(), IDC_FIXED_SIZE, "640 x 480"));
    EXPECT_EQ("640 x 480", SelectedText(panel.get(), IDC_FIXED_SIZE));
    EXPECT_EQ(640, Video().GetVideoInfo().GetWidth());

    // Another codec through the combo: its free sizes replace the list.
    ASSERT_TRUE(Choose(panel.get(), IDC_COMPRESSOR, "MPEG-4"));
    EXPECT_STREQ("MPEG-4", Video().GetDisplayName());
    EXPECT_TRUE(IsShown(panel.get(), IDC_WIDTH));
    EXPECT_FALSE(IsShown(panel.get(), IDC_FIXED_SIZE));
    // The size survives the change of codec, because 640 x 480 is acceptable to a codec with free
    // sizes.
    EXPECT_EQ("640", TextOf(panel.get(), IDC_WIDTH));
    // The track's mode 2 came from the former codec. MPEG-4 offers just 32, so the track moves to
    // it.
    EXPECT_EQ(32, Video().GetEncoderControl());
    // The stored codec chosen again leaves the combo on it.
    ASSERT_TRUE(Choose(panel.get(), IDC_COMPRESSOR, "MPEG-4"));
    EXPECT_EQ("MPEG-4", SelectedText(panel.get(), IDC_COMPRESSOR));
}

TEST_F(OutputSettingsPanelTest, ComplexityAndAdvancedPanelsWriteTheirSwitches) {
    auto videoComplexity = Make<CVideoComplexityPanel>();
    auto audioComplexity = Make<CAudioComplexityPanel>();
    videoComplexity->SetObject(&Video());
    audioComplexity->SetObject(&Audio());
    EXPECT_EQ("Normal", SelectedText(videoComplexity.get(), IDC_MODE));
    EXPECT_EQ(4, ItemCount(videoComplexity.get(), IDC_MODE));
    EXPECT_EQ(2, ItemCount(audioComplexity.get(), IDC_MODE));
    ASSERT_TRUE(Choose(videoComplexity.get(), IDC_MODE, "Slide Show"));
    EXPECT_EQ(CVideoOutput2::kVideoModeSlideShow, Video().GetVideoMode());
    ASSERT_TRUE(Choose(audioComplexity.get(), IDC_COMPLEXITY, "High"));
    // The list text is stored as a number, with High as 2.
    EXPECT_EQ(2, Audio().GetComplexity());
    ASSERT_TRUE(Choose(audioComplexity.get(), IDC_MODE, "Voice"));
    EXPECT_EQ(CAudioOutput2::kAudioModeVoice, Audio().GetAudioMode());

    // The format is changed to AVI because it allows streams to be taken over unchanged; otherwise
    // the remux boxes below could not be used.
    output.SetSplitterType(static_cast<ESplitterType>(kAvi));
    auto advVideo = Make<CAdvVideoOutputPanel>();
    auto advAudio = Make<CAdvAudioOutputPanel>();
    advVideo->SetObject(&output);
    advAudio->SetObject(&output);
    EXPECT_TRUE(IsEnabledControl(advVideo.get(), IDC_REMUX));
    Click(advAudio.get(), IDC_REMUX, true);
    EXPECT_TRUE(Audio().GetRemux());
    Click(advVideo.get(), IDC_GREY_SCALE, true);
    EXPECT_TRUE(Video().GetGreyScale());
    // Grey scale means the picture has to be encoded again, so the video panel disables its remux
    // box, while the audio flag set before is not touched.
    EXPECT_FALSE(IsEnabledControl(advVideo.get(), IDC_REMUX));
    output.SetSplitterType(kSplitterPspMpeg4);
    // Leaving AVI withdraws the offer. The box is disabled, and the flag and its check mark go
    // too, so no hidden setting stays behind.
    EXPECT_FALSE(IsEnabledControl(advAudio.get(), IDC_REMUX));
    EXPECT_FALSE(Audio().GetRemux());
    EXPECT_FALSE(IsChecked(advAudio.get(), IDC_REMUX));
}

TEST_F(OutputSettingsPanelTest, TheCaptureAndRealMediaVariantsDriveTheSameControllers) {
    auto capture = Make<CCaptureVideoOutput2Panel>();
    capture->SetObject(&output);
    EXPECT_EQ("MPEG-4", SelectedText(capture.get(), IDC_COMPRESSOR));
    // The capture template does not contain these controls. The controller shared with the full
    // video panel must therefore work when it has no control to fill or read.
    const int absent[] = {IDC_KEEP_SIZE, IDC_WIDTH, IDC_FIXED_SIZE, IDC_FRAME_RATE, IDC_REGULATE_TIMECODE};
    for (int id : absent)
        EXPECT_EQ(nullptr, Control(capture.get(), id)) << id;
    EXPECT_FALSE(IsShown(capture.get(), IDC_ABOUT));
    EXPECT_FALSE(IsShown(capture.get(), IDC_DISABLE));

    auto real = Make<CRealAudioOutputPanel>();
    real->SetObject(&output);
    EXPECT_EQ("48 khz - DVD Quality", SelectedText(real.get(), IDC_SAMPLE_RATE));
    // The entry has no descriptive name, unlike 48 kHz, and choosing it still reaches the same
    // audio info as in the ordinary panel.
    ASSERT_TRUE(Choose(real.get(), IDC_SAMPLE_RATE, "32 khz"));
    EXPECT_EQ(32000u, Audio().GetAudioInfo().GetSampleRate());
    // Its mode and complexity combos are inert.
    EXPECT_EQ(0, ItemCount(real.get(), IDC_MODE));

    auto realVideo = Make<CRealVideoOutputPanel>();
    realVideo->SetObject(&output);
    // Specifying the rate comes first, as a user would do it, because it clears the keep flag
    // before a rate is typed.
    Click(realVideo.get(), IDC_SPECIFY_FRAME_RATE, true);
    EXPECT_FALSE(Video().GetKeepFrameRate());
    Type(realVideo.get(), IDC_FRAME_RATE, "15");
    EXPECT_DOUBLE_EQ(15.0, Video().GetVideoInfo().GetFrameRate());
}

} // namespace
