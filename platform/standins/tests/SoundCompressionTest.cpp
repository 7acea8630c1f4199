/*
 * Checks the settings of the sound compression component both through direct calls and through its
 * dialog. Read and Set wrap the typed get and set calls, while Entries, Select, Shown and Top look
 * at or work the dialog's controls. WithDialog queues steps before making the call that shows the
 * dialog, then checks that each step ran. The tests follow a choice of format and bit rate through
 * refusals, saved state, settings containers, Cancel and OK, and end with the dialogs of movie
 * exporters.
 */
#include "platform/gtest/WineGTest.h"

#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "platform/standins/SoundCompression.h"

#include <string>
#include <vector>

namespace {

struct SoundSettings {
    OSType format = 0;
    // Starts at -1 so that a bit rate never filled in cannot pass for the answer 0, which an
    // uncompressed format gives.
    int32_t bitRate = -1;
    UnsignedFixed rate = 0;
    int16_t channels = 0, bits = 0;
};

// Each field has the width its selector writes, so channels and bits must stay 16-bit. The checks
// are EXPECT because ASSERT cannot be used in a function that returns a value.
SoundSettings Read(ComponentInstance c) {
    SoundSettings s;
    EXPECT_EQ(noErr, SCGetInfo(c, scSoundCompressionType, &s.format));
    EXPECT_EQ(noErr, SCGetInfo(c, scSoundBitRateType, &s.bitRate));
    EXPECT_EQ(noErr, SCGetInfo(c, scSoundSampleRateType, &s.rate));
    EXPECT_EQ(noErr, SCGetInfo(c, scSoundChannelCountType, &s.channels));
    EXPECT_EQ(noErr, SCGetInfo(c, scSoundSampleSizeType, &s.bits));
    return s;
}

ComponentInstance OpenSound() {
    return OpenDefaultComponent(StandardCompressionType, StandardSoundCompressionSubType);
}

// The call takes an untyped address, so T decides how many bytes lie behind it. Callers cast their
// constants to the selector's own width, such as int16_t for the channel count.
template <typename T> OSErr Set(ComponentInstance c, OSType type, T value) {
    return SCSetInfo(c, type, &value);
}

std::vector<std::string> Entries(HWND dialog, int id) {
    std::vector<std::string> entries;
    const LRESULT n = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // CB_GETLBTEXT takes no buffer length, so an entry must fit 63 characters and the
        // terminating zero.
        char text[64] = "";
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// CB_SETCURSEL does not notify the parent, so the change message is sent by hand. Without it the
// dialog would not react to the new row, for instance by enabling the bit rate.
void Select(HWND dialog, int id, int row) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(row), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A control counts as visible only while its parents are too, so this is asked while the dialog is
// on screen.
bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// The value is in screen coordinates, so it is good only for comparing controls of one dialog at
// the same moment.
LONG Top(HWND dialog, int id) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r.top;
}

// Runs the call with the steps taken on the compression dialog (or its
// message boxes) as they show.
template <typename F> void WithDialog(const std::vector<CTestDialogScript::TAction>& steps, F call) {
    // The steps are queued first because the call does not return until the dialog closes.
    // Comparing the counts afterwards catches a dialog or message box that never appeared.
    CTestDialogScript script;
    for (const CTestDialogScript::TAction& step : steps)
        script.Then(QV_SC_DIALOG_TITLE, step);
    call();
    EXPECT_EQ(script.Count(), script.Done());
}

} // namespace

// The sound component answers the sound it is given and its choice; the
// choice alone travels as state, and what it cannot take changes nothing.
TEST(SoundCompression, AnswersTheSoundAndTakesItsChoiceAsState) {
    ComponentInstance a = OpenSound();
    ComponentInstance b = OpenSound();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    SoundSettings s = Read(a);
    EXPECT_EQ(k16BitBigEndianFormat, s.format) << "uncompressed until told otherwise";
    EXPECT_EQ(0, s.bitRate);

    EXPECT_EQ(noErr, Set(a, scSoundCompressionType, kMPEG4AudioFormat));
    EXPECT_EQ(noErr, Set(a, scSoundBitRateType, int32_t(96000)));
    // 48000 << 16 is 3145728000, which needs the unsigned type before the shift.
    EXPECT_EQ(noErr, Set(a, scSoundSampleRateType, UnsignedFixed(48000) << 16));
    EXPECT_EQ(noErr, Set(a, scSoundChannelCountType, int16_t(1)));
    const struct {
        OSType type;
        int32_t value;
    } refused[] = {{scSoundCompressionType, int32_t(FourCC('x', 'x', 'x', 'x'))},
                   {scSoundBitRateType, -1},
                   {scSoundSampleRateType, 0},
                   {scSoundChannelCountType, 0},
                   {scSoundSampleSizeType, 12},
                   {scSpatialSettingsType, 0}};
    for (const auto& r : refused) {
        // The value is copied into a block as large as the spatial settings, so that selector has
        // a whole structure to read. For 16-bit selectors the low bytes come first on a
        // little-endian machine, so 12 is read as 12.
        SCSpatialSettings room{};
        memcpy(&room, &r.value, sizeof(r.value));
        EXPECT_EQ(paramErr, SCSetInfo(a, r.type, &room)) << r.type;
    }
    // The four accepted values must survive the refusals, and the sample size must still be 16
    // after 12 was turned down.
    s = Read(a);
    EXPECT_EQ(kMPEG4AudioFormat, s.format);
    EXPECT_EQ(96000, s.bitRate);
    EXPECT_EQ(UnsignedFixed(48000) << 16, s.rate);
    EXPECT_EQ(1, s.channels);
    EXPECT_EQ(16, s.bits);

    Handle state = nullptr;
    // The state comes back in a handle that the test must dispose of. Setting it on b passes the
    // handle's address and leaves the handle with the test, which goes on to resize it.
    ASSERT_EQ(noErr, SCGetInfo(a, scSettingsStateType, &state));
    ASSERT_EQ(noErr, SCSetInfo(b, scSettingsStateType, &state));
    SoundSettings t = Read(b);
    EXPECT_EQ(kMPEG4AudioFormat, t.format);
    EXPECT_EQ(96000, t.bitRate);
    // Component a was set to one channel; b still answers 2, so the channel count did not travel
    // with the state.
    EXPECT_EQ(2, t.channels) << "the sound's own format is the client's";
    // One byte short is enough for the state to be refused.
    SetHandleSize(state, GetHandleSize(state) - 1);
    EXPECT_EQ(paramErr, SCSetInfo(b, scSettingsStateType, &state));
    DisposeHandle(state);

    // Containers: a sound component takes the sound of a movie export's
    // settings and nothing from a picture compressor's.
    ASSERT_EQ(noErr, Set(b, scSoundCompressionType, k16BitLittleEndianFormat));
    ComponentDescription movie = {MovieExportType, FourCC('m', 'p', 'g', '4'), kAnyManufacturer,
                                  canMovieExportFromProcedures, canMovieExportFromProcedures};
    ComponentInstance exporter = OpenComponentForExport(&movie);
    ComponentInstance pictures = OpenDefaultComponent(StandardCompressionType, StandardCompressionSubType);
    QTAtomContainer settings = nullptr;
    ASSERT_EQ(noErr, SCGetSettingsAsAtomContainer(pictures, &settings));
    // Component b was set to little-endian sound just before, which differs from both the starting
    // format and AAC. The reads below can therefore tell a refused container from one that was
    // taken.
    EXPECT_EQ(paramErr, SCSetSettingsFromAtomContainer(b, settings));
    DisposeHandle(settings);
    EXPECT_EQ(k16BitLittleEndianFormat, Read(b).format);
    // The same variable takes a second container, so the first is disposed of before this call.
    ASSERT_EQ(noErr, MovieExportGetSettingsAsAtomContainer(exporter, &settings));
    EXPECT_EQ(noErr, SCSetSettingsFromAtomContainer(b, settings));
    EXPECT_EQ(kMPEG4AudioFormat, Read(b).format) << "an MPEG-4 file's sound starts as AAC";
    EXPECT_EQ(noErr, SCSetSettingsFromAtomContainer(pictures, settings)) << "and its pictures' part";
    DisposeHandle(settings);
    CloseComponent(pictures);
    CloseComponent(exporter);
    CloseComponent(a);
    CloseComponent(b);
}

// The sound's part of the compression dialog: the compressors offered, a bit
// rate only for AAC, nothing changed by Cancel or by a refused number.
TEST(SoundCompression, TheDialogChangesTheSoundOnlyWhenConfirmed) {
    ComponentInstance c = OpenSound();
    ASSERT_NE(nullptr, c);
    std::vector<std::string> offered;
    // Each flag starts at the opposite of what is expected, so a step that did not run cannot pass
    // the checks.
    bool picturesShown = true, rateEnabled = true, rateEnabledForAac = false, soundOnTop = false;
    std::string shown;
    WithDialog({[&](HWND d) {
                   offered = Entries(d, IDC_SC_SOUND);
                   picturesShown = Shown(d, IDC_SC_COMPRESSOR) || Shown(d, IDC_SC_PICTURE_LABELS);
                   soundOnTop = Top(d, IDC_SC_SOUND) == Top(d, IDC_SC_COMPRESSOR);
                   shown = CTestDialogScript::Text(d, IDC_SC_SOUND);
                   rateEnabled = IsWindowEnabled(GetDlgItem(d, IDC_SC_SOUND_BITRATE)) != FALSE;
                   // Row 0 is AAC, as the list of entries checked below shows.
                   Select(d, IDC_SC_SOUND, 0);
                   rateEnabledForAac = IsWindowEnabled(GetDlgItem(d, IDC_SC_SOUND_BITRATE)) != FALSE;
                   CTestDialogScript::Press(d, IDCANCEL);
               }},
               [&] { EXPECT_EQ(scUserCancelled, SCRequestSequenceSettings(c)); });
    EXPECT_EQ((std::vector<std::string>{"AAC", "Uncompressed (big-endian)", "Uncompressed (little-endian)"}),
              offered);
    EXPECT_FALSE(picturesShown) << "a sound component has no pictures to set";
    EXPECT_TRUE(soundOnTop) << "the dialog closes up over the pictures' room";
    EXPECT_EQ("Uncompressed (big-endian)", shown);
    EXPECT_FALSE(rateEnabled);
    EXPECT_TRUE(rateEnabledForAac);
    // AAC was selected before Cancel, so the old format here shows that the selection was dropped.
    EXPECT_EQ(k16BitBigEndianFormat, Read(c).format);

    // Three steps in one showing: 5000 is refused and brings up a message box, the box is
    // dismissed, and the dialog, still open, accepts 96. The second step finds the box by title,
    // so the box has to carry the dialog's title.
    WithDialog({[](HWND d) {
                    Select(d, IDC_SC_SOUND, 0);
                    SetDlgItemTextA(d, IDC_SC_SOUND_BITRATE, "5000");
                    CTestDialogScript::Press(d, IDOK);
                },
                [](HWND box) { CTestDialogScript::Press(box, IDOK); },
                [](HWND d) {
                    // The format is not selected again, so the choice of AAC has to outlast the
                    // refusal.
                    SetDlgItemTextA(d, IDC_SC_SOUND_BITRATE, "96");
                    CTestDialogScript::Press(d, IDOK);
                }},
               [&] { EXPECT_EQ(noErr, SCRequestSequenceSettings(c)); });
    EXPECT_EQ(kMPEG4AudioFormat, Read(c).format);
    // The dialog counts in thousands of bits a second and the component in bits, so 96 becomes
    // 96000.
    EXPECT_EQ(96000, Read(c).bitRate);
    CloseComponent(c);

    // A movie export's dialog sets pictures and sound; the MPEG-4 file types
    // hold no uncompressed sound and offer none.
    const struct {
        OSType fileType;
        std::vector<std::string> offered;
    } exports[] = {
        {FourCC('m', 'p', 'g', '4'), {"AAC"}},
        {FourCC('M', 'o', 'o', 'V'), {"AAC", "Uncompressed (big-endian)", "Uncompressed (little-endian)"}}};
    for (const auto& e : exports) {
        ComponentDescription d = {MovieExportType, e.fileType, kAnyManufacturer, canMovieExportFromProcedures,
                                  canMovieExportFromProcedures};
        ComponentInstance exporter = OpenComponentForExport(&d);
        ASSERT_NE(nullptr, exporter);
        // Cleared for each exporter, so that results from the one before cannot satisfy the
        // checks.
        offered.clear();
        picturesShown = false;
        bool canceled = true;
        WithDialog(
            {[&](HWND dialog) {
                offered = Entries(dialog, IDC_SC_SOUND);
                picturesShown = Shown(dialog, IDC_SC_COMPRESSOR);
                // Picks row 1, the big-endian format, where there is one. The mpg4 list has a
                // single entry, so row 0 is the only choice.
                Select(dialog, IDC_SC_SOUND, offered.size() > 1 ? 1 : 0);
                CTestDialogScript::Press(dialog, IDOK);
            }},
            [&] { EXPECT_EQ(noErr, MovieExportDoUserDialog(exporter, nullptr, nullptr, 0, 0, &canceled)); });
        EXPECT_FALSE(canceled);
        EXPECT_EQ(e.offered, offered);
        EXPECT_TRUE(picturesShown);
        OSType format = 0;
        // The exporter answers the same selector as a sound component, which lets the dialog's
        // result be read back directly.
        EXPECT_EQ(noErr, SCGetInfo(exporter, scSoundCompressionType, &format));
        EXPECT_EQ(e.offered.size() > 1 ? k16BitBigEndianFormat : kMPEG4AudioFormat, format);
        CloseComponent(exporter);
    }
}
