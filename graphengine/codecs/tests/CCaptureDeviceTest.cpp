/*
 * Checks the capture device descriptors: how video settings merge into a tree of sizes, frame
 * rates and colours, how audio inputs are found by name, and what survives a clone or a store and
 * load. The lists are filled out of order so that sorting shows. CodeRecorder collects the codes
 * an object broadcasts, and the round-trip helpers write one object and read it into another.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/codecs/CAudioCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"

#include <memory>

TEST(CVideoCaptureDevice2, SettingsMergeIntoOneSizeRateAndColourList) {
    CVideoCaptureDevice2 device;
    device.AddSetting(640, 480, 29.97, 204);
    // The exact repeat must add nothing at any of the three levels.
    device.AddSetting(640, 480, 29.97, 204);
    ASSERT_EQ(1, device.GetSizeCount());
    CVideoCaptureSize2* size = device.GetSize(0);
    ASSERT_EQ(1, size->GetFrameRateCount());
    EXPECT_EQ(1, size->GetFrameRate(0)->GetColorCount());
    // Only the colour differs, so the existing size and rate are reused and 208 joins 204 in the
    // same colour list.
    device.AddSetting(640, 480, 29.97, 208);
    ASSERT_EQ(2, size->GetFrameRate(0)->GetColorCount());
    EXPECT_EQ(204, size->GetFrameRate(0)->GetColor(0));
    EXPECT_EQ(208, size->GetFrameRate(0)->GetColor(1));
}

TEST(CVideoCaptureDevice2, SizesAndFrameRatesAreKeptAscending) {
    CVideoCaptureDevice2 device;
    device.Add(640, 480);
    device.Add(320, 240);
    device.Add(640, 360);
    // Width decides first and height second, so 640x360 comes before 640x480 although it was added
    // last.
    const int sizes[][2] = {{320, 240}, {640, 360}, {640, 480}};
    ASSERT_EQ(3, device.GetSizeCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sizes[i][0], device.GetSize(i)->GetWidth());
        EXPECT_EQ(sizes[i][1], device.GetSize(i)->GetHeight());
    }
    CVideoCaptureSize2* size = device.Find(640, 480);
    ASSERT_NE(nullptr, size);
    size->Add(30.0);
    size->Add(15.0);
    size->Add(25.0);
    const double rates[] = {15.0, 25.0, 30.0};
    ASSERT_EQ(3, size->GetFrameRateCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rates[i], size->GetFrameRate(i)->GetFrameRate());
    EXPECT_EQ(size->GetFrameRate(1), size->Find(25.0));
    // Rates match exactly and not by nearness: 24.999 does not find 25.0.
    EXPECT_EQ(nullptr, size->Find(24.999));
}

TEST(CVideoCaptureFrameRate2, RatesOfZeroOrBelowAreIgnored) {
    struct Case {
        double rate;
        bool changed;
        double stored;
    } cases[] = {{0.0, false, 0.0},   {-1.0, false, 0.0},  {25.0, true, 25.0},
                 {25.0, false, 25.0}, {-5.0, false, 25.0}, {29.97, true, 29.97}};
    // One object goes through all the rows, so each row starts from the rate the previous one
    // left: -5.0 is refused and 25.0 stays.
    CVideoCaptureFrameRate2 rate;
    CodeRecorder recorder(rate);
    size_t notified = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.changed, rate.SetFrameRate(c.rate)) << c.rate;
        EXPECT_EQ(c.stored, rate.GetFrameRate()) << c.rate;
        notified += c.changed ? 1 : 0;
        // A refused or repeated rate must stay silent; after six rows just two codes have arrived,
        // for 25.0 and 29.97.
        EXPECT_EQ(notified, recorder.codes.size());
    }
    EXPECT_EQ('vcf4', recorder.codes.front());
}

TEST(CAudioCaptureDevice2, InputsByExactAndByCloseName) {
    CAudioCaptureDevice2 device;
    device.Add("Microphone Boost");
    device.Add("Line In");
    device.Add("CD Audio");
    // Adding a known name hands back the existing connector, so the count stays at 3.
    EXPECT_EQ(device.Find("Line In"), device.Add("Line In"));
    ASSERT_EQ(3, device.GetConnectorCount());
    EXPECT_EQ(CString("CD Audio"), device.GetConnector(0)->GetName());
    EXPECT_EQ(CString("Microphone Boost"), device.GetConnector(2)->GetName());
    // The close search ignores case and accepts a part of the name: "mic" matches the start of
    // "Microphone Boost" and "BOOST" its end. The exact search below fails on case alone.
    EXPECT_EQ(device.GetConnector(2), device.FindClose("mic"));
    EXPECT_EQ(device.GetConnector(2), device.FindClose("BOOST"));
    EXPECT_EQ(nullptr, device.Find("microphone boost"));
    EXPECT_EQ(nullptr, device.FindClose("aux"));
}

TEST(CCaptureDevice2, CloneHoldsItsOwnCopiesAndIsNotActivated) {
    CVideoCaptureDevice2 device;
    device.SetDisplayName("Camera");
    device.SetDeviceName("@device:pnp:camera");
    device.SetHasStream(true);
    device.SetIsDv(true);
    device.SetHasMore(true);
    device.AddSetting(320, 240, 15.0, 204);
    device.Activate(true);
    device.SetTempActivated(true);

    std::unique_ptr<CVideoCaptureDevice2> clone(static_cast<CVideoCaptureDevice2*>(device.Clone()));
    ASSERT_NE(nullptr, clone);
    // Clone drops the activated state but keeps the temporary one, so the two flags are checked
    // apart.
    EXPECT_FALSE(clone->IsActivated());
    EXPECT_TRUE(clone->GetTempActivated());
    EXPECT_TRUE(clone->GetHasStream() && clone->GetIsDv() && clone->GetHasMore());
    EXPECT_STREQ("@device:pnp:camera", clone->GetDeviceName());
    ASSERT_EQ(1, clone->GetSizeCount());
    // Different pointers at the size and rate levels show a deep copy; a shared node would let a
    // change to the clone reach the original.
    EXPECT_NE(device.GetSize(0), clone->GetSize(0));
    EXPECT_NE(device.GetSize(0)->GetFrameRate(0), clone->GetSize(0)->GetFrameRate(0));
    EXPECT_EQ(204, clone->GetSize(0)->GetFrameRate(0)->GetColor(0));
    // The clone now has two colours at this rate while the original must still have one.
    clone->AddSetting(320, 240, 15.0, 208);
    EXPECT_EQ(1, device.GetSize(0)->GetFrameRate(0)->GetColorCount());

    CAudioCaptureDevice2 audio;
    audio.Add("Line In");
    std::unique_ptr<CAudioCaptureDevice2> audioClone(static_cast<CAudioCaptureDevice2*>(audio.Clone()));
    ASSERT_EQ(1, audioClone->GetConnectorCount());
    EXPECT_NE(audio.GetConnector(0), audioClone->GetConnector(0));
}

TEST(CCaptureDevice2, StoredDevicesComeBackWithTheirFindingsButNotTheirState) {
    TestTempFolder folder;
    CVideoCaptureDevice2 video;
    video.SetDisplayName("Camera 2");
    video.SetDeviceName("@device:pnp:b");
    video.SetIsDv(true);
    video.AddSetting(720, 576, 25.0, 204);
    video.AddSetting(720, 576, 25.0, 208);
    video.Activate(true);
    // Clone would carry this flag over, but storing must not: it loads as false.
    video.SetTempActivated(true);
    CVideoCaptureDevice2 loaded;
    XmlRoundTrip(video, loaded, folder);
    EXPECT_STREQ("Camera 2", loaded.GetDisplayName());
    EXPECT_STREQ("@device:pnp:b", loaded.GetDeviceName());
    EXPECT_TRUE(loaded.GetIsDv());
    // This was not set before storing, so it shows that loading leaves an unset flag false while
    // the DV flag comes back true.
    EXPECT_FALSE(loaded.GetHasStream());
    EXPECT_FALSE(loaded.IsActivated());
    EXPECT_FALSE(loaded.GetTempActivated());
    ASSERT_NE(nullptr, loaded.Find(720, 576));
    ASSERT_NE(nullptr, loaded.Find(720, 576)->Find(25.0));
    EXPECT_EQ(2, loaded.Find(720, 576)->Find(25.0)->GetColorCount());

    CAudioCaptureDevice2 audio;
    audio.Add("Microphone");
    audio.Add("Line In");
    CAudioCaptureDevice2 audioLoaded;
    // The audio device takes the binary stream route where the video device above went through
    // XML, so both forms are covered.
    StreamRoundTrip(audio, audioLoaded);
    ASSERT_EQ(2, audioLoaded.GetConnectorCount());
    // "Line In" was added second but sorts before "Microphone", and the loaded list has that order
    // too.
    EXPECT_EQ(CString("Line In"), audioLoaded.GetConnector(0)->GetName());
}
