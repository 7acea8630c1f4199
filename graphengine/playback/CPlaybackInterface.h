#pragma once

#include "basicutils/framework/CBroadcaster.h"

class CFilePlaybackAdministrator2;

// Follows one file player and turns its broadcasts into four hooks; every
// window that shows or drives playback derives from it. The player is
// borrowed: the interface only listens to it.
class CPlaybackInterface : public CListener {
public:
    // The player's broadcasts the hooks follow.
    enum : LONG {
        kPlayerStateChanged = 1003,
        kPlayerPositionChanged = 899834,
        kPlayerCreated = 40749234,
        kPlayerReleased = 40749235
    };

    CPlaybackInterface();
    ~CPlaybackInterface() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;

    // Listens to the new player instead of the old one, then brings the
    // state and the position up to date; nothing for the same player.
    virtual void SetPlayer(CFilePlaybackAdministrator2* player);
    virtual void UpdateCreate() {}
    virtual void UpdateRelease() {}
    virtual void UpdateState() {}
    virtual void UpdatePosition() {}

    CFilePlaybackAdministrator2* GetPlayer() const { return mPlayer; }

protected:
    CFilePlaybackAdministrator2* mPlayer;

private:
    CPlaybackInterface(const CPlaybackInterface&) = delete;
    CPlaybackInterface& operator=(const CPlaybackInterface&) = delete;
};
