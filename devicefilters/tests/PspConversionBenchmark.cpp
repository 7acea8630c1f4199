// Converts a clip (by default a 60 s 1280x720 H.264/AAC clip made here, or
// the one named on the command line) through the handheld's conversion graph
// and, in the same run, with the fastest ffmpeg command of the same
// algorithm (nearest-neighbour scaling, one encoder thread), and prints the
// wall and CPU times (user + system) of both sides and their ratios.
#include "devicefilters/tests/MediaProbe.h"
#include "devicefilters/tests/PspConversionGraph.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include <sys/times.h>
#include <unistd.h>

using MediaProbe::Quote;
using MediaProbe::UnixPath;

namespace {

double Seconds() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// User plus system time of this process (all its threads) or of its
// waited-for children. (The rusage structure cannot be used here: the
// Windows headers give its time values another layout.)
double CpuSeconds(bool children) {
    struct tms t;
    if (times(&t) == clock_t(-1))
        return 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    return double(children ? t.tms_cutime + t.tms_cstime : t.tms_utime + t.tms_stime) / tick;
}

// A clip named on the command line, as a Windows path: Unix paths are translated.
std::string ClipArgument(const char* argument) {
    if (argument[0] != '/')
        return argument;
    WCHAR* dos = wine_get_dos_file_name(argument);
    if (!dos)
        return std::string();
    char path[MAX_PATH * 2];
    WideCharToMultiByte(CP_ACP, 0, dos, -1, path, sizeof(path), nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, dos);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (!CPspConversionGraph::RegisterModules()) {
        std::printf("the filter modules could not be registered\n");
        return 1;
    }
    const std::string folder = MediaProbe::TempFolder();
    const bool own = argc < 2;
    const std::string clip = own ? folder + "qv benchmark 720p.mp4" : ClipArgument(argv[1]);
    const std::string graphOutput = folder + "qv benchmark graph.MP4";
    const std::string thumbnail = folder + "qv benchmark graph.THM";
    const std::string ffmpegOutput = folder + "qv benchmark ffmpeg.MP4";
    int status = -1;
    if (own)
        MediaProbe::Run("ffmpeg -y -v error -f lavfi -i testsrc=size=1280x720:rate=30:duration=60 "
                        "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=60 -c:v libx264 "
                        "-pix_fmt yuv420p -c:a aac -ac 2 " +
                            Quote(UnixPath(clip)) + " 2>&1",
                        &status);
    if ((own && status != 0) || !MediaProbe::FileExists(clip)) {
        std::printf("the clip %s could not be %s\n", clip.c_str(), own ? "made" : "found");
        return 1;
    }

    double cpu = CpuSeconds(false);
    double start = Seconds();
    bool converted;
    std::string error;
    {
        CPspConversionGraph graph(clip, graphOutput, thumbnail);
        converted = graph.Build() && graph.Run(600000);
        error = graph.GetError();
    }
    const double graphSeconds = Seconds() - start;
    const double graphCpu = CpuSeconds(false) - cpu;
    if (!converted) {
        std::printf("the conversion graph failed: %s\n", error.c_str());
        return 1;
    }

    cpu = CpuSeconds(true);
    start = Seconds();
    MediaProbe::Run(
        "ffmpeg -y -v error -threads 4 -i " + Quote(UnixPath(clip)) +
            " -vf scale=320:180:flags=neighbor,pad=320:240:0:30 -c:v mpeg4 -b:v 1000k -r 30000/1001 "
            "-c:a aac -b:a 96k -ar 24000 -threads 1 -f psp " +
            Quote(UnixPath(ffmpegOutput)) + " 2>&1",
        &status);
    const double ffmpegSeconds = Seconds() - start;
    const double ffmpegCpu = CpuSeconds(true) - cpu;
    if (status != 0) {
        std::printf("ffmpeg failed\n");
        return 1;
    }
    // What each wrote, so a fast but short conversion shows.
    for (const std::string& path : {graphOutput, ffmpegOutput}) {
        auto video = MediaProbe::Probe(path, "v:0", "stream=width,height,nb_frames,bit_rate");
        auto container = MediaProbe::Probe(path, "", "format=duration");
        std::printf("%s: %sx%s, %s frames, %s s, video %s bit/s\n", path.c_str(), video["width"].c_str(),
                    video["height"].c_str(), video["nb_frames"].c_str(), container["duration"].c_str(),
                    video["bit_rate"].c_str());
    }
    std::printf("                  wall      CPU (user + system)\n");
    std::printf("conversion graph: %7.2f s %7.2f s\n", graphSeconds, graphCpu);
    std::printf("ffmpeg:           %7.2f s %7.2f s\n", ffmpegSeconds, ffmpegCpu);
    std::printf("ratio:            %7.2f   %7.2f\n", graphSeconds / ffmpegSeconds,
                ffmpegCpu > 0 ? graphCpu / ffmpegCpu : 0.0);
    for (const std::string& path : {graphOutput, thumbnail, ffmpegOutput})
        DeleteFileA(path.c_str());
    if (own)
        DeleteFileA(clip.c_str());
    CoUninitialize();
    return 0;
}
