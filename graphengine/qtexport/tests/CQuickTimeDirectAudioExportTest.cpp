/*
 * Runs the sound track of a movie export against real sound components and checks both its answers
 * to property requests and the files it writes. Format choices are made as settings bytes by a
 * separate sound component and handed to the exporter, which passes them to its track. For the
 * files, a tone from ffmpeg is queued in tenths of a second, the track is ended, the exporter is
 * waited for and closed, and ffprobe then reads the result. A track stripped of its component
 * covers the case where nothing can answer.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"
#include "platform/gtest/TestTempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const OSType kMovie = FourCC('M', 'o', 'o', 'V');
const OSType kMpeg4 = FourCC('m', 'p', 'g', '4');

// Settings bytes choosing the sound's format and bit rate: a sound
// component's own, as an export's settings carry them.
CHandle SoundChoice(OSType format, int32_t bitRate = 0) {
    CHandle bytes;
    ComponentInstance c = OpenDefaultComponent(StandardCompressionType, StandardSoundCompressionSubType);
    QTAtomContainer settings = nullptr;
    EXPECT_EQ(noErr, SCSetInfo(c, scSoundCompressionType, &format));
    EXPECT_EQ(noErr, SCSetInfo(c, scSoundBitRateType, &bitRate));
    if (SCGetSettingsAsAtomContainer(c, &settings) == noErr) {
        // The container is this function's to dispose once the call succeeds, so its bytes go into
        // the result first. On failure the result stays empty.
        bytes.Append(*settings, DWORD(GetHandleSize(settings)));
        DisposeHandle(settings);
    }
    CloseComponent(c);
    return bytes;
}

// GetProperty writes through a void pointer, so T must have the property's exact size: 16 bits for
// channel count and sample size, 32 for the rate and format, one byte for siClientAcceptsVBR.
template <typename T> OSErr Ask(CQuickTimeDirectAudioExport& track, OSType property, T* value) {
    return track.GetProperty(track.GetTrackId(), property, value);
}

// A track whose services had no sound component to open.
class CComponentlessAudioExport : public CQuickTimeDirectAudioExport {
public:
    // The base constructor has already run, so a component it opened is closed here. The null then
    // makes GetCompressor answer as it does where the services have none.
    CComponentlessAudioExport() {
        CloseComponent(mCompressor);
        mCompressor = nullptr;
    }
};

// One second of a tone from ffmpeg: 16-bit stereo PCM at the rate.
std::vector<BYTE> Tone(const TestTempFolder& folder, int rate) {
    // The rate in the name keeps the tones of different rows apart in one folder.
    const std::string path = folder.Path("tone" + std::to_string(rate) + ".raw");
    EXPECT_TRUE(ShellProbe::MakeClip("-f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(rate) +
                                         ":duration=1 -ac 2 -f s16le -c:a pcm_s16le",
                                     path));
    std::ifstream in(ShellProbe::UnixPath(path), std::ios::binary);
    // A file that could not be opened gives an empty vector, which the caller's size check
    // catches.
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Every property but 'cvbr' is the sound component's answer: the sound as
// the track gives it and the format the export's settings chose, which says
// whether the track takes variable bit rates.
TEST(CQuickTimeDirectAudioExport, PropertiesAreTheSoundComponentsAnswers) {
    CQuickTimeDirectExporter exporter;
    exporter.SetFileType(kMovie);
    CQuickTimeDirectAudioExport* audio = new CQuickTimeDirectAudioExport(&exporter, kMovie);
    audio->SetSampleRate(48000);
    audio->SetChannelCount(1);
    audio->SetBitsPerSample(16);
    exporter.AddTrack(audio);
    ASSERT_TRUE(exporter.Open());
    UnsignedFixed rate = 0;
    int16_t channels = 0, bits = 0;
    OSType format = 0;
    EXPECT_EQ(noErr, Ask(*audio, scSoundSampleRateType, &rate));
    // The rate is 16.16 fixed point: 48000 << 16 is 3145728000, which is above the signed 32-bit
    // maximum and so needs the unsigned type.
    EXPECT_EQ(UnsignedFixed(48000) << 16, rate);
    EXPECT_EQ(noErr, Ask(*audio, scSoundChannelCountType, &channels));
    EXPECT_EQ(1, channels);
    EXPECT_EQ(noErr, Ask(*audio, scSoundSampleSizeType, &bits));
    EXPECT_EQ(16, bits);
    EXPECT_EQ(noErr, Ask(*audio, scSoundCompressionType, &format));
    EXPECT_EQ(k16BitLittleEndianFormat, format) << "the movie type's own sound";
    EXPECT_EQ(paramErr, Ask(*audio, FourCC('x', 'x', 'x', 'x'), &format));

    const struct {
        OSType format;
        BYTE vbr;
    } rows[] = {{kMPEG4AudioFormat, 1}, {k16BitLittleEndianFormat, 0}, {k16BitBigEndianFormat, 0}};
    for (const auto& row : rows) {
        CHandle choice = SoundChoice(row.format);
        // The exporter is already open here, so each new choice has to reach the running
        // component, replacing the one before.
        exporter.SetSettings(choice.GetBuffer(), choice.GetSize());
        EXPECT_EQ(row.format, audio->GetCompressionType());
        // Starts at 2, which is neither answer, so a value left unwritten fails the comparison.
        BYTE vbr = 2;
        EXPECT_EQ(noErr, Ask(*audio, siClientAcceptsVBR, &vbr));
        EXPECT_EQ(row.vbr, vbr) << row.format;
    }
    // What the exporter hands back carries the sound's choice.
    CHandle settings;
    exporter.GetSettings(settings);
    CQuickTimeDirectExporter other;
    other.SetFileType(kMovie);
    CQuickTimeDirectAudioExport* again = new CQuickTimeDirectAudioExport(&other, kMovie);
    other.AddTrack(again);
    // This time the settings come before Open, so the choice must also survive the opening.
    other.SetSettings(settings.GetBuffer(), settings.GetSize());
    ASSERT_TRUE(other.Open());
    // The loop above ended on its big-endian row, so that is the choice the settings carried over.
    EXPECT_EQ(k16BitBigEndianFormat, again->GetCompressionType());
}

TEST(CQuickTimeDirectAudioExport, WithoutASoundComponentOnlyTheVariableRateIsAnswered) {
    CComponentlessAudioExport audio;
    int16_t channels = 0;
    UnsignedFixed rate = 0;
    OSType format = 0;
    // -50 is paramErr, the same answer an unknown property gets when there is a component.
    EXPECT_EQ(OSErr(-50), Ask(audio, scSoundChannelCountType, &channels));
    EXPECT_EQ(OSErr(-50), Ask(audio, scSoundSampleRateType, &rate));
    EXPECT_EQ(OSErr(-50), Ask(audio, scSoundCompressionType, &format));
    EXPECT_EQ(0u, audio.GetCompressionType());
    // Starts at 1 so that the expected 0 must really have been written.
    BYTE vbr = 1;
    EXPECT_EQ(noErr, Ask(audio, siClientAcceptsVBR, &vbr));
    EXPECT_EQ(0, vbr);
    CHandle choice = SoundChoice(kMPEG4AudioFormat);
    // SetSettings takes an atom container, so the bytes are put into a handle, which the test
    // disposes itself.
    QTAtomContainer settings = NewHandle(LONG(choice.GetSize()));
    memcpy(*settings, choice.GetBuffer(), choice.GetSize());
    EXPECT_FALSE(audio.SetSettings(settings));
    DisposeHandle(settings);
}

// A tone made by ffmpeg through the exporter's sound track: each file holds
// it whole in the format the settings chose; a format the file type cannot
// hold fails the export and leaves no file.
TEST(CQuickTimeDirectAudioExport, TheSoundIsExportedInTheChosenFormat) {
    TestTempFolder folder;
    const struct {
        OSType fileType;
        const char* file;
        OSType format; // 0: the file type's own
        int rate;
        const char* codec;
        const char* tag;
    } rows[] = {{kMovie, "aac.mov", kMPEG4AudioFormat, 48000, "aac", "mp4a"},
                {kMpeg4, "aac.mp4", 0, 44100, "aac", "mp4a"},
                {kMovie, "twos.mov", k16BitBigEndianFormat, 22050, "pcm_s16be", "twos"},
                {kMovie, "sowt.mov", 0, 32000, "pcm_s16le", "sowt"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::vector<BYTE> tone = Tone(folder, row.rate);
        // One second of 16-bit stereo is 4 bytes a frame: 48000 Hz gives 192000 bytes.
        ASSERT_EQ(size_t(row.rate) * 4, tone.size());
        const std::string path = folder.Path(row.file);
        CQuickTimeDirectExporter exporter;
        exporter.SetFileType(row.fileType);
        ASSERT_TRUE(exporter.SetFilePath(path.c_str()));
        CQuickTimeDirectAudioExport* audio = new CQuickTimeDirectAudioExport(&exporter, row.fileType);
        // Only the rate is set, so the track's initial channel count and sample size must match
        // the tone's 16-bit stereo.
        audio->SetSampleRate(ULONG(row.rate));
        exporter.AddTrack(audio);
        if (row.format) {
            CHandle choice = SoundChoice(row.format, 96000);
            exporter.SetSettings(choice.GetBuffer(), choice.GetSize());
        }
        ASSERT_TRUE(exporter.Open());
        ASSERT_TRUE(exporter.Start());
        // Whole frames only: 22050 / 10 * 4 is 8820 bytes, and ten such chunks make up the 88200
        // of the tone. Each rate in the table divides by 10, so no frame is lost.
        const DWORD tenth = DWORD(row.rate / 10 * 4);
        for (int c = 0; c < 10; ++c)
            ASSERT_TRUE(audio->Receive(&tone[size_t(c) * tenth], tenth, c * 0.1, 0.1));
        // Without End the consumer would go on waiting for data after the last chunk.
        audio->End();
        EXPECT_TRUE(exporter.WaitForStop());
        EXPECT_EQ(noErr, exporter.GetExportResult());
        exporter.Close();
        std::map<std::string, std::string> a = ShellProbe::Probe(
            path, "a:0", "stream=codec_name,codec_tag_string,sample_rate,channels,duration");
        EXPECT_EQ(row.codec, a["codec_name"]);
        EXPECT_EQ(row.tag, a["codec_tag_string"]);
        EXPECT_EQ(std::to_string(row.rate), a["sample_rate"]);
        EXPECT_EQ("2", a["channels"]);
        // The tolerance leaves room for codec frames: 1024 samples at 48000 Hz last about 0.021 s.
        EXPECT_NEAR(1.0, atof(a["duration"].c_str()), 0.05);
    }

    const std::string refused = folder.Path("twos.mp4");
    CQuickTimeDirectExporter exporter;
    exporter.SetFileType(kMpeg4);
    ASSERT_TRUE(exporter.SetFilePath(refused.c_str()));
    // No sound is queued for this track, so the failure has to come from the chosen format alone.
    exporter.AddTrack(new CQuickTimeDirectAudioExport(&exporter, kMpeg4));
    CHandle choice = SoundChoice(k16BitBigEndianFormat);
    exporter.SetSettings(choice.GetBuffer(), choice.GetSize());
    ASSERT_TRUE(exporter.Open());
    ASSERT_TRUE(exporter.Start());
    EXPECT_TRUE(exporter.WaitForStop());
    // Open and Start still succeed with the unfit format; the refusal shows only in the export's
    // result.
    EXPECT_EQ(badFormat, exporter.GetExportResult());
    exporter.Close();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(refused.c_str()));
}
