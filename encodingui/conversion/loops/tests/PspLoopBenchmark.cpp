// Converts a clip (by default a 60 s 1280x720 H.264/AAC clip made here, or the
// one named on the command line) through the handheld's conversion loop and
// administrator, and in the same run with the fastest ffmpeg command of the
// same algorithm and with the command a user types, unrestricted and held to
// 4 CPUs, and a 7.6 s program stream against the fastest command; interleaved
// rounds (--runs N, 5 by default). Prints each side's wall time, CPU time and
// peak memory (smallest and median), the goals' ratios, whether the movie is
// the one the serial road (QV_SERIAL_ROAD=1) writes, bit rate and PSNR against
// one common reference. Then the peak memory of a 10-minute conversion next
// to a 1-minute one.
//
// Each loop conversion runs in a child process of this program ("--convert
// CLIP FOLDER"), so its peak memory is its own.
#include "devicefilters/tests/MediaProbe.h"
#include "devicefilters/tests/PspConversionGraph.h"
#include "encodingui/conversion/loops/CPspConversionLoop.h"
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "mediadata/CConversionBatch.h"
#include "mediadata/CPspConversion.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/times.h>
#include <unistd.h>

using MediaProbe::Quote;
using MediaProbe::UnixPath;

namespace {

enum : LONG { kLoopEnded = 439923 };

double Seconds() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// User plus system time of this process, or of its waited-for children.
double CpuSeconds(bool children) {
    struct tms t;
    if (times(&t) == clock_t(-1))
        return 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    return double(children ? t.tms_cutime + t.tms_cstime : t.tms_utime + t.tms_stime) / tick;
}

// The peak resident memory of this process in MB.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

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

class CEndRecorder : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == kLoopEnded)
            mEnded = true;
        return CListener::ListenToMessage(message, p, q);
    }
    bool mEnded = false;
};

// The child: one item through the loop into FOLDER, as the product runs it;
// prints "wall cpu peak movie".
int Convert(const std::string& clip, const std::string& folder) {
    UEngineRegistries::StartUp();
    UTestCodecSystem::Start();
    auto video = MediaProbe::Probe(clip, "v:0", "stream=width,height,r_frame_rate");
    auto audio = MediaProbe::Probe(clip, "a:0", "stream=sample_rate,channels");
    auto format = MediaProbe::Probe(clip, "", "format=duration");
    int num = 25, den = 1;
    std::sscanf(video["r_frame_rate"].c_str(), "%d/%d", &num, &den);
    STestVideo picture = {static_cast<unsigned short>(std::atoi(video["width"].c_str())),
                          static_cast<unsigned short>(std::atoi(video["height"].c_str())), double(num) / den,
                          0};
    picture.aspect = double(picture.width) / picture.height;
    STestAudio sound = {static_cast<ULONG>(std::atoi(audio["sample_rate"].c_str())),
                        static_cast<unsigned short>(std::atoi(audio["channels"].c_str())), 16};

    CConversionBatch batch;
    batch.GetFilePath().SetFilePath(folder.c_str());
    CMediaConversionData* item = new CMediaConversionData;
    UTestMediaFiles::Fill(item->GetInput(), clip.c_str(), std::atof(format["duration"].c_str()), &picture,
                          &sound);
    CPspFormatDecision decision;
    decision.SetFormat(&item->GetInput(), &item->GetMediaOutput(), true);
    batch.GetConversionList().AddFile(item);

    CDirectShowWindow window;
    window.CreateEx(0, AfxRegisterWndClass(0), "Video", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr);
    CPspConversionLoop loop;
    CEndRecorder ends;
    loop.AddListener(&ends);
    loop.SetBatch(&batch);
    loop.SetVideoWindow(&window);
    double cpu = CpuSeconds(false);
    double start = Seconds();
    bool started = loop.Start();
    DWORD tick = GetTickCount();
    while (started && !ends.mEnded) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The progress dialog's once-a-second poll.
        if (GetTickCount() - tick >= 1000) {
            loop.GetProgress();
            tick = GetTickCount();
        }
        if (!ends.mEnded)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    double wall = Seconds() - start;
    cpu = CpuSeconds(false) - cpu;
    std::string movie =
        folder + "MP_ROOT\\100MNV01\\" + std::string(item->GetInput().GetOutputFile().GetFilePath());
    bool converted = item->GetInput().GetStatus() == kStatusConverted;
    if (!converted)
        std::printf("failed: %s\n", static_cast<const char*>(loop.GetErrorText(item)));
    loop.Reset();
    window.DestroyWindow();
    std::printf("%.3f %.3f %.1f %s\n", wall, cpu, PeakMegabytes(), movie.c_str());
    return converted ? 0 : 1;
}

struct SSide {
    double wall = 0, cpu = 0, peak = 0;
    std::string movie;
};

// Runs this program as the child on the clip, through the Wine loader that
// runs this one, after the prefix (a CPU restriction or an environment);
// false when it failed.
bool RunChild(const std::string& clip, const std::string& folder, SSide& side,
              const std::string& prefix = "") {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const char* loader = std::getenv("WINELOADER");
    std::string command = prefix + std::string(loader ? loader : "wine64") + " " +
                          Quote(UnixPath(std::string(self) + ".so")) + " --convert " + Quote(clip) + " " +
                          Quote(folder) + " 2>/dev/null";
    int status = -1;
    std::string text = MediaProbe::Run(command, &status);
    char movie[MAX_PATH * 2] = "";
    size_t last = text.find_last_of('\n', text.size() > 1 ? text.size() - 2 : 0);
    std::string line = last == std::string::npos ? text : text.substr(last + 1);
    if (status != 0 ||
        std::sscanf(line.c_str(), "%lf %lf %lf %[^\n]", &side.wall, &side.cpu, &side.peak, movie) != 4) {
        std::printf("the loop's conversion failed: %s\n", text.c_str());
        return false;
    }
    side.movie = movie;
    return true;
}

// The fastest ffmpeg command of the loop's algorithm, and the one a user types.
const char* const kFastest =
    "-threads 4 -i CLIP -vf scale=320:180:flags=neighbor,pad=320:240:0:30 -c:v mpeg4 "
    "-b:v 1000k -r 30000/1001 -c:a aac -b:a 96k -ar 24000 -threads 1 -f psp OUT";
const char* const kUsers =
    "-i CLIP -s 320x240 -c:v mpeg4 -b:v 1000k -r 30000/1001 -c:a aac -b:a 96k -ar 24000 "
    "-f psp OUT";

// One ffmpeg command on the clip, measured from outside as the child is.
bool RunFfmpeg(const char* arguments, const std::string& clip, const std::string& movie, SSide& side,
               const std::string& prefix = "") {
    std::string text = arguments;
    text.replace(text.find("CLIP"), 4, Quote(UnixPath(clip)));
    text.replace(text.find("OUT"), 3, Quote(UnixPath(movie)));
    int status = -1;
    std::string measured = MediaProbe::Run("python3 -c 'import resource,subprocess,sys,time; t=time.time(); "
                                           "r=subprocess.run(sys.argv[1:]).returncode; w=time.time()-t; "
                                           "u=resource.getrusage(resource.RUSAGE_CHILDREN); "
                                           "print(r, w, u.ru_utime+u.ru_stime, u.ru_maxrss/1024.0)' " +
                                               prefix + "ffmpeg -y -v error -nostdin " + text,
                                           &status);
    int code = 1;
    if (std::sscanf(measured.c_str(), "%d %lf %lf %lf", &code, &side.wall, &side.cpu, &side.peak) != 4 ||
        code != 0) {
        std::printf("ffmpeg failed: %s\n", measured.c_str());
        return false;
    }
    side.movie = movie;
    return true;
}

// The clip framed in 320x240 at 30000/1001 with a bicubic scaler, made the
// same way for both sides: the loop pan-and-scans a picture wider than the
// handheld's 4:3 (its scaling rule), the ffmpeg command letterboxes it.
const char* const kPanAndScan = "crop=ih*4/3:ih,scale=320:240:flags=bicubic";
const char* const kLetterbox = "scale=320:180:flags=bicubic,pad=320:240:0:30";

double Psnr(const std::string& movie, const std::string& clip, const char* framing) {
    std::string log = MediaProbe::Run("ffmpeg -v info -nostdin -i " + Quote(UnixPath(movie)) + " -i " +
                                      Quote(UnixPath(clip)) + " -lavfi \"[1:v]" + framing +
                                      ",fps=30000/1001[ref];[0:v][ref]psnr\" -f null - 2>&1");
    size_t at = log.rfind("average:");
    return at == std::string::npos ? 0 : std::atof(log.c_str() + at + 8);
}

std::string VideoBitrate(const std::string& movie) {
    return MediaProbe::Probe(movie, "v:0", "stream=bit_rate")["bit_rate"];
}

bool MakeClip(const std::string& clip, int seconds, const char* size) {
    int status = -1;
    MediaProbe::Run(
        "ffmpeg -y -v error -f lavfi -i testsrc2=size=" + std::string(size) +
            ":rate=30:duration=" + std::to_string(seconds) +
            " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds) +
            " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2 " + Quote(UnixPath(clip)) +
            " 2>&1",
        &status);
    return status == 0 && MediaProbe::FileExists(clip);
}

// A 7.6 s 720x405 MPEG-2 program stream, the short item of a batch.
bool MakeProgramStream(const std::string& clip) {
    int status = -1;
    MediaProbe::Run("ffmpeg -y -v error -f lavfi -i testsrc2=size=720x405:rate=30000/1001:duration=7.6 "
                    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=7.6 -c:v mpeg2video -b:v 4M "
                    "-c:a mp2 -f vob " +
                        Quote(UnixPath(clip)) + " 2>&1",
                    &status);
    return status == 0 && MediaProbe::FileExists(clip);
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::ifstream fa(UnixPath(a), std::ios::binary), fb(UnixPath(b), std::ios::binary);
    std::string da((std::istreambuf_iterator<char>(fa)), std::istreambuf_iterator<char>());
    std::string db((std::istreambuf_iterator<char>(fb)), std::istreambuf_iterator<char>());
    return fa && fb && !da.empty() && da == db;
}

// Each measure over the rounds: its smallest and its median.
struct SFigures {
    std::vector<double> wall, cpu, peak;
    void Add(const SSide& s) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
        peak.push_back(s.peak);
    }
    static double Min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    static double Median(std::vector<double> v) {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    void Print(const char* name) const {
        std::printf("%-22s %6.2f %6.2f  %6.2f %6.2f  %7.1f %7.1f\n", name, Min(wall), Median(wall), Min(cpu),
                    Median(cpu), Min(peak), Median(peak));
    }
};

void Goal(const char* what, double ratio, double limit) {
    std::printf("  %-58s %5.2f (at most %.2f) %s\n", what, ratio, limit, ratio <= limit ? "met" : "MISSED");
}

std::string Load() {
    std::ifstream load("/proc/loadavg");
    std::string text;
    std::getline(load, text);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    CoInitialize(nullptr);
    if (!CPspConversionGraph::RegisterModules()) {
        std::printf("the filter modules could not be registered\n");
        return 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--convert")
        return Convert(argv[2], argv[3]);

    // [CLIP] [--runs N]
    int runs = 5;
    const char* clipArgument = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            clipArgument = argv[i];
    }
    const std::string temp = MediaProbe::TempFolder();
    const bool own = !clipArgument;
    const std::string clip = own ? temp + "qv loop benchmark 720p.mp4" : ClipArgument(clipArgument);
    if ((own && !MakeClip(clip, 60, "1280x720")) || !MediaProbe::FileExists(clip)) {
        std::printf("the clip %s could not be %s\n", clip.c_str(), own ? "made" : "found");
        return 1;
    }
    const std::string stream = temp + "qv loop benchmark 7.6 s.mpg";
    if (!MakeProgramStream(stream)) {
        std::printf("the program stream could not be made\n");
        return 1;
    }

    const std::string fours = "taskset -c 0-3 ";
    const std::string folder = temp + "qv loop benchmark\\";
    const std::string p1Movie = temp + "qv loop benchmark P1.MP4",
                      userMovie = temp + "qv loop benchmark user.MP4";
    std::printf("load average before: %s\n", Load().c_str());

    // The serial road's movie, the reference of the threaded one.
    SSide serial;
    if (!RunChild(clip, temp + "qv loop benchmark serial\\", serial, "QV_SERIAL_ROAD=1 "))
        return 1;

    // Interleaved rounds: each side once a round, so the machine's load falls on all alike.
    SFigures loop, p1, user, loop4, p14, user4, streamLoop, streamP1;
    SSide first;
    for (int round = 0; round < runs; ++round) {
        SSide side;
        if (!RunChild(clip, folder, side))
            return 1;
        if (round == 0)
            first = side;
        loop.Add(side);
        if (!RunFfmpeg(kFastest, clip, p1Movie, side))
            return 1;
        p1.Add(side);
        if (!RunFfmpeg(kUsers, clip, userMovie, side))
            return 1;
        user.Add(side);
        if (!RunChild(clip, folder, side, fours))
            return 1;
        loop4.Add(side);
        if (!RunFfmpeg(kFastest, clip, p1Movie, side, fours))
            return 1;
        p14.Add(side);
        if (!RunFfmpeg(kUsers, clip, userMovie, side, fours))
            return 1;
        user4.Add(side);
        if (!RunChild(stream, folder, side))
            return 1;
        streamLoop.Add(side);
        if (!RunFfmpeg(kFastest, stream, p1Movie, side))
            return 1;
        streamP1.Add(side);
    }
    std::printf("load average after:  %s\n", Load().c_str());

    std::printf("%d rounds               wall (s)       CPU (s)        peak (MB)\n", runs);
    std::printf("                        min median     min median     min     median\n");
    loop.Print("loop");
    p1.Print("P1 (fastest command)");
    user.Print("user's command");
    loop4.Print("loop, 4 CPUs");
    p14.Print("P1, 4 CPUs");
    user4.Print("user's command, 4 CPUs");
    streamLoop.Print("loop, program stream");
    streamP1.Print("P1, program stream");
    SFigures serialRoad;
    serialRoad.Add(serial);
    serialRoad.Print("serial road (1 run)");
    std::printf("(the loop's wall is measured inside its process, ffmpeg's around its process)\n");

    std::printf("goals, on the medians:\n");
    const auto M = SFigures::Median;
    Goal("loop wall / user's command wall", M(loop.wall) / M(user.wall), 0.6);
    Goal("loop wall / P1 wall", M(loop.wall) / M(p1.wall), 0.8);
    Goal("loop wall / P1 wall, both on 4 CPUs", M(loop4.wall) / M(p14.wall), 1.0);
    Goal("loop CPU / P1 CPU", M(loop.cpu) / M(p1.cpu), 1.05);
    Goal("loop peak memory / P1 peak memory", M(loop.peak) / M(p1.peak), 1.3);
    Goal("loop wall / P1 wall on the 7.6 s program stream", M(streamLoop.wall) / M(streamP1.wall), 1.0);
    std::printf("  movie bit-identical to the serial road's: %s\n",
                SameBytes(first.movie, serial.movie) ? "yes" : "NO");

    std::printf("             video bit/s  PSNR (dB)\n");
    std::printf("loop:        %12s %10.2f (pan and scan)\n", VideoBitrate(first.movie).c_str(),
                Psnr(first.movie, clip, kPanAndScan));
    std::printf("P1:          %12s %10.2f (letterbox)\n", VideoBitrate(p1Movie).c_str(),
                Psnr(p1Movie, clip, kLetterbox));

    // Memory against length: the same picture for 1 and 10 minutes.
    const std::string shortClip = temp + "qv loop benchmark 1 min.mp4";
    const std::string longClip = temp + "qv loop benchmark 10 min.mp4";
    SSide one, ten;
    if (MakeClip(shortClip, 60, "640x360") && MakeClip(longClip, 600, "640x360") &&
        RunChild(shortClip, temp + "qv loop benchmark 1\\", one) &&
        RunChild(longClip, temp + "qv loop benchmark 10\\", ten))
        std::printf("peak memory: 1 min %.1f MB (%.1f s), 10 min %.1f MB (%.1f s)\n", one.peak, one.wall,
                    ten.peak, ten.wall);
    CoUninitialize();
    return 0;
}
