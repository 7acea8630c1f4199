/*
 * Keeps mPlayer and the listener registration in step: while the pointer is set, this object
 * listens to that player. SetPlayer and the destructor unregister, and the death message clears
 * the pointer. The other broadcasts are passed on to the virtual hooks.
 */
#include "graphengine/playback/CPlaybackInterface.h"

#include "graphengine/admin/CFilePlaybackAdministrator2.h"

CPlaybackInterface::CPlaybackInterface() : mPlayer(nullptr) {}

CPlaybackInterface::~CPlaybackInterface() {
    if (mPlayer)
        mPlayer->RemoveListener(this);
}

void CPlaybackInterface::SetPlayer(CFilePlaybackAdministrator2* player) {
    if (player == mPlayer)
        return;
    if (mPlayer)
        mPlayer->RemoveListener(this);
    mPlayer = player;
    if (mPlayer)
        mPlayer->AddListener(this);
    // Also runs for a null player, so that a window can empty its display.
    UpdateState();
    UpdatePosition();
}

bool CPlaybackInterface::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case kPlayerStateChanged:
        UpdateState();
        return true;
    case kPlayerPositionChanged:
        UpdatePosition();
        return true;
    case kPlayerCreated:
        UpdateCreate();
        return true;
    case kPlayerReleased:
        UpdateRelease();
        return true;
    case kMessageBroadcasterDied:
        // A player deleted while shown: never touch it again.
        if (mPlayer && static_cast<CBroadcaster*>(mPlayer) == static_cast<CBroadcaster*>(p)) {
            // Cleared before the hooks run, so they already find no player.
            mPlayer = nullptr;
            CListener::ListenToMessage(message, p, q);
            UpdateState();
            UpdatePosition();
            return true;
        }
        // The death of another broadcaster is left to the base class.
        break;
    default:
        break;
    }
    return CListener::ListenToMessage(message, p, q);
}
