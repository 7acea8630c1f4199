// Times the file check on twenty clips made with ffmpeg, as the conversion
// list checks each file that is added: open, decode-test, read the duration
// and the tracks, tear down. The goal is under 0.3 s a file.

// The standard headers first: the platform's headers define min and max.
#include <cstdio>
#include <string>
#include <vector>

#include "commonfilters/writers/tests/ShellProbe.h"
#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/admin/UMediaFileInfo.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

namespace {

// Null codecs mark a sound-only clip; main then picks the sound codec from the extension in the
// name.
struct SClip {
    const char* name;
    const char* codecs;
};

// Ten seconds each, at the sizes people add to the list.
const char* const kVideo = "-f lavfi -i testsrc=size=640x480:rate=25:duration=10";
// Used for clips whose name contains "small"; kVideo serves the other video clips.
const char* const kSmallVideo = "-f lavfi -i testsrc=size=320x240:rate=30:duration=10";
const char* const kSound = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=10";

// The names matter as well as the codecs. ffmpeg picks the container from the extension unless -f
// is given, and main looks for "small" and ".mp3" in them. They must also be unique, since the
// clips share one folder.
const SClip kClips[] = {
    {"h264.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
    {"h264 small.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
    {"h264.mov", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
    {"h264.3gp", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
    {"h264.mkv", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
    {"mpeg4.mp4", "-c:v mpeg4 -c:a aac"},
    {"vp8.webm", "-c:v libvpx -c:a libvorbis"},
    {"vp9.webm", "-c:v libvpx-vp9 -deadline realtime -c:a libopus"},
    {"asp.avi", "-c:v mpeg4 -c:a libmp3lame"},
    {"mjpeg.avi", "-c:v mjpeg -pix_fmt yuvj420p -c:a pcm_s16le"},
    {"program.mpg", "-c:v mpeg2video -c:a mp2 -f vob"},
    {"system.mpg", "-c:v mpeg1video -c:a mp2 -f mpeg"},
    {"video.flv", "-c:v flv -c:a libmp3lame"},
    {"theora.ogg", "-c:v libtheora -c:a libvorbis"},
    {"video.wmv", "-c:v wmv2 -c:a wmav2"},
    {"video.asf", "-c:v msmpeg4 -c:a wmav2"},
    {"dv.avi", "-c:v dvvideo -s 720x576 -r 25 -pix_fmt yuv420p -c:a pcm_s16le -ar 48000"},
    {"h264.ts", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
    {"sound.wav", nullptr},
    {"sound.mp3", nullptr},
};

// Seconds on a clock with an arbitrary start, so only the difference of two calls means anything.
// Dividing the ticks by the frequency makes the result independent of the machine's tick rate.
double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// The trailing backslash is kept so that a file name can be appended directly: "C:\qv\bench.exe"
// has its last backslash at 5, and substr(0, 6) gives "C:\qv\". With no backslash, npos + 1 wraps
// to 0 and the result is empty.
std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// Loads the DLL by full path, so a copy elsewhere on the search path is not picked up, and calls
// its self-registration entry. The module is not freed and stays loaded until the program ends.
bool RegisterOwnFilters() {
    HMODULE module = LoadLibraryA((ProgramFolder() + "commonfilters.dll").c_str());
    typedef HRESULT(STDAPICALLTYPE * TEntry)();
    TEntry entry =
        module
            ? reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
            : nullptr;
    // A missing DLL, a missing entry point and a failed registration all come out as false.
    return entry && SUCCEEDED(entry());
}

} // namespace

int main() {
    CoInitialize(nullptr);
    if (!RegisterOwnFilters()) {
        std::printf("commonfilters.dll beside the program could not be registered\n");
        return 1;
    }
    // Built before the registries start and, as a local of main, destroyed only after they have
    // shut down.
    RedirectedAppData folders;
    UEngineRegistries::StartUp();

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "qv file check benchmark";
    // The result is not checked because a folder left by an earlier run makes this fail
    // harmlessly.
    CreateDirectoryA(folder.c_str(), nullptr);
    std::vector<std::string> paths;
    for (const SClip& clip : kClips) {
        std::string path = folder + "\\" + clip.name;
        std::string name = clip.name;
        std::string arguments;
        // "sound.mp3" becomes the sine input with libmp3lame, "sound.wav" the same with pcm_s16le.
        // A video clip gets the picture source first, then the sound source, then its codecs.
        if (!clip.codecs)
            arguments = std::string(kSound) +
                        (name.find(".mp3") != std::string::npos ? " -c:a libmp3lame" : " -c:a pcm_s16le");
        else
            arguments = std::string(name.find("small") != std::string::npos ? kSmallVideo : kVideo) + " " +
                        kSound + " " + clip.codecs;
        // A clip that this ffmpeg cannot encode is reported and left out, so it counts neither as
        // a check nor as a failure.
        if (!ShellProbe::MakeClip(arguments, path)) {
            std::printf("%-16s could not be made\n", clip.name);
            continue;
        }
        paths.push_back(path);
    }

    // The first round is printed apart from the mean because later rounds can profit from DLLs
    // already loaded and file data already cached.
    const int kRounds = 3;
    double total = 0, slowest = 0;
    int checks = 0, failed = 0;
    std::printf("%-16s %8s %8s %8s  %s\n", "file", "first", "mean", "duration", "tracks / error");
    for (const std::string& path : paths) {
        std::string name = path.substr(path.find_last_of('\\') + 1);
        double first = 0, sum = 0;
        CString outcome;
        for (int round = 0; round < kRounds; ++round) {
            double start = Now();
            // Construction lies inside the timed span. The destructor runs only after the clock is
            // read, so Release is called explicitly to make the teardown count too.
            CFileCheckAdministrator2 admin;
            admin.SetFilePath(path.c_str());
            bool created = admin.Create();
            double duration = created ? admin.GetDuration() : 0;
            int video = UMediaFileInfo::GetVideoTrackCount(&admin);
            int audio = UMediaFileInfo::GetAudioTrackCount(&admin);
            admin.Release();
            double seconds = Now() - start;
            // Outcome and failure are taken from the first round alone, so a bad file adds 1 to
            // failed, not 3.
            if (round == 0) {
                first = seconds;
                if (created)
                    outcome.Format("%5.2f s  %d video, %d audio", duration, video, audio);
                else
                    outcome.Format("  failed  %s", (const char*)admin.GetErrorText());
                failed += created ? 0 : 1;
            }
            sum += seconds;
            slowest = seconds > slowest ? seconds : slowest;
        }
        total += sum;
        checks += kRounds;
        std::printf("%-16s %7.3fs %7.3fs %s\n", name.c_str(), first, sum / kRounds, (const char*)outcome);
    }
    // With all twenty clips made this reports 60 checks. If none could be made, checks is 0 and
    // the mean is printed as 0 instead of dividing by it.
    std::printf("%d files, %d checks: mean %.3f s, slowest %.3f s, %d failed; goal under 0.300 s a file\n",
                int(paths.size()), checks, checks ? total / checks : 0.0, slowest, failed);
    // The files go first, since RemoveDirectory removes only an empty folder.
    for (const std::string& path : paths)
        DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    // The registries shut down while COM is still initialized; CoUninitialize has to stay last.
    UEngineRegistries::ShutDown();
    CoUninitialize();
    return 0;
}
