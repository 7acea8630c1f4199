// Converts a 60 s 1280x720 H.264/AAC clip through the handheld's conversion
// graph and, in the same run, with the ffmpeg program to the same format,
// and prints both wall times and their ratio.
#include "devicefilters/tests/MediaProbe.h"
#include "devicefilters/tests/PspConversionGraph.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <string>

using MediaProbe::Quote;
using MediaProbe::UnixPath;

namespace {

double Seconds() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

} // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (!CPspConversionGraph::RegisterModules()) {
        std::printf("the filter modules could not be registered\n");
        return 1;
    }
    const std::string folder = MediaProbe::TempFolder();
    const std::string clip = folder + "qv benchmark 720p.mp4";
    const std::string graphOutput = folder + "qv benchmark graph.MP4";
    const std::string thumbnail = folder + "qv benchmark graph.THM";
    const std::string ffmpegOutput = folder + "qv benchmark ffmpeg.MP4";
    int status = -1;
    MediaProbe::Run("ffmpeg -y -v error -f lavfi -i testsrc=size=1280x720:rate=30:duration=60 "
                    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=60 -c:v libx264 "
                    "-pix_fmt yuv420p -c:a aac -ac 2 " +
                        Quote(UnixPath(clip)) + " 2>&1",
                    &status);
    if (status != 0) {
        std::printf("the clip could not be made\n");
        return 1;
    }

    double start = Seconds();
    bool converted;
    std::string error;
    {
        CPspConversionGraph graph(clip, graphOutput, thumbnail);
        converted = graph.Build() && graph.Run(600000);
        error = graph.GetError();
    }
    const double graphSeconds = Seconds() - start;
    if (!converted) {
        std::printf("the conversion graph failed: %s\n", error.c_str());
        return 1;
    }

    start = Seconds();
    MediaProbe::Run("ffmpeg -y -v error -i " + Quote(UnixPath(clip)) +
                        " -vf scale=320:180,pad=320:240:0:30 -c:v mpeg4 -b:v 1000k -r 30000/1001 -c:a aac "
                        "-b:a 96k -ar 24000 -f psp " +
                        Quote(UnixPath(ffmpegOutput)) + " 2>&1",
                    &status);
    const double ffmpegSeconds = Seconds() - start;
    if (status != 0) {
        std::printf("ffmpeg failed\n");
        return 1;
    }
    // What each wrote, so a fast but short conversion shows.
    for (const std::string& path : {graphOutput, ffmpegOutput}) {
        auto video = MediaProbe::Probe(path, "v:0", "stream=width,height,nb_frames");
        auto container = MediaProbe::Probe(path, "", "format=duration");
        std::printf("%s: %sx%s, %s frames, %s s\n", path.c_str(), video["width"].c_str(),
                    video["height"].c_str(), video["nb_frames"].c_str(), container["duration"].c_str());
    }
    std::printf("conversion graph: %.2f s\nffmpeg:           %.2f s\nratio:            %.2f\n", graphSeconds,
                ffmpegSeconds, graphSeconds / ffmpegSeconds);
    for (const std::string& path : {clip, graphOutput, thumbnail, ffmpegOutput})
        DeleteFileA(path.c_str());
    CoUninitialize();
    return 0;
}
