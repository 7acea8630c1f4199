/*
 * Opens an AVI clip and an MP4 clip through the file checker and prints whether each step
 * succeeded, the error text and the track counts. Each clip is opened twice, first on a new thread
 * and then on the test's own thread, so the two results can be compared. The switches, COM, the
 * codec classes and the engine registries are set up before the system object is created, and that
 * object is deleted after the last check. Nothing is asserted: the result is the printed text.
 */
#include "platform/gtest/WineGTest.h"
#include "commonfilters/tests/ShellProbe.h"
#include "graphengine/CFileCheckAdministrator2.h"
#include "graphengine/CDirectShowSystem2.h"
#include "graphengine/CWindowsMediaSystem2.h"
#include "graphengine/UEngineRegistries.h"
#include "graphengine/UCodecClasses.h"
#include "basicutils/framework/StApplicationId.h"
#include <cstdio>
#include "graphengine/UMediaFileInfo.h"

// Every override hands back the base step's own result, so the tracing leaves the outcome of the
// check as it was.
class CProbeAdmin : public CFileCheckAdministrator2 {
public:
    bool ConnectInput() override { bool r = CFileCheckAdministrator2::ConnectInput(); printf("ConnectInput %d\n", r); return r; }
    bool ConnectOutput() override { bool r = CFileCheckAdministrator2::ConnectOutput(); printf("ConnectOutput %d\n", r); return r; }
    bool ConnectBridge() override { bool r = CFileCheckAdministrator2::ConnectBridge(); printf("ConnectBridge %d\n", r); return r; }
    bool CreateGraph() override { bool r = CFileCheckAdministrator2::CreateGraph(); printf("CreateGraph %d\n", r); return r; }
    bool CreateInputFilters() override { bool r = CFileCheckAdministrator2::CreateInputFilters(); printf("CreateInput %d\n", r); return r; }
};

TEST(Experiment, FileCheck) {
    static StApplicationId id(63387);
    // The switches are static, so they hold for whichever system class is created below; only
    // sLoadff is turned on.
    CDirectShowSystem2::sLoadAvi = false; CDirectShowSystem2::sLoadQt = false; CDirectShowSystem2::sLoadWm = false;
    CDirectShowSystem2::sLoadRm = false; CDirectShowSystem2::sLoadff = true; CDirectShowSystem2::sCapturing = false;
    CDirectShowSystem2::sNeedsVideoCapture = false; CDirectShowSystem2::sNeedsPlimsa = false;
    CoInitialize(nullptr);
    UCodecClasses::Initialize();
    UEngineRegistries::StartUp();
    // Setting QV_PLAIN, to whatever value, selects the base system class for comparison.
    bool wm = getenv("QV_PLAIN") == nullptr;
    CDirectShowSystem2* system = wm ? new CWindowsMediaSystem2 : new CDirectShowSystem2;
    char tmp[MAX_PATH]; GetTempPathA(MAX_PATH, tmp);
    std::string clip = std::string(tmp) + "x.avi";
    ShellProbe::MakeClip("-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i sine=frequency=660:sample_rate=44100:duration=2 -ac 2 -c:v mjpeg -c:a pcm_s16le -shortest", clip);
    std::string clip2 = std::string(tmp) + "x.mp4";
    ShellProbe::MakeClip("-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i sine=frequency=660:sample_rate=44100:duration=2 -ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest", clip2);
    // A lambda can become a thread procedure only if it captures nothing, so the path reaches the
    // thread through this static.
    static std::string sClip;
    for (auto& c : {clip, clip2}) {
        sClip = c;
        HANDLE t = CreateThread(nullptr, 0, [](LPVOID) -> DWORD WINAPI {
            // COM is set up per thread, so the call made on the test's thread does not serve this
            // one.
            CoInitialize(nullptr);
            CProbeAdmin admin;
            admin.SetFilePath(sClip.c_str());
            bool ok = admin.Create();
            printf("thread %s create %d error '%s' v %d a %d\n", sClip.c_str(), ok, (const char*)admin.GetErrorText(), UMediaFileInfo::GetVideoTrackCount(&admin), UMediaFileInfo::GetAudioTrackCount(&admin));
            admin.Release();
            CoUninitialize();
            return 0;
        }, nullptr, 0, nullptr);
        WaitForSingleObject(t, 60000);
        CProbeAdmin admin;
        admin.SetFilePath(c.c_str());
        bool ok = admin.Create();
        printf("%s create %d error '%s' v %d a %d\n", c.c_str(), ok, (const char*)admin.GetErrorText(), UMediaFileInfo::GetVideoTrackCount(&admin), UMediaFileInfo::GetAudioTrackCount(&admin));
        admin.Release();
    }
    delete system;
}
