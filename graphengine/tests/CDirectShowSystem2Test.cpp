/*
 * Checks the start values of the static switches of CDirectShowSystem2.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/CDirectShowSystem2.h"

// What the engine offers when no executable has set anything: everything but
// the FFmpeg formats and recording.
TEST(CDirectShowSystem2, SwitchesStartWithTheEngineDefaults) {
    // The values are read when the test runs, so the result holds only if nothing earlier in the
    // process has set a switch. The name is there to tell a failing row apart in the output.
    struct Case {
        const char* name;
        bool value;
        bool expected;
    } cases[] = {
        {"sNeedsVideo", CDirectShowSystem2::sNeedsVideo, true},
        {"sNeedsAudio", CDirectShowSystem2::sNeedsAudio, true},
        {"sNeedsVideoCapture", CDirectShowSystem2::sNeedsVideoCapture, true},
        {"sNeedsPlimsa", CDirectShowSystem2::sNeedsPlimsa, true},
        {"sLoadAvi", CDirectShowSystem2::sLoadAvi, true},
        {"sLoadQt", CDirectShowSystem2::sLoadQt, true},
        {"sLoadWm", CDirectShowSystem2::sLoadWm, true},
        {"sLoadRm", CDirectShowSystem2::sLoadRm, true},
        {"sLoadff", CDirectShowSystem2::sLoadff, false},
        {"sCapturing", CDirectShowSystem2::sCapturing, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.value) << c.name;
}
