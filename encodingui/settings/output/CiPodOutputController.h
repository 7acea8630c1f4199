/*
 * Declares the controller for the two hand-over options and the play list name, which works on
 * borrowed controls that it does not own.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryField;

// Whether converted files go into the media library and into a play list.
class CiPodOutputController : public CObjectController2 {
public:
    CiPodOutputController();
    ~CiPodOutputController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;

    void SetControls(CButton* addToiTunes, CButton* addToPlayList, CEntryField* playList);
    void ReflectAddToiTunes();
    void ReflectAddToPlayList();
    void ReflectPlayList();
    void EnterAddToiTunes();
    void EnterAddToPlayList();
    void EnterPlayList();

private:
    // Shows the field only if both options are on; a conversion must be bound.
    void ShowPlayList();

    CButton* mAddToiTunes;
    CButton* mAddToPlayList;
    // Set through FollowEntry and cleared by ForgetEntry, not by plain assignment.
    CEntryField* mPlayList;
};
