#pragma once

#include "encodingui/conversion/dialogs/CMediaSlicesTimelineWindow.h"
#include "encodingui/conversion/dialogs/CVideoWindowLocator.h"
#include "encodingui/conversion/loops/CAspectRatioPlaybackMonitor.h"
#include "encodingui/settings/input/CInputVideoPanels.h"
#include "encodingui/settings/input/CSliceEditPanels.h"
#include "encodingui/settings/input/CVideoCropPanel.h"
#include "encodingui/settings/output/CAspectRatioInfo2Panel.h"
#include "graphengine/admin/CAdjustedFilePlaybackAdministrator2.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/app/CWindowLocator.h"

#include <afxwin.h>

// "Media Details": one media file with a built-in player, where the user
// picks the aspect ratio, the crop, the part to convert and the tracks. It
// edits a copy; the caller takes the copy back after OK.
class CVideoDetailDialog : public CDialog, public CListener {
public:
    enum : UINT { kTemplateId = 102 };
    // The panel layouts that fit this dialog.
    enum : DWORD { kCompactLayout = 2 };

    explicit CVideoDetailDialog(CWnd* parent = nullptr);
    ~CVideoDetailDialog() override;

    void SetData(const CMediaFile2& file) { mFile = file; }
    CMediaFile2& GetData() { return mFile; }

    // Whether the dialog is about sound only: never for this application.
    bool IsAudio() const;
    // Shows the picture's panels only for a file with video, and shortens
    // the dialog without them.
    void ArrangePanels();
    // Follows the selected video track, or restarts the sound without one.
    void SelectTrack();
    // Rebuilds the player on the selected tracks, paused on the first frame.
    void StartVideo();

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    CAdjustedFilePlaybackAdministrator2& GetPlayer() { return mPlayer; }
    CAspectRatioInfo2Panel& GetAspectRatioPanel() { return mAspectRatioPanel; }
    CVideoCropPanel& GetCropPanel() { return mCropPanel; }
    CDurationEditPanel& GetDurationEditPanel() { return mDurationEditPanel; }
    CMediaSlicesTimelineWindow& GetTimeline() { return mTimeline; }
    CInputVideo2Panel& GetInputVideoPanel() { return mInputVideoPanel; }
    CDirectShowWindow& GetVideoWindow() { return mVideoWindow; }
    CVideoWindowLocator& GetVideoWindowLocator() { return mVideoLocator; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // Takes the placeholder's place and hides the placeholder.
    void Place(CWnd& window, UINT placeholderId);
    static void Anchor(CWindowLocator& locator, CWnd* window, WORD left, WORD right, WORD top, WORD bottom);

    CMediaFile2 mFile;
    CAdjustedFilePlaybackAdministrator2 mPlayer;
    CAspectRatioPlaybackMonitor mMonitor;
    CAspectRatioInfo2Panel mAspectRatioPanel;
    CVideoCropPanel mCropPanel;
    CDurationEditPanel mDurationEditPanel;
    CMediaSlicesTimelineWindow mTimeline;
    CInputVideo2Panel mInputVideoPanel;
    CWindowLocator mAspectRatioLocator;
    CWindowLocator mCropLocator;
    CVideoWindowLocator mVideoLocator;
    CWindowLocator mTimelineLocator;
    CWindowLocator mButtonsLocator;
    CWindowLocator mDurationLocator;
    CWindowLocator mCancelLocator;
    CWindowLocator mOkLocator;
    CStatic mAspectRatioPlace;
    CStatic mCropPlace;
    CStatic mTimelinePlace;
    CStatic mButtonsPlace;
    CStatic mDurationPlace;
    CButton mOk;
    CButton mCancel;
    CDirectShowWindow mVideoWindow;
    bool mInitialized;

    CVideoDetailDialog(const CVideoDetailDialog&) = delete;
    CVideoDetailDialog& operator=(const CVideoDetailDialog&) = delete;
};
