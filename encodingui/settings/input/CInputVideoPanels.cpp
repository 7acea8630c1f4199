/*
 * Implements three dialog panels for choosing tracks and time ranges. Each constructor registers
 * its member controller with the base panel, DoDataExchange ties the dialog's controls to the
 * members, and SetupController then hands the addresses of those members to the controller. User
 * actions on lists and check boxes pass through the message maps to one-line handlers, which call
 * an Enter method on the controller and keep no state of their own.
 */
#include "encodingui/settings/input/CInputVideoPanels.h"

#include "encodingui/SettingsPanelsResource.h"
#include "mediadata/CMediaFile2.h"

BEGIN_MESSAGE_MAP(CInputVideo2Panel, CResourceObjectPanel)
ON_CBN_SELCHANGE(IDC_SELECT_VIDEO, OnSelchangeComboVideo)
ON_CBN_SELCHANGE(IDC_SELECT_AUDIO, OnSelchangeComboAudio)
ON_CBN_SELCHANGE(IDC_SELECT_SUBTITLE, OnSelchangeComboSubtitle)
ON_BN_CLICKED(IDC_SHOW_SUBTITLE, OnCheckShowsubtitle)
END_MESSAGE_MAP()

CInputVideo2Panel::CInputVideo2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_INPUT_VIDEO_PANEL, applicationId, parent) {
    SetController(&mStreamController);
    // The second controller works on the file's slice, not on the file, so SetObject below feeds
    // it separately.
    SetController2(&mDurationController);
}

CInputVideo2Panel::~CInputVideo2Panel() {}

void CInputVideo2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START_TIME, mStartField);
    DDX_Control(pDX, IDC_END_TIME, mEndField);
    DDX_Control(pDX, IDC_SELECT_VIDEO, mVideoCombo);
    DDX_Control(pDX, IDC_SELECT_AUDIO, mAudioCombo);
    DDX_Control(pDX, IDC_SELECT_SUBTITLE, mSubtitleCombo);
    DDX_Control(pDX, IDC_SHOW_SUBTITLE, mShowSubtitleCheck);
}

void CInputVideo2Panel::SetupController() {
    mStreamController.SetControls(&mVideoCombo, &mAudioCombo, &mShowSubtitleCheck, &mSubtitleCombo);
    mDurationController.SetControls(&mStartField, &mEndField);
}

// Null clears the duration controller as well, so it keeps no slice of a file that is gone. The
// type test has to come before the static_cast, which checks nothing itself: only an object known
// to be a media file is asked for its slice.
void CInputVideo2Panel::SetObject(CPersistObject* object) {
    CResourceObjectPanel::SetObject(object);
    if (!object)
        mDurationController.SetObject(nullptr, true);
    else if (object->IsInstanceOf(CMediaFile2::kMediaFileType))
        mDurationController.SetObject(static_cast<CMediaFile2*>(object)->GetSlice(), true);
}

void CInputVideo2Panel::OnSelchangeComboVideo() { mStreamController.EnterSelectVideo(); }

void CInputVideo2Panel::OnSelchangeComboAudio() { mStreamController.EnterSelectAudio(); }

void CInputVideo2Panel::OnSelchangeComboSubtitle() { mStreamController.EnterSelectSubtitle(); }

void CInputVideo2Panel::OnCheckShowsubtitle() { mStreamController.EnterShowSubtitle(); }

CDuration2Panel::CDuration2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_DURATION_PANEL, applicationId, parent) {
    SetController(&mController);
}

CDuration2Panel::~CDuration2Panel() {}

void CDuration2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START_TIME, mStartField);
    DDX_Control(pDX, IDC_END_TIME, mEndField);
}

void CDuration2Panel::SetupController() { mController.SetControls(&mStartField, &mEndField); }

BEGIN_MESSAGE_MAP(CSliceDuration2Panel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_LINK_PREVIOUS, OnCheckLinkPrevious)
ON_BN_CLICKED(IDC_LINK_NEXT, OnCheckLinkNext)
END_MESSAGE_MAP()

CSliceDuration2Panel::CSliceDuration2Panel(DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SLICE_DURATION_PANEL, applicationId, parent) {
    SetController(&mController);
}

CSliceDuration2Panel::~CSliceDuration2Panel() {}

void CSliceDuration2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START_TIME, mStartField);
    DDX_Control(pDX, IDC_END_TIME, mEndField);
    DDX_Control(pDX, IDC_LINK_PREVIOUS, mLinkPreviousCheck);
    DDX_Control(pDX, IDC_LINK_NEXT, mLinkNextCheck);
}

// The base call comes first because in MFC the data exchange that attaches the check boxes to
// their windows runs from there, and the tooltips are for those windows. Returning TRUE leaves the
// initial focus to Windows.
BOOL CSliceDuration2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    mLinkPreviousCheck.MakeTooltip("Link the start time to the end time of the previous segment");
    mLinkNextCheck.MakeTooltip("Link the end time to the start time of the next segment");
    return TRUE;
}

void CSliceDuration2Panel::SetupController() {
    mController.SetControls(&mStartField, &mEndField);
    // The link boxes go in by a call of their own, in addition to the two time fields that the
    // plain duration panel also passes.
    mController.SetMoreControls(&mLinkPreviousCheck, &mLinkNextCheck);
}

void CSliceDuration2Panel::OnCheckLinkPrevious() { mController.EnterLinkPrevious(); }

void CSliceDuration2Panel::OnCheckLinkNext() { mController.EnterLinkNext(); }
