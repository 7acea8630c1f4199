// Converts a clip (by default a 60 s 1280x720 H.264/AAC clip of fine, noisy
// detail made here, or the one named on the command line) as the program
// does, each conversion a whole process of its own ("--convert", from its
// start to its exit), and in the same run with ffmpeg's command of the same
// framing, bit rate and buffer (P1, its decoder held to 4 threads), the same
// command with the decoder's automatic thread count, which the program's
// decoder takes too (P1 at equal threads), and with the command a user types
// (U), unrestricted and with every process of a side held to 4 CPUs, and a
// 7.6 s program stream against both P1s; interleaved rounds (--runs N, 5 by
// default).
// Prints each side's wall time, CPU time and peak memory (smallest and
// median), the goals' ratios of medians against P1, the same ratios against
// P1 at equal threads, whether the movie is the one the
// serial road (QV_SERIAL_ROAD=1) writes and the same on a repeat, bit rate,
// PSNR and mean luma against the source framed alike, and the peak memory of
// a 240 s conversion next to a 15 s one on each side.
//
// Both sides are measured alike from outside: wall from start to exit, the
// CPU and peak memory of the process and its children, and for the program
// also the CPU its prefix's background processes (the wineserver above all)
// spend meanwhile. The 4-CPU rounds of the program run in a prefix of their
// own whose wineserver is started under the same restriction.
#include "devicefilters/tests/MediaProbe.h"
#include "devicefilters/tests/PspConversionGraph.h"
#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"
#include "encodingui/conversion/loops/CPspConversionLoop.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "mediadata/CConversionBatch.h"
#include "mediadata/CPspConversion.h"
#include "platform/standins/MoviePictureConverter.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// The path on drive Z:, the same file in every prefix.
std::string RootPath(const std::string& windowsPath) {
    std::string path = "Z:" + UnixPath(windowsPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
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

// The length the program's own file check finds, which its list keeps for
// the item: a length the conversion's graph does not confirm makes it build
// its graph a second time.
double CheckedDuration(const std::string& path) {
    CFileCheckAdministrator2 check;
    check.SetFilePath(path.c_str());
    return check.Create() ? check.GetDuration() : 0;
}

// What the file check finds in a clip, probed once by the parent and handed
// to each child on its command line, as the program's list hands its items
// to a conversion.
struct SClip {
    std::string path;
    int width = 0, height = 0, rateNum = 25, rateDen = 1, sampleRate = 0, channels = 0;
    double duration = 0;

    bool Probe() {
        auto video = MediaProbe::Probe(path, "v:0", "stream=width,height,r_frame_rate");
        auto audio = MediaProbe::Probe(path, "a:0", "stream=sample_rate,channels");
        auto format = MediaProbe::Probe(path, "", "format=duration");
        width = std::atoi(video["width"].c_str());
        height = std::atoi(video["height"].c_str());
        std::sscanf(video["r_frame_rate"].c_str(), "%d/%d", &rateNum, &rateDen);
        sampleRate = std::atoi(audio["sample_rate"].c_str());
        channels = std::atoi(audio["channels"].c_str());
        duration = CheckedDuration(path);
        if (duration <= 0)
            duration = std::atof(format["duration"].c_str());
        return width > 0 && height > 0 && rateNum > 0 && rateDen > 0 && duration > 0;
    }
    std::string Arguments() const {
        char text[256];
        std::snprintf(text, sizeof text, "%d %d %d %d %d %d %.6f", width, height, rateNum, rateDen,
                      sampleRate, channels, duration);
        return text;
    }
    bool Parse(char** argv) {
        width = std::atoi(argv[0]);
        height = std::atoi(argv[1]);
        rateNum = std::atoi(argv[2]);
        rateDen = std::atoi(argv[3]);
        sampleRate = std::atoi(argv[4]);
        channels = std::atoi(argv[5]);
        duration = std::atof(argv[6]);
        return width > 0 && height > 0 && rateNum > 0 && rateDen > 0 && duration > 0;
    }
};
enum { kClipArguments = 7 };

// The clip as one item of a batch, with the handheld's format decision.
CMediaConversionData* AddItem(CConversionBatch& batch, const SClip& clip) {
    STestVideo picture = {static_cast<unsigned short>(clip.width), static_cast<unsigned short>(clip.height),
                          double(clip.rateNum) / clip.rateDen, double(clip.width) / clip.height};
    STestAudio sound = {static_cast<ULONG>(clip.sampleRate), static_cast<unsigned short>(clip.channels), 16};
    CMediaConversionData* item = new CMediaConversionData;
    UTestMediaFiles::Fill(item->GetInput(), clip.path.c_str(), clip.duration, &picture,
                          clip.sampleRate > 0 ? &sound : nullptr);
    CPspFormatDecision decision;
    decision.SetFormat(&item->GetInput(), &item->GetMediaOutput(), true);
    batch.GetConversionList().AddFile(item);
    return item;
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

// The child: one item through the loop into FOLDER, as the program runs it;
// prints "setup loop movie": the seconds from its main to the loop's start,
// the loop's own seconds and the movie written.
int Convert(const SClip& clip, const std::string& folder) {
    const double begin = Seconds();
    UEngineRegistries::StartUp();
    UTestCodecSystem::Start();
    CConversionBatch batch;
    batch.GetFilePath().SetFilePath(folder.c_str());
    CMediaConversionData* item = AddItem(batch, clip);

    CDirectShowWindow window;
    window.CreateEx(0, AfxRegisterWndClass(0), "Video", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr);
    CPspConversionLoop loop;
    CEndRecorder ends;
    loop.AddListener(&ends);
    loop.SetBatch(&batch);
    loop.SetVideoWindow(&window);
    const double start = Seconds();
    bool started = loop.Start();
    DWORD tick = GetTickCount();
    while (started && !ends.mEnded) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The progress dialog's once-a-second poll; in between, the thread
        // sleeps until a message comes, as the program's message loop does.
        DWORD passed = GetTickCount() - tick;
        if (passed >= 1000) {
            loop.GetProgress();
            tick = GetTickCount();
            passed = 0;
        }
        if (!ends.mEnded)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000 - passed, QS_ALLINPUT);
    }
    const double own = Seconds() - start;
    std::string movie =
        folder + "MP_ROOT\\100MNV01\\" + std::string(item->GetInput().GetOutputFile().GetFilePath());
    bool converted = item->GetInput().GetStatus() == kStatusConverted;
    if (!converted)
        std::printf("failed: %s\n", static_cast<const char*>(loop.GetErrorText(item)));
    loop.Reset();
    window.DestroyWindow();
    std::printf("%.3f %.3f %s\n", start - begin, own, movie.c_str());
    return converted ? 0 : 1;
}

// Runs the command, its arguments for the shell, and measures it from outside:
// "code wall cpu background peak", background being the CPU that the other
// processes of the Wine prefix (when one is named) spend meanwhile, this
// program's process left out.
const char* const kMeasureScript = R"(import os, resource, subprocess, sys, time
prefix, own, command = sys.argv[1], sys.argv[2], sys.argv[3:]
tick = os.sysconf('SC_CLK_TCK')
def background():
    times = {}
    if not prefix:
        return times
    key = ('WINEPREFIX=' + prefix).encode()
    for pid in os.listdir('/proc'):
        if not pid.isdigit() or pid == own:
            continue
        try:
            if key not in open('/proc/%s/environ' % pid, 'rb').read().split(b'\0'):
                continue
            fields = open('/proc/%s/stat' % pid).read().rsplit(')', 1)[1].split()
            times[pid] = (int(fields[11]) + int(fields[12])) / tick
        except OSError:
            pass
    return times
before = background()
t = time.time()
code = subprocess.run(command).returncode
wall = time.time() - t
after = background()
spent = sum(v - before.get(p, 0) for p, v in after.items())
u = resource.getrusage(resource.RUSAGE_CHILDREN)
print('MEASURED', code, wall, u.ru_utime + u.ru_stime, spent, u.ru_maxrss / 1024.0)
)";

struct SSide {
    double wall = 0, cpu = 0, background = 0, peak = 0, setup = 0, own = 0;
    std::string movie;
};

class CBenchmark {
public:
    bool Prepare(const std::string& temp);
    // A side's own Wine prefix whose every process runs on CPUs 0-3.
    bool StartPinnedPrefix();
    void StopPinnedPrefix();
    bool RunChild(const SClip& clip, const std::string& folder, SSide& side, bool pinned = false,
                  const char* environment = "");
    bool RunFfmpeg(const std::string& arguments, const std::string& clip, const std::string& movie,
                   SSide& side, bool pinned = false);

    std::string mPinnedPrefix;

private:
    bool Measure(const std::string& command, const std::string& prefix, SSide& side, std::string* output);

    std::string mScript, mSelf, mLoader, mPrefix;
    bool mPinnedStarted = false;
};

const char* const kPinned = "taskset -c 0-3 ";

bool CBenchmark::Prepare(const std::string& temp) {
    mScript = UnixPath(temp + "qv loop benchmark measure.py");
    std::ofstream(mScript) << kMeasureScript;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    mSelf = UnixPath(std::string(self) + ".so");
    const char* loader = std::getenv("WINELOADER");
    mLoader = loader ? loader : "wine64";
    const char* prefix = std::getenv("WINEPREFIX");
    mPrefix = prefix ? prefix : "";
    mPinnedPrefix =
        (mPrefix.empty() ? std::string(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/.wine"
                         : mPrefix) +
        "-4cpus";
    return MediaProbe::FileExists(temp + "qv loop benchmark measure.py");
}

bool CBenchmark::Measure(const std::string& command, const std::string& prefix, SSide& side,
                         std::string* output) {
    int status = -1;
    std::string text = MediaProbe::Run("python3 " + Quote(mScript) + " " + Quote(prefix) + " " +
                                           std::to_string(getpid()) + " " + command,
                                       &status);
    size_t at = text.rfind("MEASURED ");
    int code = 1;
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at + 9, "%d %lf %lf %lf %lf", &code, &side.wall, &side.cpu,
                    &side.background, &side.peak) != 5 ||
        code != 0) {
        std::printf("failed: %s\n%s\n", command.c_str(), text.c_str());
        return false;
    }
    if (output)
        *output = text.substr(0, at);
    return true;
}

bool CBenchmark::StartPinnedPrefix() {
    const std::string env = "WINEPREFIX=" + Quote(mPinnedPrefix) + " ";
    // Whatever served this prefix before is replaced by a server held to the 4 CPUs.
    MediaProbe::Run(env + "wineserver -k >/dev/null 2>&1; " + env + "wineserver -w >/dev/null 2>&1");
    MediaProbe::Run(env + kPinned + "wineserver -p >/dev/null 2>&1 </dev/null");
    mPinnedStarted = true;
    int status = -1;
    if (access((mPinnedPrefix + "/system.reg").c_str(), F_OK) != 0) {
        MediaProbe::Run(env + kPinned + Quote(mLoader) + " wineboot -i >/dev/null 2>&1 </dev/null", &status);
        MediaProbe::Run(env + kPinned + Quote(mLoader) +
                        " reg add 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 "
                        "</dev/null");
    }
    // The modules' registration, which also starts the prefix's services under the restriction.
    MediaProbe::Run(
        env + kPinned + Quote(mLoader) + " " + Quote(mSelf) + " --register 2>/dev/null </dev/null", &status);
    return status == 0;
}

void CBenchmark::StopPinnedPrefix() {
    if (mPinnedStarted)
        MediaProbe::Run("WINEPREFIX=" + Quote(mPinnedPrefix) + " wineserver -k >/dev/null 2>&1");
    mPinnedStarted = false;
}

bool CBenchmark::RunChild(const SClip& clip, const std::string& folder, SSide& side, bool pinned,
                          const char* environment) {
    const std::string prefix = pinned ? mPinnedPrefix : mPrefix;
    std::string command = "env " + (prefix.empty() ? std::string() : "WINEPREFIX=" + Quote(prefix)) + " " +
                          environment + " " + (pinned ? kPinned : "") + Quote(mLoader) + " " + Quote(mSelf) +
                          " --convert " + Quote(clip.path) + " " + Quote(folder) + " " + clip.Arguments() +
                          " 2>/dev/null";
    std::string text;
    if (!Measure(command, prefix, side, &text))
        return false;
    char movie[MAX_PATH * 2] = "";
    size_t last = text.find_last_of('\n', text.size() > 1 ? text.size() - 2 : 0);
    std::string line = last == std::string::npos ? text : text.substr(last + 1);
    if (std::sscanf(line.c_str(), "%lf %lf %[^\n]", &side.setup, &side.own, movie) != 3) {
        std::printf("the program's conversion failed: %s\n", text.c_str());
        return false;
    }
    side.movie = movie;
    return true;
}

bool CBenchmark::RunFfmpeg(const std::string& arguments, const std::string& clip, const std::string& movie,
                           SSide& side, bool pinned) {
    std::string text = arguments;
    text.replace(text.find("CLIP"), 4, Quote(UnixPath(clip)));
    text.replace(text.find("OUT"), 3, Quote(UnixPath(movie)));
    if (!Measure(std::string(pinned ? kPinned : "") + "ffmpeg -y -v error -nostdin " + text, "", side,
                 nullptr))
        return false;
    side.movie = movie;
    return true;
}

// The program's framing of a picture wider than the handheld's 4:3 (its
// pan-and-scan rule) and its nearest-neighbour scaler.
const char* const kFraming = "crop=ih*4/3:ih,scale=320:240:flags=neighbor";

// ffmpeg's command of the program's framing, rates, buffer and group of
// pictures (P1), its decoder on 4 threads or, at equal threads, on as many as
// it takes by itself; and the one a user types (U).
std::string FastestCommand(CMediaConversionData* item, bool equalThreads = false) {
    CMediaOutput2& output = item->GetMediaOutput();
    const ULONG video = output.GetVideoOutput().GetBitrate();
    const ULONG audio = output.GetAudioOutput().GetBitrate();
    char text[1024];
    std::snprintf(text, sizeof text,
                  "%s-i CLIP -vf %s -c:v mpeg4 -b:v %lu -maxrate %lu -bufsize %lu "
                  "-rc_init_occupancy %lu -g 15 -r 30000/1001 -c:a aac -b:a %lu -ar %lu -ac 2 -threads 1 "
                  "-f psp OUT",
                  equalThreads ? "" : "-threads 4 ", kFraming, static_cast<unsigned long>(video),
                  static_cast<unsigned long>(video), static_cast<unsigned long>(video / 2),
                  static_cast<unsigned long>(video / 4), static_cast<unsigned long>(audio),
                  static_cast<unsigned long>(CPspFormatDecision::kPspSampleRate));
    return text;
}
const char* const kUsers =
    "-i CLIP -s 320x240 -c:v mpeg4 -b:v 1000k -r 30000/1001 -c:a aac -b:a 96k -ar 24000 "
    "-f psp OUT";

// The source framed as both sides frame it, with a bicubic scaler, at the
// handheld's frame rate.
const char* const kReference = "crop=ih*4/3:ih,scale=320:240:flags=bicubic,fps=30000/1001";

double Psnr(const std::string& movie, const std::string& clip) {
    std::string log = MediaProbe::Run("ffmpeg -v info -nostdin -i " + Quote(UnixPath(movie)) + " -i " +
                                      Quote(UnixPath(clip)) + " -lavfi \"[1:v]" + kReference +
                                      "[ref];[0:v][ref]psnr\" -f null - 2>&1");
    size_t at = log.rfind("average:");
    return at == std::string::npos ? 0 : std::atof(log.c_str() + at + 8);
}

// The mean luma level of every picture of the file, after the filter.
double MeanLuma(const std::string& file, const char* filter) {
    std::string log = MediaProbe::Run("ffmpeg -v error -nostdin -i " + Quote(UnixPath(file)) + " -vf " +
                                      std::string(filter) + (filter[0] ? "," : "") +
                                      "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=- "
                                      "-an -f null - 2>/dev/null");
    std::istringstream lines(log);
    std::string line;
    double sum = 0;
    int count = 0;
    while (std::getline(lines, line)) {
        size_t at = line.find("YAVG=");
        if (at != std::string::npos) {
            sum += std::atof(line.c_str() + at + 5);
            ++count;
        }
    }
    return count ? sum / count : 0;
}

std::string VideoBitrate(const std::string& movie) {
    return MediaProbe::Probe(movie, "v:0", "stream=bit_rate")["bit_rate"];
}

// The clips are kept between runs: each is made under a name of its own and
// renamed once complete.
bool MakeFile(const std::string& file, const std::string& arguments) {
    if (MediaProbe::FileExists(file))
        return true;
    const std::string part = UnixPath(file) + ".part.mp4";
    const std::string path = UnixPath(file);
    int status = -1;
    MediaProbe::Run("ffmpeg -y -v error -nostdin " + arguments + " " + Quote(part) + " 2>&1 && mv " +
                        Quote(part) + " " + Quote(path),
                    &status);
    return status == 0 && MediaProbe::FileExists(file);
}

// Fine detail with fresh noise in every picture, as a camera's: the decoder's
// full work at a camera's bit rate.
bool MakeNoisyClip(const std::string& clip, int seconds) {
    const std::string length = std::to_string(seconds);
    return MakeFile(clip, "-f lavfi -i testsrc2=size=1280x720:rate=30:duration=" + length +
                              " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + length +
                              " -vf noise=alls=20:allf=t -c:v libx264 -preset veryfast -b:v 8M -maxrate 8M "
                              "-bufsize 16M -pix_fmt yuv420p -c:a aac -ac 2");
}

// A 7.6 s 720x405 MPEG-2 program stream, the short item of a batch.
bool MakeProgramStream(const std::string& clip) {
    if (MediaProbe::FileExists(clip))
        return true;
    int status = -1;
    MediaProbe::Run("ffmpeg -y -v error -f lavfi -i testsrc2=size=720x405:rate=30000/1001:duration=7.6 "
                    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=7.6 -c:v mpeg2video -b:v 4M "
                    "-c:a mp2 -f vob " +
                        Quote(UnixPath(clip)) + " 2>&1",
                    &status);
    return status == 0 && MediaProbe::FileExists(clip);
}

std::string Contents(const std::string& file) {
    std::ifstream in(UnixPath(file), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::string da = Contents(a);
    return !da.empty() && da == Contents(b);
}

// Each measure over the rounds: its smallest and its median.
struct SFigures {
    std::vector<double> wall, cpu, peak, background, setup, own;
    void Add(const SSide& s) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu + s.background);
        background.push_back(s.background);
        peak.push_back(s.peak);
        setup.push_back(s.setup);
        own.push_back(s.own);
    }
    static double Min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    static double Median(std::vector<double> v) {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    void Print(const char* name, bool program) const {
        std::printf("%-24s %6.2f %6.2f  %6.2f %6.2f  %7.1f %7.1f", name, Min(wall), Median(wall), Min(cpu),
                    Median(cpu), Min(peak), Median(peak));
        if (program)
            std::printf("   %5.2f  %5.2f %5.2f", Median(background), Median(setup), Median(own));
        std::printf("\n");
    }
};

void Goal(const char* what, double ratio, double limit, const char* unit = "") {
    std::printf("  %-58s %6.2f%s (at most %.2f%s) %s\n", what, ratio, unit, limit, unit,
                ratio <= limit ? "met" : "MISSED");
}

// A figure beside a goal's limit that it is not held to.
void Ratio(const char* what, double ratio, double limit, const char* unit = "") {
    std::printf("  %-58s %6.2f%s (goal's limit %.2f%s)\n", what, ratio, unit, limit, unit);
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
    if (argc == 4 + kClipArguments && std::string(argv[1]) == "--convert") {
        SClip clip;
        clip.path = argv[2];
        return clip.Parse(argv + 4) ? Convert(clip, argv[3]) : 2;
    }
    // Installing the program registers its modules; converting never does.
    if (!CPspConversionGraph::RegisterModules()) {
        std::printf("the filter modules could not be registered\n");
        return 1;
    }
    // A prefix's first start also writes the engine's files, as the program's first start does.
    UEngineRegistries::StartUp();
    UTestCodecSystem::Start();
    if (argc == 2 && std::string(argv[1]) == "--register")
        return 0;

    // [CLIP] [--runs N]
    int runs = 5;
    const char* clipArgument = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            clipArgument = argv[i];
    }
    std::string temp = RootPath(MediaProbe::TempFolder());
    if (temp.back() != '\\')
        temp += '\\';
    const bool own = !clipArgument;
    SClip clip, stream, quarter, fourMinutes;
    clip.path = own ? temp + "qv loop benchmark 720p noisy 60 s.mp4" : ClipArgument(clipArgument);
    if ((own && !MakeNoisyClip(clip.path, 60)) || !MediaProbe::FileExists(clip.path) || !clip.Probe()) {
        std::printf("the clip %s could not be %s\n", clip.path.c_str(), own ? "made" : "read");
        return 1;
    }
    stream.path = temp + "qv loop benchmark 7.6 s.mpg";
    if (!MakeProgramStream(stream.path) || !stream.Probe()) {
        std::printf("the program stream could not be made\n");
        return 1;
    }
    // The memory against the length: 15 s and 240 s of the same noisy picture.
    const std::string noisy = temp + "qv loop benchmark 720p noisy 60 s.mp4";
    quarter.path = temp + "qv loop benchmark 720p noisy 15 s.mp4";
    fourMinutes.path = temp + "qv loop benchmark 720p noisy 240 s.mp4";
    if (!MakeNoisyClip(noisy, 60) ||
        !MakeFile(quarter.path, "-i " + Quote(UnixPath(noisy)) + " -t 15 -c copy") ||
        !MakeFile(fourMinutes.path, "-stream_loop 3 -i " + Quote(UnixPath(noisy)) + " -c copy") ||
        !quarter.Probe() || !fourMinutes.Probe()) {
        std::printf("the 15 s and 240 s clips could not be made\n");
        return 1;
    }

    CConversionBatch decisions;
    const std::string kFastest = FastestCommand(AddItem(decisions, clip));
    const std::string kFastestStream = FastestCommand(AddItem(decisions, stream));
    const std::string kEqual = FastestCommand(AddItem(decisions, clip), true);
    const std::string kEqualStream = FastestCommand(AddItem(decisions, stream), true);

    CBenchmark bench;
    if (!bench.Prepare(temp) || !bench.StartPinnedPrefix()) {
        std::printf("the 4-CPU prefix %s could not be prepared\n", bench.mPinnedPrefix.c_str());
        bench.StopPinnedPrefix();
        return 1;
    }
    const std::string folder = temp + "qv loop benchmark\\",
                      serialFolder = temp + "qv loop benchmark serial\\",
                      memoryFolder = temp + "qv loop benchmark memory\\";
    for (const std::string& f : {folder, serialFolder, memoryFolder})
        MediaProbe::Run("rm -rf " + Quote(UnixPath(f)));
    const std::string p1Movie = temp + "qv loop benchmark P1.MP4",
                      equalMovie = temp + "qv loop benchmark P1 equal.MP4",
                      userMovie = temp + "qv loop benchmark U.MP4";
    for (const SClip* c : {&clip, &stream})
        std::printf("clip: %s, %dx%d, %.3f s\n", c->path.c_str(), c->width, c->height, c->duration);
    std::printf(
        "P1:  the program's framing, rates and buffer, the decoder on 4 threads (as the goals define it)\n"
        "     ffmpeg %s\n",
        kFastest.c_str());
    std::printf("P1=: P1 with the decoder on its automatic thread count, as the program's decoder takes "
                "(%d here)\n",
                movietoolbox::WorkerThreads());
    std::printf("U:   the command a user types\n     ffmpeg %s\n", kUsers);
    std::printf("load average before: %s\n", Load().c_str());

    // The serial road's movie, the reference of the threaded one.
    SSide serial;
    if (!bench.RunChild(clip, serialFolder, serial, false, "QV_SERIAL_ROAD=1")) {
        bench.StopPinnedPrefix();
        return 1;
    }

    // Interleaved rounds: each side once a round, so the machine's load falls on all alike.
    SFigures program, p1, equal, user, program4, p14, equal4, user4, streamProgram, streamP1, streamEqual;
    std::vector<std::string> movies;
    bool ok = true;
    for (int round = 0; ok && round < runs; ++round) {
        SSide side;
        ok = bench.RunChild(clip, folder, side);
        movies.push_back(side.movie);
        program.Add(side);
        ok = ok && bench.RunFfmpeg(kFastest, clip.path, p1Movie, side);
        p1.Add(side);
        ok = ok && bench.RunFfmpeg(kEqual, clip.path, equalMovie, side);
        equal.Add(side);
        ok = ok && bench.RunFfmpeg(kUsers, clip.path, userMovie, side);
        user.Add(side);
        ok = ok && bench.RunChild(clip, folder, side, true);
        program4.Add(side);
        ok = ok && bench.RunFfmpeg(kFastest, clip.path, p1Movie, side, true);
        p14.Add(side);
        ok = ok && bench.RunFfmpeg(kEqual, clip.path, equalMovie, side, true);
        equal4.Add(side);
        ok = ok && bench.RunFfmpeg(kUsers, clip.path, userMovie, side, true);
        user4.Add(side);
        ok = ok && bench.RunChild(stream, folder, side);
        streamProgram.Add(side);
        ok = ok &&
             bench.RunFfmpeg(kFastestStream, stream.path, temp + "qv loop benchmark P1 stream.MP4", side);
        streamP1.Add(side);
        ok = ok &&
             bench.RunFfmpeg(kEqualStream, stream.path, temp + "qv loop benchmark P1 equal stream.MP4", side);
        streamEqual.Add(side);
        std::printf("round %d done, load average %s\n", round + 1, Load().c_str());
        std::fflush(stdout);
    }
    SSide shortRun, longRun, shortP1, longP1, shortEqual, longEqual;
    const std::string memoryMovie = temp + "qv loop benchmark P1 memory.MP4";
    CMediaConversionData* shortItem = AddItem(decisions, quarter);
    CMediaConversionData* longItem = AddItem(decisions, fourMinutes);
    ok = ok && bench.RunChild(quarter, memoryFolder, shortRun) &&
         bench.RunFfmpeg(FastestCommand(shortItem), quarter.path, memoryMovie, shortP1) &&
         bench.RunFfmpeg(FastestCommand(shortItem, true), quarter.path, memoryMovie, shortEqual) &&
         bench.RunChild(fourMinutes, memoryFolder, longRun) &&
         bench.RunFfmpeg(FastestCommand(longItem), fourMinutes.path, memoryMovie, longP1) &&
         bench.RunFfmpeg(FastestCommand(longItem, true), fourMinutes.path, memoryMovie, longEqual);
    bench.StopPinnedPrefix();
    if (!ok)
        return 1;
    std::printf("load average after:  %s\n", Load().c_str());

    std::printf(
        "%d rounds, whole processes  wall (s)       CPU (s)        peak (MB)         program: of its CPU "
        "the prefix's\n",
        runs);
    std::printf(
        "                           min median     min median     min     median   background, setup, "
        "loop (s)\n");
    program.Print("program", true);
    p1.Print("P1", false);
    equal.Print("P1=", false);
    user.Print("U", false);
    program4.Print("program, 4 CPUs", true);
    p14.Print("P1, 4 CPUs", false);
    equal4.Print("P1=, 4 CPUs", false);
    user4.Print("U, 4 CPUs", false);
    streamProgram.Print("program, 7.6 s stream", true);
    streamP1.Print("P1, 7.6 s stream", false);
    streamEqual.Print("P1=, 7.6 s stream", false);
    SFigures serialRoad;
    serialRoad.Add(serial);
    serialRoad.Print("serial road (1 run)", true);

    std::printf("goals, ratios of the medians against P1:\n");
    const auto M = SFigures::Median;
    Goal("program wall / P1 wall", M(program.wall) / M(p1.wall), 0.8);
    Goal("program wall / U wall", M(program.wall) / M(user.wall), 0.6);
    Goal("program wall / P1 wall, every process on 4 CPUs", M(program4.wall) / M(p14.wall), 1.0);
    Goal("program CPU (with its prefix's) / P1 CPU", M(program.cpu) / M(p1.cpu), 1.05);
    Goal("program peak memory / P1 peak memory", M(program.peak) / M(p1.peak), 1.3);
    Goal("program wall / P1 wall on the 7.6 s program stream", M(streamProgram.wall) / M(streamP1.wall), 1.3);
    Goal("program peak memory at 240 s less at 15 s", longRun.peak - shortRun.peak, 3.0, " MB");
    std::printf("  (peak memory: program 15 s %.1f MB, 240 s %.1f MB; P1 15 s %.1f MB, 240 s %.1f MB; "
                "P1= 15 s %.1f MB, 240 s %.1f MB)\n",
                shortRun.peak, longRun.peak, shortP1.peak, longP1.peak, shortEqual.peak, longEqual.peak);
    std::printf("  movie bit-identical to the serial road's: %s; the same on a repeat: %s\n",
                SameBytes(movies[0], serial.movie) ? "yes" : "NO",
                movies.size() < 2                 ? "(one round)"
                : SameBytes(movies[0], movies[1]) ? "yes"
                                                  : "NO");
    const double source = MeanLuma(clip.path, kReference), luma = MeanLuma(movies[0], "");
    Goal("mean luma, program less source (either way)", std::abs(luma - source), 0.5);
    std::printf("             video bit/s  PSNR (dB)  mean luma\n");
    std::printf("source:                                %7.2f\n", source);
    std::printf("program:     %12s %10.2f %10.2f\n", VideoBitrate(movies[0]).c_str(),
                Psnr(movies[0], clip.path), luma);
    std::printf("P1:          %12s %10.2f %10.2f\n", VideoBitrate(p1Movie).c_str(), Psnr(p1Movie, clip.path),
                MeanLuma(p1Movie, ""));
    std::printf("at equal decoder threads, ratios of the medians against P1= (the goals' limits beside):\n");
    Ratio("program wall / P1= wall", M(program.wall) / M(equal.wall), 0.8);
    Ratio("program wall / P1= wall, every process on 4 CPUs", M(program4.wall) / M(equal4.wall), 1.0);
    Ratio("program CPU (with its prefix's) / P1= CPU", M(program.cpu) / M(equal.cpu), 1.05);
    Ratio("program CPU / P1= CPU, every process on 4 CPUs", M(program4.cpu) / M(equal4.cpu), 1.05);
    Ratio("program peak memory / P1= peak memory", M(program.peak) / M(equal.peak), 1.3);
    Ratio("program wall / P1= wall on the 7.6 s program stream", M(streamProgram.wall) / M(streamEqual.wall),
          1.3);
    Ratio("peak memory at 240 s less at 15 s, program less P1=",
          (longRun.peak - shortRun.peak) - (longEqual.peak - shortEqual.peak), 3.0, " MB");
    CoUninitialize();
    return 0;
}
