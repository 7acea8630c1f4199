// The capture-device testers: which devices they look at, their marks in
// "devices.ini", and the inputs an audio device's filter shows.
#include "platform/gtest/WineGTest.h"

#include "graphengine/app/CCaptureTestAdministrators2.h"
#include "graphengine/app/UTestMarks.h"
#include "graphengine/codecs/CAudioCaptureDevice2.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <string>

namespace {

// Reads a mark straight from the file, without GetBlocked. The default "none" separates a missing
// entry from a stored "0", which GetBlocked would both report as 0.
std::string MarkOf(const char* name) {
    char value[16] = "";
    GetPrivateProfileStringA(UTestMarks::GetSectionName(name), UTestMarks::kBlockedKey, "none", value,
                             sizeof value, UTestMarks::GetMarksFile(UTestMarks::kDevicesFile));
    return value;
}

class CReloadCounter : public CListener {
public:
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        // The comparison adds 1 for a reload and 0 for any other code.
        count += code == CPersistObject::kPersistObjectLoaded;
        return true;
    }
    int count = 0;
};

class CaptureTestersTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_TRUE(UCodecClasses::Initialize());
        // Constructing the two members makes them the global lists. The testers take their devices
        // from there, so the tests could not feed them if another list were registered.
        ASSERT_EQ(&mAudio, CAudioDevicesInfo::sInfo);
        ASSERT_EQ(&mVideo, CVideoDevicesInfo::sInfo);
        CString file = UTestMarks::GetMarksFile(UTestMarks::kDevicesFile);
        UDirectoryUtils::EstablishPath(file);
        // These marks stand for devices left marked by an earlier run. They are written before any
        // tester exists, so each tester finds them.
        WritePrivateProfileStringA("Blocked Mic", UTestMarks::kBlockedKey, "1", file);
        WritePrivateProfileStringA("Blocked Cam", UTestMarks::kBlockedKey, "1", file);
    }
    void TearDown() override { CoUninitialize(); }
    // Declared first, so the redirection is in place before the lists are constructed and lasts
    // until they are destroyed.
    RedirectedAppData mFolders;
    CAudioDevicesInfo mAudio;
    CVideoDevicesInfo mVideo;
};

} // namespace

// Devices whose abilities are known already are left alone; each other one
// is marked while it is tried (none can be opened here), a blocked one never.
TEST_F(CaptureTestersTest, OnlyUnknownUnblockedDevicesAreTriedUnderTheirMark) {
    mAudio.Add("Mic", "mic");
    mAudio.Add("Blocked Mic", "blocked mic");
    // A single connector is enough to make an audio device count as known.
    mAudio.Add("Known Mic", "known mic")->Add("Line In");
    mVideo.Add("Cam", "cam");
    mVideo.Add("Blocked Cam", "blocked cam");
    // For video devices either a stream or a listed setting counts as known, so Streamer and Sized
    // each cover one of the two.
    mVideo.Add("Streamer", "streamer")->SetHasStream(true);
    mVideo.Add("Sized", "sized")->AddSetting(320, 240, 30.0, 200);

    CReloadCounter audioReloads, videoReloads;
    mAudio.AddListener(&audioReloads);
    mVideo.AddListener(&videoReloads);
    {
        CAudioCaptureTestAdministrator2 audio(true);
        audio.Test();
        // A blocked device is still gathered into the list. Its mark only keeps it from being
        // tried, which the unchanged "1" below confirms.
        EXPECT_EQ(2, audio.GetItems().GetItemCount()) << "Mic and Blocked Mic are unknown";
        EXPECT_EQ(nullptr, audio.GetGraph());
    }
    {
        CVideoCaptureTestAdministrator2 video(true);
        video.Test();
        EXPECT_EQ(2, video.GetItems().GetItemCount()) << "Cam and Blocked Cam are unknown";
    }
    mAudio.RemoveListener(&audioReloads);
    mVideo.RemoveListener(&videoReloads);
    // One reload per run, not one per device, although two items were on the list.
    EXPECT_EQ(1, audioReloads.count);
    EXPECT_EQ(1, videoReloads.count);

    // "0" instead of "none" proves that an entry was written for the device and that the mark was
    // taken back after the attempt failed.
    EXPECT_EQ("0", MarkOf("Mic"));
    EXPECT_EQ("0", MarkOf("Cam"));
    EXPECT_EQ("1", MarkOf("Blocked Mic"));
    EXPECT_EQ("1", MarkOf("Blocked Cam"));
    // Known devices never reach the marking step, so the file has no entry for them.
    EXPECT_EQ("none", MarkOf("Known Mic"));
    EXPECT_EQ("none", MarkOf("Streamer"));
    EXPECT_EQ("none", MarkOf("Sized"));
    // The list is sorted by name: Blocked Mic, Known Mic, Mic. Index 2 is therefore Mic, although
    // it was added first.
    EXPECT_EQ(0, static_cast<CAudioCaptureDevice2*>(mAudio.GetDeviceInfo(2))->GetConnectorCount())
        << "a device that cannot be opened learns nothing";
}

TEST_F(CaptureTestersTest, EveryInputPinOfAnAudioDeviceIsAConnector) {
    {
        CTestFilter* filter = new CTestFilter;
        // The test holds a reference of its own, so the filter survives whatever TestFilter takes
        // and gives back. The release at the end matches it.
        filter->NonDelegatingAddRef();
        filter->AddPin(L"Line In", PINDIR_INPUT);
        filter->AddPin(L"Capture", PINDIR_OUTPUT);
        filter->AddPin(L"Microphone", PINDIR_INPUT);
        CAudioCaptureDevice2* device = mAudio.Add("Card", "card");
        // The static step is called with a ready filter, so no real device has to be opened.
        CAudioCaptureTestAdministrator2::TestFilter(filter, device);
        // Two of the three pins are inputs. The output pin stands between them, so a search that
        // stopped at the first output would find only one.
        ASSERT_EQ(2, device->GetConnectorCount());
        EXPECT_NE(nullptr, device->Find("Line In"));
        EXPECT_NE(nullptr, device->Find("Microphone"));
        EXPECT_EQ(nullptr, device->Find("Capture"));
        filter->NonDelegatingRelease();
    }
}
