/*
 * Checks how a device list names, finds and switches capture devices over repeated enumerations,
 * and how the system's device iterator reports what it finds. The list tests feed made-up name
 * pairs through Populate and Repopulate, so they need no hardware, and a ChangeRecorder attached
 * to the list captures what a sync sends out. The iterator tests ask the real system categories
 * and need a ComScope alive around every call.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/UDeviceIterator.h"

#include <dshow.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A device enumeration as the system device enumerator would report it.
typedef std::vector<std::pair<const char*, const char*>> FakeDevices;

// What the engine does with each enumerated device at start-up, and with
// each device found again after a device change.
void Populate(CVideoDevicesInfo& list, const FakeDevices& devices) {
    // The first string of a pair is the friendly name, which several devices may share; the second
    // tells them apart.
    for (const auto& d : devices)
        list.Add(d.first, d.second)->Activate(true);
}

// Works in three passes: clear the temporary flag on every known device, set it on those
// enumerated, then let SyncActivated bring each device's state into line with its flag. With a and
// b known and only a enumerated, b keeps a false flag and is switched off.
void Repopulate(CVideoDevicesInfo& list, const FakeDevices& devices) {
    for (int i = 0; i < list.GetDeviceInfoCount(); ++i)
        list.GetDeviceInfo(i)->SetTempActivated(false);
    // Add returns the existing entry for a known pair, so the flag is set on the same object that
    // the first pass cleared.
    for (const auto& d : devices)
        list.Add(d.first, d.second)->SetTempActivated(true);
    // Must come last: before the second pass every flag is still false and each active device
    // would be reported as gone.
    for (int i = 0; i < list.GetDeviceInfoCount(); ++i)
        list.SyncActivated(list.GetDeviceInfo(i));
}

struct Change {
    LONG code;
    LPARAM list;
    LPARAM device;
};

// Attaches itself on construction, so it sees only what is sent afterwards. Tests create it after
// Populate to keep the start-up changes out of the count.
class ChangeRecorder : public CListener {
public:
    explicit ChangeRecorder(CBroadcaster& source) { source.AddListener(this); }
    bool Respond(LONG code, CBroadcaster*, LPARAM p1, LPARAM p2) override {
        changes.push_back({code, p1, p2});
        return true;
    }
    std::vector<Change> changes;
};

// The context is the vector that the caller handed to Iterate. A null friendly name must not
// arrive here, since it is turned into a std::string.
void CountDevice(void* context, IMoniker* moniker, const char* friendlyName, const char* displayName,
                 unsigned short reserved) {
    auto* names = static_cast<std::vector<std::string>*>(context);
    EXPECT_NE(nullptr, moniker);
    EXPECT_NE(nullptr, displayName);
    EXPECT_EQ(0, reserved);
    names->push_back(friendlyName);
}

// Declared first in a test, so it is destroyed last and COM outlives the other locals.
class ComScope {
public:
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

} // namespace

// Numbers follow the order of first appearance. Adding b before a the second time shows that an
// entry is matched by its pair of names, not by its position.
TEST(CDevicesInfo, DevicesOfOneFriendlyNameAreNumberedAndKeepTheirNames) {
    TestTempFolder folder;
    CVideoDevicesInfo list;
    CVideoCaptureDevice2* a = list.Add("Camera", "@device:a");
    CVideoCaptureDevice2* b = list.Add("Camera", "@device:b");
    EXPECT_STREQ("Camera", a->GetDisplayName());
    EXPECT_STREQ("Camera 2", b->GetDisplayName());
    EXPECT_EQ(b, list.Add("Camera", "@device:b"));
    EXPECT_EQ(a, list.Add("Camera", "@device:a"));
    EXPECT_STREQ("Camera 3", list.Add("Camera", "@device:c")->GetDisplayName());
    // Looks up by the numbered name and gives the string that identifies the device, or an empty
    // string for a name nobody has.
    EXPECT_EQ(CString("@device:b"), list.FindDevice("Camera 2"));
    EXPECT_EQ(CString(), list.FindDevice("Camera 4"));

    CVideoDevicesInfo loaded;
    XmlRoundTrip(list, loaded, folder);
    ASSERT_EQ(3, loaded.GetDeviceInfoCount());
    // The loaded list must recognise b from the stored data; otherwise it would become a fourth
    // entry.
    CVideoCaptureDevice2* again = loaded.Add("Camera", "@device:b");
    EXPECT_STREQ("Camera 2", again->GetDisplayName());
    EXPECT_EQ(3, loaded.GetDeviceInfoCount());
}

TEST(CDevicesInfo, NumberedNamesOfLongNamesStillFitTheirField) {
    CAudioDevicesInfo list;
    std::string name(300, 'm');
    CAudioCaptureDevice2* first = list.Add(name.c_str(), "@device:1");
    CAudioCaptureDevice2* second = list.Add(name.c_str(), "@device:2");
    EXPECT_EQ(255u, std::string(first->GetDisplayName()).size());
    std::string numbered = second->GetDisplayName();
    EXPECT_EQ(255u, numbered.size());
    // Room for the suffix is taken from the name: 253 letters plus the two characters of " 2" fill
    // the 255.
    EXPECT_EQ(" 2", numbered.substr(253));
    EXPECT_EQ(second, list.Add(name.c_str(), "@device:2"));
}

TEST(CDevicesInfo, AvailabilityFollowsEachReenumeration) {
    CVideoDevicesInfo list;
    Populate(list, {{"Camera", "@device:a"}, {"Camera", "@device:b"}});
    ASSERT_EQ(2, list.GetDeviceInfoCount());
    CCaptureDevice2* a = list.Find("Camera");
    CCaptureDevice2* b = list.Find("Camera 2");
    EXPECT_TRUE(a->IsActivated() && b->IsActivated());

    ChangeRecorder recorder(list);
    Repopulate(list, {{"Camera", "@device:a"}});
    // Device a was on and was found again, so nothing is sent for it; the single change concerns
    // b.
    ASSERT_EQ(1u, recorder.changes.size());
    EXPECT_EQ(6339853, recorder.changes[0].code);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&list), recorder.changes[0].list);
    EXPECT_EQ(reinterpret_cast<LPARAM>(b), recorder.changes[0].device);
    EXPECT_FALSE(b->IsActivated());

    list.SyncActivated(b);
    list.SyncActivated(nullptr);
    EXPECT_EQ(1u, recorder.changes.size()) << "state and flag agree";

    // A vanished device stays in the list, so b is found again and switched back on under its old
    // name. The reversed order changes nothing, and the count remains 2.
    Repopulate(list, {{"Camera", "@device:b"}, {"Camera", "@device:a"}});
    ASSERT_EQ(2u, recorder.changes.size());
    EXPECT_EQ(6339852, recorder.changes[1].code);
    EXPECT_TRUE(b->IsActivated());
    EXPECT_EQ(2, list.GetDeviceInfoCount());
}

TEST(CDevicesInfo, AnEmptyEnumerationLeavesTheListsEmpty) {
    CVideoDevicesInfo video;
    CAudioDevicesInfo audio;
    Populate(video, {});
    Repopulate(video, {});
    EXPECT_EQ(0, video.GetDeviceInfoCount());
    EXPECT_EQ(nullptr, video.Find("Camera"));
    EXPECT_EQ(CString(), video.FindDevice(""));
    EXPECT_EQ(0, audio.GetDeviceInfoCount());
    // Each list class has an sInfo of its own, which must point to the list alive now and not to
    // one from an earlier test.
    EXPECT_EQ(&video, CVideoDevicesInfo::sInfo);
    EXPECT_EQ(&audio, CAudioDevicesInfo::sInfo);
}

// Holds only on a system that has no video or audio capture device registered.
TEST(UDeviceIterator, TheSystemListsNoCaptureDeviceHere) {
    ComScope com;
    const GUID* categories[] = {&CLSID_VideoInputDeviceCategory, &CLSID_AudioInputDeviceCategory};
    for (const GUID* category : categories) {
        std::vector<std::string> names;
        EXPECT_EQ(0, UDeviceIterator::Iterate(*category, CountDevice, &names));
        EXPECT_TRUE(names.empty());
    }
}

TEST(UDeviceIterator, ReportsEveryNamedDeviceOfACategory) {
    ComScope com;
    std::vector<std::string> names;
    // The registered DirectShow filters: a category that is never empty.
    int count = UDeviceIterator::Iterate(CLSID_LegacyAmFilterCategory, CountDevice, &names);
    EXPECT_GT(count, 0);
    // The returned count equals the number of callbacks made.
    EXPECT_EQ(static_cast<size_t>(count), names.size());
    for (const std::string& name : names)
        EXPECT_FALSE(name.empty());
    // Other programs register filters meanwhile: only a count, no callback.
    EXPECT_GT(UDeviceIterator::Iterate(CLSID_LegacyAmFilterCategory, nullptr, nullptr), 0);
}
