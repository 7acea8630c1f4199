/*
 * Tests the capture sources and the recorders that contain them. It covers which type codes each
 * class answers to, the limits and refusals of the setters, the checks made before a recording,
 * and the keys and order in which members are saved. Setters return whether something changed, and
 * the tests pair that with the broadcast codes. A KeyedTestStorage serves both as a log of what
 * was saved and as the source for loading it again.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CVideoRecorder2.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The keys saved directly in the object (nested objects by their key), in order.
std::vector<std::string> TopKeys(const KeyedTestStorage& storage) {
    // The root's own "enter" raises the depth from 0 to 1 and is not recorded. An "enter" met at
    // depth 1 is a nested object, whose key is kept, and what lies inside it is at depth 2 or more
    // and is passed over.
    std::vector<std::string> keys;
    int depth = 0;
    for (const std::string& line : storage.log) {
        if (line.compare(0, 6, "enter ") == 0) {
            if (depth++ == 1)
                keys.push_back(line.substr(6));
        } else if (line == "leave") {
            --depth;
        } else if (depth == 1 && line.find("obj ") == std::string::npos) {
            // A key may contain spaces itself, so it is taken from after the first space up to the
            // equals sign. In "x frame rate=25" these are at 1 and 12, which gives the 10
            // characters "frame rate".
            size_t space = line.find(' '), equals = line.find('=');
            keys.push_back(line.substr(space + 1, equals - space - 1));
        }
    }
    return keys;
}

std::string EnumText(const CEnumMap& map, LONG value) {
    CEnumPair* pair = map.Find(value);
    return pair ? pair->GetText() : "(none)";
}

} // namespace

// Each row lists the codes its class must answer to; the remaining ones in the list below must be
// denied. The chains show the inheritance: 'v3d2' is also a 'vca2' and an 'lvr2', while the screen
// source 'scc2' is not a 'cpsr'.
TEST(CaptureSources, TypesAnswerTheirOwnAndTheirBasesCodes) {
    const struct {
        std::unique_ptr<CPersistObject> object;
        LONG type;
        std::vector<LONG> answers;
    } cases[] = {
        {std::make_unique<CCaptureSource2>(), 'cpsr', {'cpsr', 'name'}},
        {std::make_unique<CAudioSource2>(), 'asr2', {'asr2', 'cpsr', 'name'}},
        {std::make_unique<CDvSource2>(), 'dvs2', {'dvs2', 'cpsr', 'name'}},
        {std::make_unique<CVideoSource2>(), 'vsr2', {'vsr2', 'dvs2', 'cpsr', 'name'}},
        {std::make_unique<CScreenSource2>(), 'scc2', {'scc2'}},
        {std::make_unique<CLiveRecorder2>(), 'lvr2', {'lvr2'}},
        {std::make_unique<CScreenRecorder2>(), 'scr2', {'scr2', 'lvr2'}},
        {std::make_unique<CVideoRecorder2>(), 'vca2', {'vca2', 'lvr2'}},
        {std::make_unique<CVideoRecorder3d2>(), 'v3d2', {'v3d2', 'vca2', 'lvr2'}},
        {std::make_unique<C3dInfo2>(), '3di ', {'3di '}},
    };
    // Only codes in this list are tried, so a code added to a row without being added here would
    // go unchecked.
    const LONG all[] = {'cpsr', 'name', 'asr2', 'dvs2', 'vsr2', 'scc2',
                        'lvr2', 'scr2', 'vca2', 'v3d2', '3di '};
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, c.object->GetObjectType());
        for (LONG code : all) {
            bool expected = std::find(c.answers.begin(), c.answers.end(), code) != c.answers.end();
            EXPECT_EQ(expected, c.object->IsInstanceOf(code)) << std::hex << c.type << " " << code;
        }
        // Cloned through the base pointer, and still the clone has to report the type of the
        // derived class.
        std::unique_ptr<CPersistObject> clone(c.object->Clone());
        EXPECT_EQ(c.type, clone->GetObjectType());
    }
}

TEST(CaptureSources, AudioSourceVolumeStopsAtAHundred) {
    CAudioSource2 source;
    EXPECT_TRUE(source.GetAutoVolume());
    EXPECT_EQ(50, source.GetVolume());
    CodeRecorder recorder(source);
    // 150 is cut to 100, which is a change from 50. The 255 that follows is also cut to 100, so it
    // changes nothing and sends no code.
    EXPECT_TRUE(source.SetVolume(150));
    EXPECT_EQ(100, source.GetVolume());
    EXPECT_FALSE(source.SetVolume(255));
    EXPECT_TRUE(source.SetConnector("Line In"));
    EXPECT_TRUE(source.SetAutoVolume(false));
    EXPECT_TRUE(source.SetName("USB Audio"));
    // The codes come in the order of the calls: volume, connector, automatic volume, name.
    EXPECT_EQ(std::vector<LONG>({'asr6', 'asr4', 'asr5', 'namf'}), recorder.codes);

    KeyedTestStorage storage;
    source.Save("root", storage);
    // The name of the base class is saved first, and the connector is stored under the key "port".
    EXPECT_EQ(std::vector<std::string>({"name", "port", "auto", "volume"}), TopKeys(storage));
    CAudioSource2 loaded;
    loaded.Load("root", storage);
    EXPECT_EQ("USB Audio", std::string(loaded.GetName()));
    EXPECT_EQ("Line In", std::string(loaded.GetConnector()));
    EXPECT_FALSE(loaded.GetAutoVolume());
    EXPECT_EQ(100, loaded.GetVolume());
}

TEST(CaptureSources, ScreenSourceDefaultsRatesAndTheWindowRule) {
    CScreenSource2 screen;
    EXPECT_EQ(kCaptureScreen, screen.GetCapture());
    EXPECT_EQ(5.0, screen.GetFrameRate());
    EXPECT_TRUE(screen.GetCaptureCursor());
    EXPECT_EQ(0, screen.GetX());
    EXPECT_EQ(0, screen.GetY());
    EXPECT_EQ(320, screen.GetWidth());
    EXPECT_EQ(240, screen.GetHeight());
    EXPECT_EQ(nullptr, screen.ValidateSelf());

    // A negative rate is refused and the old 5.0 stays, unlike CVideoInfo2, where it becomes zero.
    // Zero itself is accepted, as the next call shows.
    EXPECT_FALSE(screen.SetFrameRate(-1.0));
    EXPECT_EQ(5.0, screen.GetFrameRate());
    EXPECT_TRUE(screen.SetFrameRate(0.0));
    EXPECT_EQ(0.0, screen.GetFrameRate());

    CEnumMap captures;
    EXPECT_TRUE(screen.GetEnumText("capture", captures));
    // The values are not consecutive: the screen is 0 and the others start at 100. Code must look
    // the text up by value and not by position.
    EXPECT_EQ("Screen", EnumText(captures, 0));
    EXPECT_EQ("Region", EnumText(captures, 100));
    EXPECT_EQ("Window", EnumText(captures, 101));
    EXPECT_EQ("Cursor", EnumText(captures, 102));

    // A window recording without its window, alone and inside a recorder.
    CScreenRecorder2 recorder;
    // Listens to the screen source inside the recorder, as that is the object which sends the
    // codes checked below.
    CodeRecorder heard(recorder.GetScreenSource());
    EXPECT_EQ(nullptr, recorder.Validate());
    EXPECT_TRUE(recorder.GetScreenSource().SetCapture(kCaptureWindow));
    EXPECT_STREQ("Please specify the window for the recording.", recorder.GetScreenSource().ValidateSelf());
    EXPECT_STREQ("Please specify the window for the recording.", recorder.Validate());
    // Covers the change of capture and both checks made since. It is read before SetWindow, whose
    // own broadcast would lengthen the list.
    EXPECT_EQ(std::vector<LONG>({'scc3', 2}), heard.codes);
    // A made-up handle is enough, since the check passes as soon as a window is set. The number is
    // widened to LONG_PTR first so that it has the size of a pointer on 64-bit builds too.
    HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x1234));
    EXPECT_TRUE(recorder.GetScreenSource().SetWindow(window));
    EXPECT_EQ(nullptr, recorder.Validate());

    // The window is not stored: the loaded recorder needs one again.
    recorder.GetScreenSource().SetX(16);
    recorder.GetScreenSource().SetHeight(600);
    CScreenRecorder2 loaded;
    StreamRoundTrip(recorder, loaded);
    // The capture mode survives the stream but the window does not, so a loaded recorder in window
    // mode fails validation until SetWindow is called.
    EXPECT_EQ(kCaptureWindow, loaded.GetScreenSource().GetCapture());
    EXPECT_EQ(16, loaded.GetScreenSource().GetX());
    EXPECT_EQ(600, loaded.GetScreenSource().GetHeight());
    EXPECT_EQ(nullptr, loaded.GetScreenSource().GetWindow());
    EXPECT_STREQ("Please specify the window for the recording.", loaded.Validate());
}

TEST(CaptureSources, VideoRecorderSizeChangesOnceAndZeroKeepsASide) {
    // A zero means "leave this side". From the starting 320 by 240, {0, 480} gives 320 by 480 and
    // {640, 0} gives 640 by 240. {720, 576} changes both sides and still sends one code, while {0,
    // 0} and the current size change nothing.
    const struct {
        unsigned short width;
        unsigned short height;
        bool changed;
        unsigned short resultWidth;
        unsigned short resultHeight;
    } cases[] = {{0, 480, true, 320, 480},
                 {320, 240, false, 320, 240},
                 {0, 0, false, 320, 240},
                 {640, 0, true, 640, 240},
                 {720, 576, true, 720, 576}};
    for (const auto& c : cases) {
        // Built anew for each row, so that a row starts from 320 by 240 and not from the result of
        // the row before.
        CVideoRecorder2 recorder;
        CodeRecorder heard(recorder);
        EXPECT_EQ(c.changed, recorder.SetSize(c.width, c.height));
        EXPECT_EQ(c.resultWidth, recorder.GetWidth());
        EXPECT_EQ(c.resultHeight, recorder.GetHeight());
        EXPECT_EQ(c.changed ? std::vector<LONG>({'vca3'}) : std::vector<LONG>(), heard.codes);
    }
    CVideoRecorder2 recorder;
    EXPECT_EQ(15.0, recorder.GetFrameRate());
    EXPECT_FALSE(recorder.GetCaptureAudio());
}

// Walks one recorder through the states of its two sides, each step relying on the one before. A
// side needs a named device to go on, and once one is on, the last one cannot be switched off.
TEST(CaptureSources, StereoSidesNeedNamedDevicesAndNeverBothOff) {
    CVideoRecorder3d2 recorder;
    // Unnamed devices keep both sides off.
    EXPECT_FALSE(recorder.SetLeftOn(true));
    EXPECT_FALSE(recorder.SetRightOn(true));
    EXPECT_EQ("", std::string(recorder.GetPrimaryDevice()));

    recorder.GetVideoSource().SetName("Left Cam");
    recorder.GetVideoSource2().SetName("Right Cam");
    CodeRecorder heard(recorder);
    // With the other side off a side cannot go off: asking for off turns it on.
    EXPECT_TRUE(recorder.SetLeftOn(false));
    EXPECT_TRUE(recorder.GetLeftOn());
    EXPECT_EQ(std::vector<LONG>({'v3d3'}), heard.codes);
    EXPECT_EQ("Left Cam", std::string(recorder.GetPrimaryDevice()));
    // With one side on there is a primary device and no secondary; the secondary appears when both
    // sides are on.
    EXPECT_EQ("", std::string(recorder.GetSecondaryDevice()));

    EXPECT_TRUE(recorder.SetRightOn(true));
    EXPECT_EQ("Left Cam", std::string(recorder.GetPrimaryDevice()));
    EXPECT_EQ("Right Cam", std::string(recorder.GetSecondaryDevice()));

    // With the right side on, the left can go off; then the right stays on.
    EXPECT_TRUE(recorder.SetLeftOn(false));
    EXPECT_FALSE(recorder.SetRightOn(false));
    EXPECT_TRUE(recorder.GetRightOn());
    EXPECT_EQ("Right Cam", std::string(recorder.GetPrimaryDevice()));
    EXPECT_EQ("", std::string(recorder.GetSecondaryDevice()));

    // A side whose device lost its name is refused.
    recorder.GetVideoSource().SetName("");
    EXPECT_FALSE(recorder.SetLeftOn(true));
}

TEST(CaptureSources, ColourAnaglyphsAlwaysUseCyan) {
    C3dInfo2 info;
    EXPECT_EQ(kAnaglyphColor, info.GetAnaglyphColor());
    // In colour mode the filter is tied to cyan, so green is refused. Grey scale lifts the limit,
    // and therefore the mode has to be changed before the filter.
    EXPECT_FALSE(info.SetAnaglyphFilter(kAnaglyphGreen));
    EXPECT_EQ(kAnaglyphCyan, info.GetAnaglyphFilter());
    EXPECT_TRUE(info.SetAnaglyphColor(kAnaglyphGreyScale));
    EXPECT_TRUE(info.SetAnaglyphFilter(kAnaglyphGreen));
    EXPECT_EQ(kAnaglyphGreen, info.GetAnaglyphFilter());
    CodeRecorder heard(info);
    // Going back to colour also resets the green filter to cyan, so one call sends two codes.
    EXPECT_TRUE(info.SetAnaglyphColor(kAnaglyphColor));
    EXPECT_EQ(kAnaglyphCyan, info.GetAnaglyphFilter());
    EXPECT_EQ(std::vector<LONG>({'3di!', '3di"'}), heard.codes);

    CEnumMap colors, filters;
    EXPECT_TRUE(info.GetEnumText("color", colors));
    EXPECT_TRUE(info.GetEnumText("anaglyph", filters));
    EXPECT_EQ("Grey Scale", EnumText(colors, 1));
    EXPECT_EQ("Green", EnumText(filters, 2));
}

// Fills the most derived recorder and compares it after a keyed load, a stream, a clone and an
// assignment, using the same checks for each.
TEST(CaptureSources, RecordersStoreTheirMembersUnderNestedKeys) {
    CVideoRecorder3d2 recorder;
    recorder.SetCaptureAudio(true);
    recorder.GetAudioSource().SetName("Mic");
    recorder.GetAudioSource().SetVolume(70);
    recorder.SetSize(640, 480);
    recorder.SetFrameRate(25.0);
    recorder.GetVideoSource().SetName("Cam A");
    recorder.GetVideoSource2().SetName("Cam B");
    // Has to come after both cameras are named, since a side with an unnamed device is refused.
    recorder.SetLeftOn(true);
    recorder.SetRightOn(true);
    recorder.Get3dInfo().SetAnaglyphColor(kAnaglyphGreyScale);
    // Has to follow the change to grey scale; in colour mode blue would be refused and the filter
    // would stay cyan.
    recorder.Get3dInfo().SetAnaglyphFilter(kAnaglyphBlue);

    KeyedTestStorage storage;
    recorder.Save("root", storage);
    // The order follows the inheritance: audio keys of the live recorder, then size, rate and
    // source of the video recorder, then the stereo keys. Note that "right" comes before "video
    // source 2", so a load in this order cannot set the side through SetRightOn, which wants the
    // name of the second camera first.
    EXPECT_EQ(std::vector<std::string>({"capture audio", "audio source", "width", "height", "frame rate",
                                        "video source", "left", "right", "video source 2", "3d"}),
              TopKeys(storage));

    // Takes a label for the way of copying, which is printed on a failure because the same lines
    // run for each of them.
    auto check = [](CVideoRecorder3d2& r, const char* how) {
        EXPECT_TRUE(r.GetCaptureAudio()) << how;
        EXPECT_EQ("Mic", std::string(r.GetAudioSource().GetName())) << how;
        EXPECT_EQ(70, r.GetAudioSource().GetVolume()) << how;
        EXPECT_EQ(640, r.GetWidth()) << how;
        EXPECT_EQ(480, r.GetHeight()) << how;
        EXPECT_EQ(25.0, r.GetFrameRate()) << how;
        EXPECT_EQ("Cam A", std::string(r.GetVideoSource().GetName())) << how;
        EXPECT_EQ("Cam B", std::string(r.GetVideoSource2().GetName())) << how;
        EXPECT_TRUE(r.GetLeftOn() && r.GetRightOn()) << how;
        EXPECT_EQ(kAnaglyphGreyScale, r.Get3dInfo().GetAnaglyphColor()) << how;
        EXPECT_EQ(kAnaglyphBlue, r.Get3dInfo().GetAnaglyphFilter()) << how;
    };
    CVideoRecorder3d2 keyed;
    keyed.Load("root", storage);
    check(keyed, "keyed");
    CVideoRecorder3d2 streamed;
    StreamRoundTrip(recorder, streamed);
    check(streamed, "stream");
    std::unique_ptr<CPersistObject> clone(recorder.Clone());
    check(*static_cast<CVideoRecorder3d2*>(clone.get()), "clone");
    CVideoRecorder3d2 assigned;
    assigned = recorder;
    check(assigned, "assigned");
    // Copies own their members.
    assigned.GetVideoSource2().SetName("Other");
    EXPECT_EQ("Cam B", std::string(recorder.GetVideoSource2().GetName()));

    CScreenRecorder2 screen;
    KeyedTestStorage screenStorage;
    screen.Save("root", screenStorage);
    // The screen recorder begins with the same two audio keys, which come from the shared base,
    // and adds its source as one nested object.
    EXPECT_EQ(std::vector<std::string>({"capture audio", "audio source", "screen source"}),
              TopKeys(screenStorage));
}
