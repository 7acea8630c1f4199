// A file player over a real clip, showing its video in a window of its own,
// for the tests of the windows that drive playback.
#pragma once

#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "graphengine/core/CDirectShowWindow.h"

#include <functional>
#include <memory>
#include <string>

class RedirectedAppData;

// Everything a file player needs in this process: COM, our own filter
// module registered, application data of its own and the engine's
// registries. One per test program.
class CPlaybackEnvironment {
public:
    CPlaybackEnvironment();
    ~CPlaybackEnvironment();
    CPlaybackEnvironment(const CPlaybackEnvironment&) = delete;
    CPlaybackEnvironment& operator=(const CPlaybackEnvironment&) = delete;

    // The clip the fixture made (QV_PLAYBACK_CLIP), empty when missing.
    static std::string ClipPath();

private:
    std::unique_ptr<RedirectedAppData> mFolders;
};

// Wine's default video renderer needs Direct3D, which this display lacks:
// the player shows its video through the classic renderer.
class CClassicFilePlayer : public CFilePlaybackAdministrator2 {
public:
    bool CreateRenderOutputFilters() override;
};

// A player of the clip with its video window; Create builds the graph.
// There is no sound device here: the player takes the video only.
class CTestPlayer {
public:
    CTestPlayer();
    ~CTestPlayer();
    CTestPlayer(const CTestPlayer&) = delete;
    CTestPlayer& operator=(const CTestPlayer&) = delete;

    // Creates the graph and cues it on the first frame.
    bool CreatePaused();
    CFilePlaybackAdministrator2& Get() { return mPlayer; }
    CDirectShowWindow& Window() { return mWindow; }

private:
    CDirectShowWindow mWindow;
    CClassicFilePlayer mPlayer;
};

// Dispatches this thread's messages until the condition holds or the time is up.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD milliseconds);
void PumpMessagesFor(DWORD milliseconds);
