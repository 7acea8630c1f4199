/*
 * Declares two settings panels, one for an output folder and one for a single output file. Each
 * owns its controller and the control objects the controller points to, so they live and die
 * together. Code outside the panel reaches the settings through the controller accessor.
 */
#pragma once

#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "encodingui/settings/output/CSaveFile2Controller.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// Where converted files go: next to their inputs or into one folder.
class CSaveDir2Panel : public CResourceObjectPanel {
public:
    explicit CSaveDir2Panel(bool flag = false, DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSaveDir2Panel() override;
    void SetupController() override;
    // The reference is to a member, so it is valid only as long as the panel is.
    CSaveDir2Controller& GetSaveDirController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnRadioSamedirYes();
    afx_msg void OnRadioSamedirNo();
    afx_msg void OnButtonExplore();
    afx_msg void OnButtonBrowse();
    afx_msg void OnSelchangeComboReplace();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls, so it is destroyed after them. The controller therefore has to
    // forget the path field when that field reports its end.
    CSaveDir2Controller mController;
    CTooltipButton mSameDirRadio;
    CTooltipButton mSpecifyRadio;
    CEntryField mPathField;
    CTooltipButton mExploreButton;
    CTooltipButton mBrowseButton;
    // The help text and the label below are attached but not given to the controller, so choosing
    // the same directory does not hide them.
    CStatic mHelpText;
    CStatic mReplaceLabel;
    CComboBox mReplaceCombo;
};

// One output file path, the export dialogs' file page.
class CSaveFile2Panel : public CResourceObjectPanel {
public:
    explicit CSaveFile2Panel(bool audio = false, DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSaveFile2Panel() override;
    void SetupController() override;
    // Passes on a bare pointer that the panel does not own; the output must outlive its use by the
    // save prompt.
    void SetOutput(COutputType2* output) { mController.SetOutput(output); }
    CSaveFile2Controller& GetSaveFileController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnButtonPlay();
    afx_msg void OnButtonExplore();
    afx_msg void OnButtonBrowse();
    afx_msg void OnSelchangeComboReplace();
    DECLARE_MESSAGE_MAP()

private:
    // As in the folder panel, the controls below are destroyed first, and the controller outlives
    // them briefly.
    CSaveFile2Controller mController;
    CEntryField mPathField;
    CTooltipButton mExploreButton;
    CTooltipButton mPlayButton;
    CTooltipButton mBrowseButton;
    CComboBox mReplaceCombo;
};
