#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

#include <initializer_list>

class CFilePlaybackAdministrator2;
class CMediaFile2;

// The preview's button bar over a media file's slices: which buttons make
// sense at a position, and the boundaries the skip buttons jump to.
class CSliceEditController : public CObjectController2 {
public:
    enum EButton {
        kPlay,
        kPause,
        kStop,
        kStepBackward,
        kStepForward,
        kSkipBackward,
        kSkipForward,
        kMoveBackward,
        kMoveForward,
        kTrimLeft,
        kTrimRight,
        kCaptureFrame,
        kSplit,
        kAdd,
        kRemove,
        kButtonCount
    };

    CSliceEditController();
    ~CSliceEditController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    // Every button off until the preview reports a position.
    void Refresh() override;

    // The fifteen buttons in EButton order; any may be null.
    void SetControls(CButton* const (&buttons)[kButtonCount]);
    // The buttons for the player's position; all off without a player.
    void Update(CFilePlaybackAdministrator2* player);
    // The buttons for the preview at a position, with or without a graph.
    void Update(double position, bool graph);
    void ReflectVideoOn(bool on);
    void ReflectOnClip(bool on);
    void ReflectBetweenClips(bool on);
    void ReflectOnBoundary(bool on);

    // The boundary before t: the start of t's slice, else the end (or, at
    // it, the start) of the last slice ending by t; 0 when none.
    double SkipPrevious(double t);
    // The boundary after t, by the same rule; the duration when none.
    double SkipNext(double t, double duration);

    // Edits at the player's position; each does nothing without a player,
    // the slice edits nothing without a media file either.
    void ActionStepBackward(CFilePlaybackAdministrator2* player);
    void ActionStepForward(CFilePlaybackAdministrator2* player);
    void ActionSkipBackward(CFilePlaybackAdministrator2* player);
    void ActionSkipForward(CFilePlaybackAdministrator2* player);
    // One frame back (forward), taking the slice's boundary along when the
    // position sits on it.
    void ActionMoveBackward(CFilePlaybackAdministrator2* player);
    void ActionMoveForward(CFilePlaybackAdministrator2* player);
    void ActionTrimLeft(CFilePlaybackAdministrator2* player);
    void ActionTrimRight(CFilePlaybackAdministrator2* player);
    // Splits the slice under the position, or fills the gap from it.
    void ActionSplit(CFilePlaybackAdministrator2* player);
    void ActionAdd(CFilePlaybackAdministrator2* player) { ActionSplit(player); }
    void ActionRemove(CFilePlaybackAdministrator2* player);

private:
    void Enable(std::initializer_list<EButton> buttons, bool on);
    void ActionMove(CFilePlaybackAdministrator2* player, bool forward);
    CMediaFile2* File();

    CButton* mButtons[kButtonCount];
};
