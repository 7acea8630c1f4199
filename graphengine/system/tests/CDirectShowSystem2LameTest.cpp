/*
 * Checks that the LAME codec stays listed while its activation follows the library path in the
 * global setting. A path to a missing file is stored first, then a system is built on it, and the
 * path is changed four times with a listener attached. Each change must reload the library, send
 * one message and clear the codec's skipped mark. The last part looks up two of the system's own
 * picture codecs.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/codecs/CLameDll.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <vector>

namespace {

class MessageRecorder : public CListener {
public:
    // Records what arrives and still hands every message to the base class, so listening works as
    // usual.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message != kMessageNotification)
            messages.push_back(message);
        return CListener::ListenToMessage(message, p, q);
    }
    std::vector<LONG> messages;
};

} // namespace

// This program runs from a folder without the encoder library, so only the
// setting's path can make the LAME codec load.
TEST(CDirectShowSystem2, TheLameCodecFollowsItsLibraryPath) {
    RedirectedAppData folders;
    ASSERT_TRUE(UEngineRegistries::Initialize());
    ASSERT_TRUE(UCodecClasses::Initialize());
    CDirectShowSystem2::sNeedsVideoCapture = false;
    CDirectShowSystem2::sNeedsPlimsa = false;
    CDirectShowSystem2::sLoadQt = false;
    CDirectShowSystem2::sLoadWm = false;
    CDirectShowSystem2::sLoadRm = false;
    CDirectShowSystem2::sLoadAvi = true;
    {
        // Saved before the system exists, so that the system starts with a path that leads
        // nowhere.
        CGlobalSetting stored;
        stored.GetLameDll().SetFilePath("Z:\\nowhere\\lame_enc.dll");
        ASSERT_TRUE(stored.SaveXml());
    }
    CString built = UDirectoryUtils::GetAppDirectory() + "..\\" + CLameDll::kLibraryName;
    // Checked first, so a library that was not built fails here and not as a codec that will not
    // activate.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(built));

    CDirectShowSystem2 system;
    CAudioCodecInfo* lame =
        system.GetAudioCodecs().Find(CDirectShowSystem2::sLameDllText, "Selvane lame_enc.dll");
    ASSERT_NE(nullptr, lame);
    EXPECT_FALSE(lame->IsActivated()) << "a missing library leaves the codec listed but off";
    EXPECT_TRUE(lame->GetLoad());
    EXPECT_TRUE(lame->GetVirtual());
    // Set by hand so that the loop can see each reload clear it; the end of each round sets it
    // again.
    lame->SetSkipped(true);

    MessageRecorder recorder;
    system.AddListener(&recorder);
    struct Case {
        const char* what;
        CString path;
        // The working library comes first and last: a failed load must switch the codec off and
        // must not stop a later one.
        bool activated;
    } cases[] = {
        {"the built library", built, true},
        {"a file that is no library", folders.CommonFile("Preference.xml").c_str(), false},
        {"empty", "", false},
        {"the built library again", built, true},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        system.GetGlobalSetting().GetLameDll().SetFilePath(c.path);
        EXPECT_EQ(c.activated, lame->IsActivated()) << c.what;
        EXPECT_FALSE(lame->GetSkipped()) << c.what;
        // One more message per change, failed loads and the empty path included.
        ASSERT_EQ(++expected, recorder.messages.size()) << c.what;
        EXPECT_EQ(CDirectShowSystem2::kLameReloaded, recorder.messages.back());
        lame->SetSkipped(true);
    }
    // The recorder is destroyed before the system, so it must be detached by then.
    system.RemoveListener(&recorder);

    // The system's own image encoders and converters come after the
    // installed compressors.
    CVideoCodecInfo* jpg = system.GetVideoCodecs().Find("JPG", "Selvane JPG");
    ASSERT_NE(nullptr, jpg);
    EXPECT_TRUE(jpg->IsActivated());
    EXPECT_EQ(1, jpg->GetEncoderControl());
    CVideoCodecInfo* rgb = system.GetVideoCodecs().Find("RGB24", "Selvane RGB24");
    ASSERT_NE(nullptr, rgb);
    EXPECT_FALSE(rgb->IsActivated());
    EXPECT_TRUE(rgb->GetLoad());
}
