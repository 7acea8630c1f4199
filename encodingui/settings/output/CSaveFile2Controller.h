/*
 * Declares the controller for a saved file and, derived from it, the one for an output folder. The
 * derived class reuses the path and replace handling, and replaces the prompt and the displayed
 * text. A panel owns the controls and hands over their addresses, with the folder's two radios
 * going through a separate call.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryField;
class CFilePrompter;
class COutputType2;

// An output file path and what happens when the file already exists.
class CSaveFile2Controller : public CObjectController2 {
public:
    // Audio: the save prompter offers the format's audio type and extension.
    explicit CSaveFile2Controller(bool audio = false);
    ~CSaveFile2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;
    // Virtual so that the same browse action can ask for a file here and for a directory in the
    // folder controller.
    virtual void PromptFilePath();
    virtual void FillPrompter(CFilePrompter& prompter);

    // The output whose format the save prompter offers; not followed.
    void SetOutput(COutputType2* output) { mOutput = output; }
    // Controls a panel does not have are passed as null: both save panels leave out the three
    // radios, and the folder panel also leaves out the play button.
    void SetControls(CEntryField* pathField, CButton* exploreButton, CButton* browseButton,
                     CButton* playButton, CComboBox* replaceCombo, CButton* overwriteRadio,
                     CButton* renameRadio, CButton* askRadio);

    void ReflectFilePath();
    void ReflectFileReplace();
    void EnterFilePath();
    void EnterFileReplace();
    void EnterFileReplaceOverwrite();
    void EnterFileReplaceRename();
    void EnterFileReplaceAsk();
    void OpenFile();
    void OpenFolder();

protected:
    void SetPathFromPrompt(const char* path);
    // Shared by the combo and the three radio entries, so a refused policy is reflected in one
    // place.
    void StoreFileReplace(LONG replace);

    bool mAudio;
    // Not owned; it is read whenever the save prompt is filled, so it must stay valid or be set
    // back to null.
    COutputType2* mOutput;
    CEntryField* mPathField;
    CButton* mExploreButton;
    CButton* mBrowseButton;
    CButton* mPlayButton;
    CComboBox* mReplaceCombo;
    CButton* mOverwriteRadio;
    CButton* mRenameRadio;
    CButton* mAskRadio;
};

// An output folder, or outputs next to their inputs.
class CSaveDir2Controller : public CSaveFile2Controller {
public:
    explicit CSaveDir2Controller(bool flag = false);
    ~CSaveDir2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    // Deliberately empty in effect: asking for defaults leaves the folder and the same-directory
    // choice as they are.
    void SetDefault() override {}
    void Refresh() override;
    const char* GetText() override;
    void PromptFilePath() override;

    void SetStatics(CButton* specifyRadio, CButton* sameDirRadio);
    void ReflectSameDir();
    void EnterSameDir(bool same);

    static constexpr const char* kSameDirText = "Same directory as input";

private:
    bool mFlag;
    CButton* mSpecifyRadio;
    CButton* mSameDirRadio;
};
