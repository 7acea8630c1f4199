// The recording administrators without capture hardware: which input an
// audio source gets, the preview switching to recording and back with jobs
// that start or fail as a test says, and the upload status text.
#include "contracts/ESplitterType.h"
#include "encodingui/conversion/loops/CRecordingAdministrators.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/inputs/CCaptureInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

namespace {

// COM for the test's graphs, released after them.
struct StCom {
    StCom() { CoInitialize(nullptr); }
    ~StCom() { CoUninitialize(); }
};

TEST(AudioRecordingAdministratorTest, AListedDeviceIsRecordedAndAnUnknownOneFailsWithItsName) {
    // Declared before the device list and the administrators, so it is destroyed after them;
    // destruction runs in reverse order, and CoUninitialize must come last.
    StCom com;
    CAudioDevicesInfo devices;
    // The administrators below are handed only a source, not this list, so the list has to be the
    // one reachable through the static pointer.
    ASSERT_EQ(&devices, CAudioDevicesInfo::sInfo);
    devices.Add("Line In Device", "@device:line");

    CAudioRecordingAdministrator2 known;
    CAudioSource2 source;
    source.SetName("Line In Device");
    source.SetConnector("Line");
    known.SetAudioSource(source);
    // Built stage by stage instead of through Create, so that each stage can be checked on its
    // own.
    ASSERT_TRUE(known.CreateGraph());
    EXPECT_TRUE(known.CreateInputFilters());
    // The cast gives null for a missing input as well as for one of another class, so this checks
    // both.
    EXPECT_NE(nullptr, dynamic_cast<CAudioCaptureInputFilters2*>(known.GetInputFilters()));
    EXPECT_TRUE(known.CreateBridgeFilters());
    EXPECT_NE(nullptr, known.GetBridgeFilters());
    // Kept on the source and handed to the running input.
    known.SetVolume(false, 80);
    EXPECT_FALSE(known.GetAudioSource().GetAutoVolume());
    EXPECT_EQ(80, known.GetAudioSource().GetVolume());
    known.Release();

    CAudioRecordingAdministrator2 unknown;
    // Only the name changes; the connector stays "Line", so the failure below comes from a name
    // the list does not hold.
    source.SetName("Camcorder");
    unknown.SetAudioSource(source);
    EXPECT_FALSE(unknown.Create());
    EXPECT_STREQ("Unable to find the audio device \"Camcorder\".", unknown.GetErrorText());
    // A failed Create must leave no graph behind, although the error text stays readable.
    EXPECT_EQ(nullptr, unknown.GetGraph());
    EXPECT_FALSE(unknown.IsPlaying());
}

// A preview whose jobs start or fail as the test says, recording what it
// was asked to build.
class CTestPreviewAdministrator : public CPreviewRecordingAdministrator2 {
public:
    bool failRecording = false;
    bool failPreview = false;
    std::vector<std::string> calls;
    bool Create() override {
        // The mode is read at the moment of the call, so the log also shows that the mode was
        // switched before the build.
        calls.push_back(IsRecording() ? "create recording" : "create preview");
        // A failure returns before mCreated is set, so a later Play or Pause reports false and a
        // later Release logs nothing.
        if (IsRecording() ? failRecording : failPreview)
            return false;
        mCreated = true;
        return true;
    }
    bool Play() override {
        calls.push_back("play");
        mPaused = false;
        return mCreated;
    }
    bool Pause() override {
        calls.push_back("pause");
        mPaused = true;
        return mCreated;
    }
    // Not logged, so the expected lists below say nothing about whether it was called.
    bool Stop() override { return true; }
    void Release() override {
        // Only the release of something built is logged; releasing twice, or after a failed
        // Create, leaves no entry.
        if (mCreated)
            calls.push_back("release");
        mCreated = false;
    }
    bool mCreated = false;
    bool mPaused = false;
};

TEST(PreviewRecordingAdministratorTest, RecordingReplacesThePreviewAndGoesBackToIt) {
    CTestPreviewAdministrator administrator;
    ASSERT_TRUE(administrator.Create());
    // Drops the "create preview" entry of the setup call.
    administrator.calls.clear();

    // Pausing is refused while only the preview runs, and it must not reach Pause: the expected
    // list starts with "release".
    EXPECT_FALSE(administrator.PauseRecording());
    EXPECT_TRUE(administrator.StartRecording());
    EXPECT_TRUE(administrator.IsRecording());
    // A second start changes nothing.
    EXPECT_FALSE(administrator.StartRecording());
    EXPECT_TRUE(administrator.IsRecording());
    EXPECT_TRUE(administrator.PauseRecording());
    EXPECT_TRUE(administrator.StopRecording());
    EXPECT_FALSE(administrator.IsRecording());
    EXPECT_FALSE(administrator.StopRecording());
    // Starting gives release, create recording, play; pausing gives pause; stopping gives release,
    // create preview, play. The refused pause, second start and second stop add nothing.
    EXPECT_EQ((std::vector<std::string>{"release", "create recording", "play", "pause", "release",
                                        "create preview", "play"}),
              administrator.calls);

    // A recording that cannot start falls back to the preview.
    administrator.calls.clear();
    administrator.failRecording = true;
    // The result is false even though the preview comes back, since it tells whether recording
    // began.
    EXPECT_FALSE(administrator.StartRecording());
    EXPECT_FALSE(administrator.IsRecording());
    // There is a single "release", for the preview left running by the stop above; the failed
    // recording built nothing to release.
    EXPECT_EQ((std::vector<std::string>{"release", "create recording", "create preview", "play"}),
              administrator.calls);
}

TEST(PreviewRecordingAdministratorTest, ThePreviewWritesNothingAndTheRecordingWritesThroughTheFileOutput) {
    StCom com;
    CPreviewRecordingAdministrator2 administrator;
    ASSERT_TRUE(administrator.CreateGraph());
    ASSERT_TRUE(administrator.CreateProcessingOutputFilters());
    COutputFilters2* preview = administrator.GetProcessingOutputFilters();
    // A fatal check, because the pointer is dereferenced next.
    ASSERT_NE(nullptr, dynamic_cast<CNilOutputFilters2*>(preview));
    EXPECT_EQ(kOutputProcessing, preview->GetOutputType());
    EXPECT_EQ(nullptr, dynamic_cast<CFileOutputFilters2*>(preview));
    ASSERT_TRUE(administrator.CreateRenderOutputFilters());
    EXPECT_NE(nullptr, administrator.GetRenderOutputFilters());
    administrator.Release();
}

TEST(PreviewRecordingAdministratorTest, TheUploadTextRunsOnlyForImageUploadsWithATextControl) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP, CRect(0, 0, 200, 50), nullptr, 0));
    CStatic text;
    // The text starts non-empty, so the empty string expected at the end must have been written by
    // an administrator.
    ASSERT_TRUE(text.Create("old status", WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 20), &host, 100));
    struct {
        ESplitterType type;
        bool withText;
        bool timer;
    } const cases[] = {{kSplitterImageUpload, true, true},
                       {kSplitterImageUpload, false, false},
                       {kSplitterAvi, true, false}};
    for (const auto& c : cases) {
        // A new administrator for each case keeps a timer from carrying over into the next one.
        CTestPreviewAdministrator administrator;
        CMediaOutput2 output;
        output.SetSplitterType(c.type);
        administrator.SetMediaOutput(output);
        administrator.SetFtpText(c.withText ? &text : nullptr);
        ASSERT_TRUE(administrator.StartRecording()) << c.type;
        EXPECT_EQ(c.timer, administrator.GetTimer().IsActive()) << c.type;
        if (c.timer) {
            EXPECT_EQ(CPreviewRecordingAdministrator2::kFtpTextPeriod, administrator.GetTimer().GetPeriod());
        }
        administrator.StopRecording();
        EXPECT_FALSE(administrator.GetTimer().IsActive()) << c.type;
    }
    // The text shows the processing side's status; without one, nothing.
    CTestPreviewAdministrator administrator;
    administrator.SetFtpText(&text);
    // Called directly, so the check does not depend on a timer tick; this administrator was never
    // created or started.
    administrator.RefreshFtpText();
    CString shown;
    text.GetWindowText(shown);
    EXPECT_STREQ("", shown);
    // Destroys the child text control along with the host, while both window objects still exist.
    host.DestroyWindow();
}

} // namespace
