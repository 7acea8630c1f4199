/*
 * Runs the MP3 encoder binding on generated tones and checks the resulting file with ffprobe, the
 * buffering between calls, and the choice of the library file. The order of calls is Load, the
 * three format setters, Open, any number of Encode calls, and Close, which hands out the last
 * bytes. Encode takes input of any length but encodes whole chunks only and keeps the rest
 * pending, which is what the size checks follow. The library has to lie beside the test program.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "graphengine/codecs/CLameDll.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/gtest/TestTempFolder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Makes interleaved 16-bit samples. Two seconds of stereo at 44100 are 88200 frames of 4 bytes,
// 352800 bytes in all. Each channel has its own pitch, 440 and 550 Hz, and the peak of 8000 stays
// well inside the sample range.
std::vector<BYTE> Tone(ULONG rate, unsigned short channels, double seconds) {
    size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<BYTE> pcm(frames * channels * 2);
    SHORT* samples = reinterpret_cast<SHORT*>(pcm.data());
    for (size_t i = 0; i < frames; ++i)
        for (unsigned short c = 0; c < channels; ++c)
            samples[i * channels + c] =
                static_cast<SHORT>(8000 * std::sin(2 * 3.14159265 * (440 + 110 * c) * i / rate));
    return pcm;
}

// key=value of ffprobe's view of the file's first audio stream.
std::map<std::string, std::string> Probe(const std::string& path) {
    return ShellProbe::Probe(path, "a:0",
                             "stream=codec_name,sample_rate,channels:format=duration,format_name");
}

bool WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    // A write counts only if every byte was taken, so a short file cannot reach the probe.
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
              done == bytes.size();
    CloseHandle(file);
    return ok;
}

CString ProgramLibrary() { return UDirectoryUtils::GetAppDirectory() + CLameDll::kLibraryName; }

} // namespace

TEST(CLameDll, EncodesAnMp3ThatProbesWithItsRateChannelsAndDuration) {
    struct Case {
        ULONG rate;
        unsigned short channels;
        ULONG kbps;
    } cases[] = {{44100, 2, 128}, {48000, 1, 96}, {22050, 2, 64}};
    TestTempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        CLameDll lame;
        lame.Load(ProgramLibrary());
        lame.SetSampleRate(c.rate);
        lame.SetChannel(c.channels);
        lame.SetBitrate(c.kbps);
        // The format must be set before this call, as the chunk size read next depends on it.
        ASSERT_TRUE(lame.Open());
        ASSERT_GT(lame.GetChunkSize(), 0u);

        std::vector<BYTE> pcm = Tone(c.rate, c.channels, 2.0);
        std::vector<BYTE> mp3;
        // Pieces of odd sizes, as a stream delivers them.
        const DWORD pieces[] = {1000, 5000, 777, 12345, 3};
        size_t offset = 0;
        for (int i = 0; offset < pcm.size(); ++i) {
            DWORD length = pieces[i % 5];
            // The last piece is cut to what is left, so the input is never read past its end.
            if (length > pcm.size() - offset)
                length = static_cast<DWORD>(pcm.size() - offset);
            // The extra byte keeps the buffer from being empty when a piece completes no chunk and
            // needs no room.
            std::vector<BYTE> out(lame.GetCapacityFor(length) + 1);
            DWORD written = 0;
            ASSERT_TRUE(lame.Encode(pcm.data() + offset, length, out.data(), static_cast<DWORD>(out.size()),
                                    written));
            ASSERT_LE(written, out.size());
            mp3.insert(mp3.end(), out.begin(), out.begin() + written);
            offset += length;
            // Less than one chunk may wait after a call; a full one would mean that Encode had
            // held back input it could have encoded.
            ASSERT_LT(lame.GetPendingSize(), lame.GetChunkSize());
        }
        CHandle tail;
        ASSERT_TRUE(lame.Close(tail));
        EXPECT_FALSE(lame.IsOpen());
        // The end of the stream comes only from Close. Without these bytes the file would lack its
        // last audio.
        mp3.insert(mp3.end(), tail.GetBuffer(), tail.GetBuffer() + tail.GetSize());

        std::string path = folder.Path("tone" + std::to_string(c.rate) + ".mp3");
        ASSERT_TRUE(WriteAll(path, mp3));
        std::map<std::string, std::string> probe = Probe(path);
        EXPECT_EQ("mp3", probe["codec_name"]);
        EXPECT_EQ(std::to_string(c.rate), probe["sample_rate"]);
        EXPECT_EQ(std::to_string(c.channels), probe["channels"]);
        double duration = std::atof(probe["duration"].c_str());
        // MP3 consists of whole frames, so the length is not exactly 2 seconds; one frame of 1152
        // samples at 44100 lasts about 0.026 seconds.
        EXPECT_NEAR(2.0, duration, 0.1) << probe["duration"];
    }
}

TEST(CLameDll, WholeChunksOnlyAndTheRestWaits) {
    CLameDll lame;
    lame.Load(ProgramLibrary());
    lame.SetSampleRate(44100);
    lame.SetChannel(1);
    lame.SetBitrate(64);
    ASSERT_TRUE(lame.Open());
    ASSERT_EQ(2304u, lame.GetChunkSize()) << "1152 mono samples";
    const DWORD outputSize = lame.GetOutputSize();
    ASSERT_GT(outputSize, 0u);
    std::vector<BYTE> pcm = Tone(44100, 1, 1.0);
    std::vector<BYTE> out(outputSize * 4);
    // Starts at a value that is not 0, so the 0 expected below proves that Encode sets it.
    DWORD written = 99;

    // 1000 bytes do not fill a chunk of 2304, so an output size of 0 is enough and the call
    // succeeds.
    ASSERT_TRUE(lame.Encode(pcm.data(), 1000, out.data(), 0, written));
    EXPECT_EQ(0u, written);
    EXPECT_EQ(1000u, lame.GetPendingSize());

    // Two chunks need room for two outputs: with room for one nothing is
    // encoded and nothing is taken.
    EXPECT_EQ(2 * outputSize, lame.GetCapacityFor(5000));
    EXPECT_FALSE(lame.Encode(pcm.data() + 1000, 5000, out.data(), 2 * outputSize - 1, written));
    EXPECT_EQ(0u, written);
    EXPECT_EQ(1000u, lame.GetPendingSize());

    // The refused call took nothing, so the same bytes are passed again. With the 1000 pending
    // there are 6000: two chunks use 4608 and 1392 remain.
    ASSERT_TRUE(lame.Encode(pcm.data() + 1000, 5000, out.data(), 2 * outputSize, written));
    EXPECT_EQ(1392u, lame.GetPendingSize());
    EXPECT_LE(written, 2 * outputSize);

    CHandle tail;
    ASSERT_TRUE(lame.Close(tail));
    EXPECT_GT(tail.GetSize(), 0u);
    EXPECT_LE(tail.GetSize(), 2 * outputSize);
    // Closing also resets the sizes: nothing is pending and there is no chunk size until the next
    // Open.
    EXPECT_EQ(0u, lame.GetPendingSize());
    EXPECT_EQ(0u, lame.GetChunkSize());

    // Closed: nothing more to encode or close; a new stream may follow.
    EXPECT_FALSE(lame.Encode(pcm.data(), 1000, out.data(), static_cast<DWORD>(out.size()), written));
    EXPECT_FALSE(lame.Close(tail));
    EXPECT_TRUE(lame.Open());
    EXPECT_TRUE(lame.Open()) << "a stream left open is ended first";
    EXPECT_TRUE(lame.Close(tail));
}

TEST(CLameDll, LoadsFromTheGivenPathElseTheProgramFolder) {
    TestTempFolder folder;
    struct Case {
        std::string path;
        bool loads;
    } cases[] = {
        {static_cast<LPCSTR>(ProgramLibrary()), true},
        {folder.Path("lame_enc.dll"), true}, // missing: the program's own copy
        {"lame_enc.dll", true},              // a bare name means the program's copy, never a search
        {"", true},
        {"C:\\windows\\system32\\kernel32.dll", false}, // a library, but not this one
    };
    // The fallback to the program's folder covers a missing file and a bare name, not a wrong one.
    // The system library exists, so it is taken as the choice and loading fails.
    for (const Case& c : cases) {
        CLameDll lame;
        lame.Load(c.path.c_str());
        // This is the class's own method, not the Windows function of that name.
        EXPECT_EQ(c.loads, lame.LoadLibraryA()) << c.path;
        EXPECT_EQ(c.loads, lame.Open()) << c.path;
        CHandle tail;
        EXPECT_EQ(c.loads, lame.Close(tail)) << c.path;
    }
}
