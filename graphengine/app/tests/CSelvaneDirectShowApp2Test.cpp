/*
 * Drives the application class through start-up, codec loop, tester end and exit, and checks the
 * global objects after each stage. The fixture redirects the application-data folders and replaces
 * the warning and shell-open handlers with recorders, so prompts and opened addresses land in two
 * global vectors. Listeners on the codec and device lists show which notifications a step sends.
 * The download test needs no started system: it writes the link file and calls the operations on a
 * merely constructed application.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/app/CSelvaneDirectShowApp2.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/UDirectShowInterface.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CWindowsMediaSystem2.h"
#include "mfcutils/app/StDirectShow.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/persist/CDeviceController.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/mfc/tests/MessagePump.h"
#include "windowsutils/UApplicationUtils.h"

#include <string>
#include <vector>

namespace {

// Global because the handlers are plain function pointers and cannot carry a fixture object. SetUp
// empties both vectors, so no test sees the records of an earlier one.
std::vector<std::string> gWarnings;
void RecordWarning(const char* text) { gWarnings.push_back(text); }
std::vector<std::string> gOpened;
void RecordOpen(const char* text) { gOpened.push_back(text); }

// The program of this product: its switches are set in the constructor, as
// the executable's global object does before WinMain.
class CProductApp : public CSelvaneDirectShowApp2 {
public:
    explicit CProductApp(bool deviceNotification = false) {
        // Assigned in the body because the member belongs to the base class, which a derived
        // initializer list cannot initialize.
        mWantsDeviceNotification = deviceNotification;
        // These switches are static and outlive the application object, so each new application
        // sets them all again. They must be in place before InitInstance, which builds the system.
        CDirectShowSystem2::sCapturing = false;
        CDirectShowSystem2::sNeedsVideo = true;
        CDirectShowSystem2::sNeedsAudio = true;
        CDirectShowSystem2::sNeedsVideoCapture = false;
        CDirectShowSystem2::sNeedsPlimsa = false;
        GetApplicationId().SetId(UApplicationUtils::kQuilloVideoPspId);
        CDirectShowSystem2::sLoadAvi = false;
        CDirectShowSystem2::sLoadQt = false;
        CDirectShowSystem2::sLoadWm = false;
        CDirectShowSystem2::sLoadRm = false;
        CDirectShowSystem2::sLoadff = true;
    }
};

class CSelvaneDirectShowApp2Test : public ::testing::Test {
protected:
    void SetUp() override {
        gWarnings.clear();
        gOpened.clear();
        // Each setter returns the handler it replaces. TearDown puts it back, so the recorders do
        // not stay installed for other tests.
        mWarning = UDirectShowInterface::SetWarning(RecordWarning);
        mOpener = UShellUtils::SetOpener(RecordOpen);
    }
    void TearDown() override {
        UDirectShowInterface::SetWarning(mWarning);
        UShellUtils::SetOpener(mOpener);
    }
    RedirectedAppData mFolders;
    UDirectShowInterface::TWarning mWarning = nullptr;
    UShellUtils::TOpener mOpener = nullptr;
};

// Keeps every code in order of arrival, so a comparison with a whole vector catches a missing, an
// extra and a wrong notification alike.
struct CCodeListener : public CListener {
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        codes.push_back(code);
        return true;
    }
    std::vector<LONG> codes;
};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

TEST_F(CSelvaneDirectShowApp2Test, ProductStartUpBringsUpTheSystemAndExitDeletesIt) {
    CProductApp app;
    EXPECT_TRUE(app.GetWindowsMediaFlavour()) << "a new application takes the Windows Media flavour";
    EXPECT_FALSE(app.GetWantsDeviceNotification());
    // An assertion rather than an expectation: the checks below use the system and the lists that
    // a failed start would not provide.
    ASSERT_TRUE(app.InitInstance());

    ASSERT_NE(nullptr, app.GetSystem());
    // The dynamic type is checked because GetSystem returns the base pointer. The flavour switch,
    // on by default, goes with this derived system.
    EXPECT_NE(nullptr, dynamic_cast<CWindowsMediaSystem2*>(app.GetSystem()));
    EXPECT_EQ(app.GetSystem(), CDirectShowSystem2::sSystem);
    EXPECT_NE(nullptr, StDirectShow::sDirectShow);
    EXPECT_EQ(nullptr, app.GetDeviceController());
    EXPECT_TRUE(CDirectShowFilter::sPromptError) << "filter prompts come on once the system is built";
    // The engine's registries are up, and the FFmpeg formats' codecs are listed.
    EXPECT_NE(nullptr, CSplitterInfo::sSplitterInfo);
    EXPECT_NE(nullptr, CVideoDecoderInfo::sDecoderInfo);
    ASSERT_NE(nullptr, CVideoCodecsInfo::sInfo);
    ASSERT_NE(nullptr, CAudioCodecsInfo::sInfo);
    EXPECT_GT(CVideoCodecsInfo::sInfo->GetCodecInfoCount(), 0);
    EXPECT_GT(CAudioCodecsInfo::sInfo->GetCodecInfoCount(), 0);
    EXPECT_TRUE(gWarnings.empty()) << "no prompt at start-up: " << (gWarnings.empty() ? "" : gWarnings[0]);

    // With this product's switches no codec is ever offered or skipped.
    CCodecInfo* codec = CAudioCodecsInfo::sInfo->GetCodecInfo(0);
    // One skipped codec is enough to tell the cases apart: if installed codecs were considered,
    // HasSkippedCodecs would find it and LoadSkippedCodecs would clear its flag.
    codec->SetSkipped(true);
    EXPECT_FALSE(app.HasSkippedCodecs());
    app.LoadSkippedCodecs();
    EXPECT_TRUE(codec->GetSkipped()) << "nothing is re-offered while installed codecs are off";
    // The flag is reset so that the loop below starts with the codec as it was before this check.
    codec->SetSkipped(false);
    // The loop runs the four in-place testers, each telling its list.
    ASSERT_NE(nullptr, CAudioDevicesInfo::sInfo);
    ASSERT_NE(nullptr, CVideoDevicesInfo::sInfo);
    CPersistObject* lists[] = {CAudioCodecsInfo::sInfo, CVideoCodecsInfo::sInfo, CAudioDevicesInfo::sInfo,
                               CVideoDevicesInfo::sInfo};
    // One listener per list, in the order of the lists array, so a failure at index 2 points to
    // the audio devices.
    CCodeListener told[4];
    for (int i = 0; i < 4; ++i)
        lists[i]->AddListener(&told[i]);
    app.LoopCodecs(true);
    // Pending messages are handled before the checks, so that work the loop may have posted counts
    // as well.
    PumpPending();
    for (int i = 0; i < 4; ++i) {
        lists[i]->RemoveListener(&told[i]);
        // Exactly one notification with code 1 is expected from each list. Two in a row would give
        // {1, 1} and fail.
        EXPECT_EQ(std::vector<LONG>{1}, told[i].codes) << "list " << i;
    }
    // Although the loop was called with prompting on, neither worker thread object remains, which
    // fits the absence of codecs to offer.
    EXPECT_EQ(nullptr, app.GetAudioTester());
    EXPECT_EQ(nullptr, app.GetVideoTester());
    EXPECT_EQ(nullptr, app.GetTesterProgress().GetSafeHwnd()) << "no tester progress is shown";

    // A finished tester's list is saved to the common folder and its
    // listeners take it as reloaded.
    for (bool audio : {true, false}) {
        CCodecsInfo* list = audio ? static_cast<CCodecsInfo*>(CAudioCodecsInfo::sInfo)
                                  : static_cast<CCodecsInfo*>(CVideoCodecsInfo::sInfo);
        const char* name = audio ? "Audio Codecs.xml" : "Video Codecs.xml";
        // Any earlier copy is deleted first, so the file found afterwards must come from this
        // call.
        DeleteFileA(mFolders.CommonFile(name).c_str());
        CCodeListener listener;
        list->AddListener(&listener);
        // Called directly, with no tester thread present, as the null checks above show. Saving
        // and notifying therefore must not depend on a tester object.
        audio ? app.EndAudioTester() : app.EndVideoTester();
        // The listener is local to this pass of the loop, so it has to leave the list before it
        // goes out of scope.
        list->RemoveListener(&listener);
        EXPECT_TRUE(Exists(mFolders.CommonFile(name))) << name;
        EXPECT_EQ(std::vector<LONG>{1}, listener.codes) << name;
    }

    // From here on the list pointers taken earlier are not used again: exit clears the global
    // lists, so only the globals themselves are checked.
    app.ExitInstance();
    EXPECT_EQ(nullptr, app.GetSystem());
    EXPECT_EQ(nullptr, CDirectShowSystem2::sSystem);
    EXPECT_EQ(nullptr, StDirectShow::sDirectShow);
    EXPECT_EQ(nullptr, CSplitterInfo::sSplitterInfo);
    EXPECT_EQ(nullptr, CVideoCodecsInfo::sInfo);
    // The system saved its settings and the registry its file types on the way out.
    EXPECT_TRUE(Exists(mFolders.CommonFile("File Types.xml")));
    // The application object still exists, but its system and lists are gone. The call passes if
    // it returns without touching them.
    app.LoopCodecs(true); // a loop that arrives late finds nothing to test
}

TEST_F(CSelvaneDirectShowApp2Test, DeviceNotificationFeedsTheSystemUntilExit) {
    CProductApp app(true);
    ASSERT_TRUE(app.InitInstance());
    CDeviceController* controller = app.GetDeviceController();
    ASSERT_NE(nullptr, controller);
    const CPointerList& listeners = controller->GetListeners();
    bool found = false;
    // The cast yields the address of the system's CListener part, which can differ from the
    // address of the system object itself. Comparing with that part matches what the controller
    // stores.
    for (int i = 0; i < listeners.GetItemCount(); ++i)
        found = found || listeners.GetAt(i) == static_cast<CListener*>(app.GetSystem());
    EXPECT_TRUE(found) << "device changes reach the system";
    app.ExitInstance();
    // Both the member and the global pointer must be null. The local controller pointer is stale
    // by now and is not used.
    EXPECT_EQ(nullptr, app.GetDeviceController());
    EXPECT_EQ(nullptr, CDeviceController::sController);
}

// Every download operation opens its own entry of the shared link file, and
// only when the entry is a web address: the file can be written by any user.
TEST_F(CSelvaneDirectShowApp2Test, DownloadsOpenOnlyWebAddressesOfTheirOwnKey) {
    // InitInstance is not called, so the operations have to work from the link file alone.
    CProductApp app;
    struct Operation {
        void (CSelvaneDirectShowApp2::*open)();
        const char* key;
    } operations[] = {
        {&CSelvaneDirectShowApp2::DownloadDirectShow, "Download DX"},
        {&CSelvaneDirectShowApp2::DownloadWindowsMediaFormat, "Download WMF"},
        {&CSelvaneDirectShowApp2::DownloadAspi, "Download ASPI"},
        {&CSelvaneDirectShowApp2::DownloadOggVorbis, "Download OGG Vorbis"},
        {&CSelvaneDirectShowApp2::DownloadAc3Decoder, "Download AC3"},
        {&CSelvaneDirectShowApp2::DownloadDivxCodec, "Download Divx"},
        {&CSelvaneDirectShowApp2::DownloadQuickTime, "Download QT"},
        {&CSelvaneDirectShowApp2::DownloadTtsEngine, "Download TTS English"},
        {&CSelvaneDirectShowApp2::DownloadXvidCodec, "Download Xvid"},
        {&CSelvaneDirectShowApp2::DownloadLameAcm, "Download Lame"},
        {&CSelvaneDirectShowApp2::DownloadffdShow, "Download ffdShow"},
        {&CSelvaneDirectShowApp2::Download3ivx, "Download 3ivx"},
        {&CSelvaneDirectShowApp2::DownloadRealAlternative, "Download Real Alternative"},
        {&CSelvaneDirectShowApp2::DownloadMatroska, "Download Matroska"},
    };
    const CString file = UWebAddresses::GetLinksFile();
    // Creates the folder first, since writing a profile string makes a missing file but not a
    // missing directory.
    UDirectoryUtils::EstablishPath(file);
    struct Value {
        const char* text;
        bool opens;
    } values[] = {
        {"https://example.org/get", true},
        {"HTTP://example.org/get", true},
        {"C:\\windows\\system32\\notepad.exe", false},
        {"file:///C:/windows/win.ini", false},
        {"\\\\server\\share\\setup.exe", false},
        {"http://example.org/a b", false},
    };
    // Each of the 14 operations runs with 6 values and once without an entry, which makes 98
    // calls. Of the six values two must open: the uppercase scheme counts as a web address, while
    // the space in the last value rules it out despite its http start.
    for (const Operation& operation : operations) {
        for (const Value& value : values) {
            // Every other key holds a decoy, so a wrong key would be seen.
            for (const Operation& other : operations)
                WritePrivateProfileStringA("Link", other.key, "http://decoy.example/", file);
            // Has to follow the decoy loop, which also overwrote this operation's own key. The
            // decoy is itself an acceptable address, so reading a wrong key would open it and fail
            // either branch below.
            WritePrivateProfileStringA("Link", operation.key, value.text, file);
            gOpened.clear();
            (app.*operation.open)();
            if (value.opens) {
                ASSERT_EQ(1u, gOpened.size()) << operation.key << " " << value.text;
                EXPECT_EQ(value.text, gOpened[0]) << operation.key;
            } else {
                EXPECT_TRUE(gOpened.empty()) << operation.key << " opened " << value.text;
            }
        }
        // A missing entry opens the home page.
        WritePrivateProfileStringA("Link", operation.key, nullptr, file);
        // The null value above deleted the key, while the other 13 still hold decoys. The home
        // page can therefore only come from the fallback for a missing entry.
        gOpened.clear();
        (app.*operation.open)();
        ASSERT_EQ(1u, gOpened.size()) << operation.key;
        EXPECT_EQ(UWebAddresses::kHomePageAddress, gOpened[0]);
    }
}
