/*
 * Connects the folder and file panels to their save controllers. The constructor registers the
 * controller, DoDataExchange attaches the control members to the dialog, and SetupController fills
 * the replace combo and passes the controls on. From then on the message maps forward clicks and
 * selections to the controller, while a typed path reaches it through the entry field's own commit
 * message. The panels keep no copy of the settings.
 */
#include "encodingui/settings/output/CSaveFile2Panels.h"

#include "encodingui/SettingsPanelsResource.h"

namespace {

// The replace policies in the controller's index order.
void FillReplaceCombo(CComboBox& combo) {
    // The count test keeps a second call from adding the three entries again. Without a window
    // there is no list to fill yet.
    if (!combo.GetSafeHwnd() || combo.GetCount() > 0)
        return;
    // The controller reads the choice by position, so the combo must not have the CBS_SORT style:
    // sorting would put "Prompt" before "Rename" and swap two policies.
    combo.AddString("Overwrite existing file");
    combo.AddString("Rename the output file automatically");
    combo.AddString("Prompt whether to replace");
}

} // namespace

BEGIN_MESSAGE_MAP(CSaveDir2Panel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_SAVE_SAME_DIR, OnRadioSamedirYes)
ON_BN_CLICKED(IDC_SAVE_SPECIFY, OnRadioSamedirNo)
ON_BN_CLICKED(IDC_SAVE_EXPLORE, OnButtonExplore)
ON_BN_CLICKED(IDC_SAVE_BROWSE, OnButtonBrowse)
ON_CBN_SELCHANGE(IDC_REPLACE_POLICY, OnSelchangeComboReplace)
END_MESSAGE_MAP()

CSaveDir2Panel::CSaveDir2Panel(bool flag, DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SAVE_DIR_PANEL, applicationId, parent), mController(flag) {
    // Runs in the constructor body, when mController is already built. The base class keeps
    // working with the member itself, so the panel remains its owner.
    SetController(&mController);
}

CSaveDir2Panel::~CSaveDir2Panel() {}

void CSaveDir2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    // DDX_Control throws if the dialog has no control with the id, so any product variant of this
    // template must contain all of these controls.
    DDX_Control(pDX, IDC_SAVE_SAME_DIR, mSameDirRadio);
    DDX_Control(pDX, IDC_SAVE_SPECIFY, mSpecifyRadio);
    DDX_Control(pDX, IDC_SAVE_PATH, mPathField);
    DDX_Control(pDX, IDC_SAVE_EXPLORE, mExploreButton);
    DDX_Control(pDX, IDC_SAVE_BROWSE, mBrowseButton);
    DDX_Control(pDX, IDC_SAVE_HELP, mHelpText);
    DDX_Control(pDX, IDC_REPLACE_LABEL, mReplaceLabel);
    DDX_Control(pDX, IDC_REPLACE_POLICY, mReplaceCombo);
}

BOOL CSaveDir2Panel::OnInitDialog() {
    // Has to come first: in MFC the base call runs the data exchange that attaches the buttons,
    // and the tooltips are set on those buttons.
    CResourceObjectPanel::OnInitDialog();
    mBrowseButton.MakeTooltip("Browse for the directory location");
    mExploreButton.MakeTooltip("Open the directory in Windows");
    mSameDirRadio.MakeTooltip("Save the converted file in the same directory as the original");
    mSpecifyRadio.MakeTooltip("Specify the output directory");
    return TRUE;
}

void CSaveDir2Panel::SetupController() {
    // The entries are added before the controller gets the combo, because selecting an index in an
    // empty list fails.
    FillReplaceCombo(mReplaceCombo);
    // The null arguments are the play button, which a folder has no use for, and the three policy
    // radios, whose job the combo does here.
    mController.SetControls(&mPathField, &mExploreButton, &mBrowseButton, nullptr, &mReplaceCombo, nullptr,
                            nullptr, nullptr);
    mController.SetStatics(&mSpecifyRadio, &mSameDirRadio);
}

void CSaveDir2Panel::OnRadioSamedirYes() { mController.EnterSameDir(true); }

void CSaveDir2Panel::OnRadioSamedirNo() { mController.EnterSameDir(false); }

void CSaveDir2Panel::OnButtonExplore() { mController.OpenFolder(); }

void CSaveDir2Panel::OnButtonBrowse() { mController.PromptFilePath(); }

void CSaveDir2Panel::OnSelchangeComboReplace() { mController.EnterFileReplace(); }

// The path field has no entry here: its commit goes straight to the controller's ListenToMessage.
BEGIN_MESSAGE_MAP(CSaveFile2Panel, CResourceObjectPanel)
ON_BN_CLICKED(IDC_SAVE_PLAY, OnButtonPlay)
ON_BN_CLICKED(IDC_SAVE_EXPLORE, OnButtonExplore)
ON_BN_CLICKED(IDC_SAVE_BROWSE, OnButtonBrowse)
ON_CBN_SELCHANGE(IDC_REPLACE_POLICY, OnSelchangeComboReplace)
END_MESSAGE_MAP()

CSaveFile2Panel::CSaveFile2Panel(bool audio, DWORD applicationId, CWnd* parent)
    : CResourceObjectPanel(IDD_SAVE_FILE_PANEL, applicationId, parent), mController(audio) {
    SetController(&mController);
}

CSaveFile2Panel::~CSaveFile2Panel() {}

void CSaveFile2Panel::DoDataExchange(CDataExchange* pDX) {
    CResourceObjectPanel::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SAVE_PATH, mPathField);
    DDX_Control(pDX, IDC_SAVE_EXPLORE, mExploreButton);
    DDX_Control(pDX, IDC_SAVE_PLAY, mPlayButton);
    DDX_Control(pDX, IDC_SAVE_BROWSE, mBrowseButton);
    DDX_Control(pDX, IDC_REPLACE_POLICY, mReplaceCombo);
}

BOOL CSaveFile2Panel::OnInitDialog() {
    CResourceObjectPanel::OnInitDialog();
    mBrowseButton.MakeTooltip("Browse for the file location");
    mExploreButton.MakeTooltip("Open the parent directory in Windows");
    mPlayButton.MakeTooltip("Play the file in Windows");
    return TRUE;
}

void CSaveFile2Panel::SetupController() {
    FillReplaceCombo(mReplaceCombo);
    // Unlike the folder panel, this one supplies a play button, which the controller enables once
    // there is a path.
    mController.SetControls(&mPathField, &mExploreButton, &mBrowseButton, &mPlayButton, &mReplaceCombo,
                            nullptr, nullptr, nullptr);
}

void CSaveFile2Panel::OnButtonPlay() { mController.OpenFile(); }

void CSaveFile2Panel::OnButtonExplore() { mController.OpenFolder(); }

// The prompt offers the format of the output given to SetOutput, so that call should come before
// the user can browse.
void CSaveFile2Panel::OnButtonBrowse() { mController.PromptFilePath(); }

void CSaveFile2Panel::OnSelchangeComboReplace() { mController.EnterFileReplace(); }
