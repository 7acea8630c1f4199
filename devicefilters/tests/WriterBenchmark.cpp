// Frames per second of encoding through the writer, beside the same encode
// by the ffmpeg program on the same raw frames and PCM: a moving test
// picture and a tone, or the pictures and sound of the clip named on the
// command line (a Unix path), scaled to each size.
#include "devicefilters/CffMpegBridgeLoader.h"
#include "devicefilters/CffMuxerProfiles.h"
#include "devicefilters/tests/MediaProbe.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// At 30000/1001 frames a second, 300 frames last 10.01 seconds.
const int kFrames = 300;
const int kSampleRate = 24000;
const double kFps = 30000.0 / 1001.0;

// The ticks are subtracted as integers before the change to double, so a large counter value costs
// no precision and the division keeps its fraction.
double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// Without append the file is emptied first. fclose() stands first in the last test, so the file is
// closed even after a short write, and its result counts because buffered bytes may reach the disk
// only there.
bool WriteRaw(const std::string& path, const std::vector<BYTE>& bytes, bool append) {
    FILE* file = std::fopen(MediaProbe::UnixPath(path).c_str(), append ? "ab" : "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The clip's first frames at the size and its sound as 24 kHz stereo, one
// block per frame; false when ffmpeg cannot read it.
bool DecodeClip(const std::string& clip, int width, int height, std::vector<std::vector<BYTE>>& frames,
                std::vector<std::vector<BYTE>>& sound, int samplesPerFrame) {
    // One temporary file serves the pictures first and the sound afterwards; -y lets the second
    // ffmpeg run overwrite it.
    const std::string raw = MediaProbe::UnixPath(MediaProbe::TempFolder() + "qv benchmark clip.raw");
    char size[64];
    std::snprintf(size, sizeof size, "scale=%d:%d", width, height);
    int status = -1;
    MediaProbe::Run("ffmpeg -nostdin -v error -y -i " + MediaProbe::Quote(clip) + " -frames:v " +
                        std::to_string(kFrames) + " -vf " + size + " -pix_fmt yuv420p -f rawvideo " +
                        MediaProbe::Quote(raw) + " 2>&1",
                    &status);
    FILE* file = status == 0 ? std::fopen(raw.c_str(), "rb") : nullptr;
    // A yuv420p frame is a full luma plane and two chroma planes of a quarter each: 320x240 gives
    // 115200 bytes.
    const size_t frameBytes = size_t(width) * height * 3 / 2;
    // Only full reads are kept, so a partial frame at the end is dropped. A clip shorter than
    // kFrames leaves fewer pictures, which Measure() repeats.
    for (std::vector<BYTE> frame(frameBytes);
         file && std::fread(frame.data(), 1, frameBytes, file) == frameBytes;)
        frames.push_back(frame);
    if (file)
        std::fclose(file);
    MediaProbe::Run("ffmpeg -nostdin -v error -y -i " + MediaProbe::Quote(clip) +
                        " -vn -ac 2 -ar 24000 -f s16le " + MediaProbe::Quote(raw) + " 2>&1",
                    &status);
    file = status == 0 ? std::fopen(raw.c_str(), "rb") : nullptr;
    // Two channels of 16-bit samples take 4 bytes, so 800 samples make a block of 3200 bytes.
    const size_t blockBytes = size_t(samplesPerFrame) * 4;
    // Reading stops at one block per picture, however long the clip's sound goes on.
    for (std::vector<BYTE> block(blockBytes);
         file && sound.size() < frames.size() && std::fread(block.data(), 1, blockBytes, file) == blockBytes;)
        sound.push_back(block);
    if (file)
        std::fclose(file);
    std::remove(raw.c_str());
    return !frames.empty() && !sound.empty();
}

void Measure(int width, int height, const char* clip) {
    // The integer division cuts 800.8 samples to 800, so 300 blocks hold 10 seconds of sound.
    const int samplesPerFrame = kSampleRate * 1001 / 30000;
    std::vector<std::vector<BYTE>> frames, sound;
    if (clip) {
        if (!DecodeClip(clip, width, height, frames, sound, samplesPerFrame)) {
            std::printf("%dx%d: the clip %s cannot be read\n", width, height, clip);
            return;
        }
    } else {
        // Thirty pictures and one block of tone are made before the clock starts. The loops below
        // repeat them by index modulo count, so i = 30 takes picture 0 again.
        frames.resize(30);
        for (size_t i = 0; i < frames.size(); ++i)
            MediaProbe::MakeI420Frame(width, height, static_cast<int>(i), frames[i]);
        sound.resize(1);
        MediaProbe::MakeTone(kSampleRate, 2, 0, samplesPerFrame, sound[0]);
    }

    std::string folder = MediaProbe::TempFolder();
    std::string output = folder + "qv benchmark.mp4";
    CffPspMuxer writer;
    writer.SetFileName(output.c_str());
    writer.SetVideoFormat(static_cast<WORD>(width), static_cast<WORD>(height), 1, kFps, kColorI420,
                          4.0 / 3.0);
    writer.SetAudioFormat(kSampleRate, 2, 16);
    LARGE_INTEGER start, end;
    // The measured time covers Open() and Close() as well as the frames, just as the ffmpeg time
    // below covers that program's whole run.
    QueryPerformanceCounter(&start);
    bool written = writer.Open();
    for (int i = 0; written && i < kFrames; ++i) {
        const std::vector<BYTE>& frame = frames[i % frames.size()];
        const std::vector<BYTE>& pcm = sound[i % sound.size()];
        written = writer.WriteVideo(frame.data(), static_cast<DWORD>(frame.size()), i / kFps, 1 / kFps) &&
                  writer.WriteAudio(pcm.data(), static_cast<DWORD>(pcm.size()), i / kFps, 1 / kFps);
    }
    // Close() stands first so that it runs even when a write has failed.
    written = writer.Close() && written;
    QueryPerformanceCounter(&end);
    if (!written) {
        std::printf("%dx%d: the writer failed: %s\n", width, height, writer.GetErrorText());
        return;
    }
    double ours = kFrames / Seconds(start, end);

    std::string video = folder + "qv benchmark.yuv";
    std::string audio = folder + "qv benchmark.pcm";
    bool prepared = true;
    // The same pictures and blocks go to disk in the same order before the second timing starts.
    // The first pass truncates each file and later ones append. A failed write leaves status at
    // -1, which is reported like a failed ffmpeg run.
    for (int i = 0; prepared && i < kFrames; ++i)
        prepared = WriteRaw(video, frames[i % frames.size()], i > 0) &&
                   WriteRaw(audio, sound[i % sound.size()], i > 0);
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    std::string command = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt yuv420p -s " + std::string(size) +
                          " -r 30000/1001 -i " + MediaProbe::Quote(MediaProbe::UnixPath(video)) +
                          " -f s16le -ar 24000 -ac 2 -i " + MediaProbe::Quote(MediaProbe::UnixPath(audio)) +
                          " -c:v mpeg4 -b:v 1000k -g 15 -threads 1 -c:a aac -b:a 96k -f psp " +
                          MediaProbe::Quote(MediaProbe::UnixPath(output));
    int status = -1;
    QueryPerformanceCounter(&start);
    if (prepared)
        MediaProbe::Run(command + " 2>&1", &status);
    QueryPerformanceCounter(&end);
    if (status == 0)
        std::printf("%dx%d: writer %.1f frames/s, ffmpeg program %.1f frames/s (%d frames with audio)\n",
                    width, height, ours, kFrames / Seconds(start, end), kFrames);
    else
        std::printf("%dx%d: writer %.1f frames/s, the ffmpeg program failed\n", width, height, ours);
    DeleteFileA(video.c_str());
    DeleteFileA(audio.c_str());
    DeleteFileA(output.c_str());
}

} // namespace

// Returns 1 only when the bridge does not load; a size that fails prints its own line and the run
// goes on.
int main(int argc, char** argv) {
    CffMpegBridgeLoader loader;
    if (!loader.LoadLibraryA()) {
        std::printf("The bridge %s could not be loaded.\n", loader.GetFilePath());
        return 1;
    }
    const char* clip = argc > 1 ? argv[1] : nullptr;
    Measure(320, 240, clip);
    Measure(480, 272, clip);
    return 0;
}
