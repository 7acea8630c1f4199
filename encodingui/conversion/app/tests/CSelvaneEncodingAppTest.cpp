// The encoding application class started and ended with this product's
// switches: its link to the codec and format system, the deferred codec
// loop, the re-test command and the manager commands.
#include "encodingui/conversion/app/CSelvaneEncodingApp.h"
#include "encodingui/conversion/dialogs/CDecoderInfoDialog.h"
#include "encodingui/conversion/dialogs/tests/UTestDialogScript.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/core/UDirectShowInterface.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mfcutils/dialogs/tests/DialogTestSupport.h"
#include "platform/gtest/WineGTest.h"
#include "platform/mfc/tests/MessagePump.h"
#include "windowsutils/UApplicationUtils.h"

#include <string>
#include <vector>

namespace {

typedef CTestDialogScript S;

std::vector<std::string> gWarnings;
void RecordWarning(const char* text) { gWarnings.push_back(text); }

class CProductApp : public CSelvaneEncodingApp {
public:
    CProductApp() {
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

class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        enabled.push_back(on != FALSE);
    }
    std::vector<bool> enabled;
};

// Counts how often a list was told it changed as a whole: each codec loop
// tells the device lists once.
class CReloadCounter : public CListener {
public:
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        if (code == CPersistObject::kPersistObjectLoaded)
            ++count;
        return true;
    }
    int count = 0;
};

bool IsListenerOf(CBroadcaster* broadcaster, CListener* listener) {
    const CPointerList& listeners = broadcaster->GetListeners();
    for (int i = 0; i < listeners.GetItemCount(); ++i)
        if (listeners.GetAt(i) == listener)
            return true;
    return false;
}

class CSelvaneEncodingAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitDialogTestControls(); }
    void SetUp() override {
        gWarnings.clear();
        mWarning = UDirectShowInterface::SetWarning(RecordWarning);
    }
    void TearDown() override {
        UDirectShowInterface::SetWarning(mWarning);
        CDirectShowSystem2::sLoadAvi = false;
    }
    RedirectedAppData mFolders;
    UDirectShowInterface::TWarning mWarning = nullptr;
};

} // namespace

TEST_F(CSelvaneEncodingAppTest, ListensToTheSystemFromStartUpToExit) {
    CProductApp app;
    const int linksBefore = app.GetBroadcasters().GetItemCount();
    ASSERT_TRUE(app.InitInstance());
    CDirectShowSystem2* system = app.GetSystem();
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(IsListenerOf(system, &app));
    EXPECT_TRUE(gWarnings.empty());
    PumpPending(); // the scheduled codec loop runs and finds nothing to test
    EXPECT_EQ(nullptr, app.GetAudioTester());
    EXPECT_EQ(nullptr, app.GetTesterProgress().GetSafeHwnd());

    app.ExitInstance();
    EXPECT_EQ(nullptr, app.GetSystem());
    EXPECT_EQ(linksBefore, app.GetBroadcasters().GetItemCount()) << "no link to the system is left";
    // A loop still scheduled when the program ends finds no system.
    app.ListenToMessage(CDirectShowSystem2::kLameReloaded, nullptr, nullptr);
    PumpPending();
}

TEST_F(CSelvaneEncodingAppTest, CodecLoopRunsAfterStartUpAndAfterEachLameReload) {
    CProductApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(nullptr, CAudioDevicesInfo::sInfo);
    CReloadCounter loops;
    CAudioDevicesInfo::sInfo->AddListener(&loops);
    EXPECT_EQ(0, loops.count) << "the loop never runs inside InitInstance";
    ASSERT_TRUE(PumpUntil([&] { return loops.count >= 1; }, 3000));
    // Two reload notices of the system in a row: two loops.
    app.GetSystem()->Broadcast(CDirectShowSystem2::kLameReloaded, nullptr, nullptr);
    app.GetSystem()->Broadcast(CDirectShowSystem2::kLameReloaded, nullptr, nullptr);
    EXPECT_EQ(1, loops.count) << "each reload schedules its loop for later";
    PumpUntil([&] { return loops.count >= 3; }, 3000);
    PumpPending();
    EXPECT_EQ(3, loops.count);
    EXPECT_EQ(nullptr, app.GetAudioTester()) << "no worker thread with this product's switches";
    CAudioDevicesInfo::sInfo->RemoveListener(&loops);
    app.ExitInstance();
}

// The re-test command is offered exactly when the engine may test installed
// codecs and one of them was skipped; running it offers them again.
TEST_F(CSelvaneEncodingAppTest, FileUpdateIsEnabledOnlyWithSkippedCodecs) {
    CProductApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpPending();
    ASSERT_NE(nullptr, CVideoCodecsInfo::sInfo);
    CCodecInfo* video = CVideoCodecsInfo::sInfo->GetCodecInfo(0);
    ASSERT_NE(nullptr, video);
    struct Case {
        bool loadAvi;
        bool skipped;
        bool enabled;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        CDirectShowSystem2::sLoadAvi = c.loadAvi;
        video->SetSkipped(c.skipped);
        CRecordingCmdUI ui;
        ui.m_nID = ID_FILE_UPDATE;
        ui.DoUpdate(&app, TRUE);
        ASSERT_EQ(1u, ui.enabled.size()) << "the update reaches the application's handler";
        EXPECT_EQ(c.enabled, ui.enabled[0]) << c.loadAvi << c.skipped;
    }
    // The command through the message map clears the mark.
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_UPDATE, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(video->GetSkipped());
    PumpPending();
    CDirectShowSystem2::sLoadAvi = false;
    app.ExitInstance();
}

// Each manager command shows its own dialog on its own list, modally.
TEST_F(CSelvaneEncodingAppTest, ManagerCommandsShowTheirDialogs) {
    CProductApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpPending();
    ASSERT_NE(nullptr, CVideoDecoderInfo::sDecoderInfo);
    ASSERT_NE(nullptr, CAudioDecoderInfo::sDecoderInfo);
    struct Case {
        void (CSelvaneEncodingApp::*command)();
        const char* title;
        int rows; // rows of the decoder list, -1 for another dialog
    } cases[] = {
        {&CSelvaneEncodingApp::ManageVideoDecoders, "Video Decoders",
         CVideoDecoderInfo::sDecoderInfo->GetCodecCount()},
        {&CSelvaneEncodingApp::ManageAudioDecoders, "Audio Decoders",
         CAudioDecoderInfo::sDecoderInfo->GetCodecCount()},
        {&CSelvaneEncodingApp::ManageFileParsers, "File Parsers", -1},
        {&CSelvaneEncodingApp::Options, "Options", -1},
    };
    for (const Case& c : cases) {
        int rows = -2;
        CTestDialogScript script;
        script.Then(c.title, [&](HWND d) {
            if (c.rows >= 0)
                rows = S::RowCount(::GetDlgItem(d, CDecoderInfoDialog::kListId));
            S::Press(d, IDCANCEL);
        });
        (app.*c.command)();
        EXPECT_EQ(1u, script.Done()) << c.title;
        if (c.rows >= 0) {
            EXPECT_EQ(c.rows, rows) << c.title;
        }
    }
    app.ExitInstance();
}
