/*
 * Moves a save path and a replace policy between a persisted object and the controls of a panel.
 * The Reflect methods write the object's values to the controls; the Enter methods read the
 * controls, store the value and reflect the object again if the setter returns false. Change codes
 * sent by the object arrive in Respond, which updates the matching control. The folder controller
 * reuses this path for a directory and adds the choice of writing next to the input. SetControls
 * has to supply the controls first, and the Reflect and Enter methods return early while there is
 * no object.
 */
#include "encodingui/settings/output/CSaveFile2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/COutputType2.h"
#include "mediadata/CSaveDir2.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/persist/CDirectoryPrompter.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "windowsutils/CRegistry.h"

namespace {

// The replace combo's entries by index.
const EFileReplace kReplaceByIndex[] = {kFileReplaceOverwrite, kFileReplaceRename, kFileReplaceAsk};

// These are static casts with no check at run time, so they rely on the object being of the type
// named to SetExpectedType. The inherited methods also use AsFile on a folder object, which needs
// CSaveDir2 to derive from CSaveFile2.
CSaveFile2* AsFile(CPersistObject* object) { return static_cast<CSaveFile2*>(object); }
CSaveDir2* AsDir(CPersistObject* object) { return static_cast<CSaveDir2*>(object); }

} // namespace

CSaveFile2Controller::CSaveFile2Controller(bool audio)
    : mAudio(audio), mOutput(nullptr), mPathField(nullptr), mExploreButton(nullptr), mBrowseButton(nullptr),
      mPlayButton(nullptr), mReplaceCombo(nullptr), mOverwriteRadio(nullptr), mRenameRadio(nullptr),
      mAskRadio(nullptr) {
    SetExpectedType(CSaveFile2::kSaveFileType);
}

CSaveFile2Controller::~CSaveFile2Controller() {
    // Goes through the same path as a change of controls, so FollowEntry gets the old field
    // together with a null new one.
    SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void CSaveFile2Controller::SetControls(CEntryField* pathField, CButton* exploreButton, CButton* browseButton,
                                       CButton* playButton, CComboBox* replaceCombo, CButton* overwriteRadio,
                                       CButton* renameRadio, CButton* askRadio) {
    // Has to see the old field, which is still in mPathField here; assigning the new pointer first
    // would lose it.
    UControlUtils::FollowEntry(this, mPathField, pathField);
    mExploreButton = exploreButton;
    mBrowseButton = browseButton;
    mPlayButton = playButton;
    mReplaceCombo = replaceCombo;
    mOverwriteRadio = overwriteRadio;
    mRenameRadio = renameRadio;
    mAskRadio = askRadio;
}

bool CSaveFile2Controller::ListenToMessage(LONG message, void* p, void* q) {
    // A commit is consumed only when it comes from this controller's own path field; one from
    // another sender goes on to the base class.
    if (message == CEntryField::kEntryCommitted && UControlUtils::IsSender(p, mPathField)) {
        EnterFilePath();
        return true;
    }
    // In the panels the path field is destroyed before the controller, so its pointer has to be
    // dropped here, before the destructor hands mPathField to FollowEntry. There is no return,
    // because the base class must see the message too.
    if (message == kMessageBroadcasterDied)
        UControlUtils::ForgetEntry(p, mPathField);
    return CObjectController2::ListenToMessage(message, p, q);
}

void CSaveFile2Controller::ReflectFilePath() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (!file)
        return;
    UControlUtils::SetText(mPathField, file->GetFilePath());
    // Explore and play act on the stored path, so they are disabled while it is empty. Browse is
    // left alone, since it is the way to choose a first path.
    bool hasPath = !file->GetFilePath().IsEmpty();
    UWindowsUtils::EnableWindow(mExploreButton, hasPath);
    UWindowsUtils::EnableWindow(mPlayButton, hasPath);
}

void CSaveFile2Controller::ReflectFileReplace() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (!file)
        return;
    EFileReplace replace = file->GetFileReplace();
    // The radios are set as a group, and only if all three have windows. A panel may show the
    // policy with radios, with the combo or with both.
    if (UControlUtils::HasWindow(mOverwriteRadio) && UControlUtils::HasWindow(mRenameRadio) &&
        UControlUtils::HasWindow(mAskRadio)) {
        UWindowsUtils::SetCheck(mOverwriteRadio, replace == kFileReplaceOverwrite);
        UWindowsUtils::SetCheck(mRenameRadio, replace == kFileReplaceRename);
        UWindowsUtils::SetCheck(mAskRadio, replace == kFileReplaceAsk);
    }
    if (!UControlUtils::HasWindow(mReplaceCombo))
        return;
    // Turns the policy back into a combo index: kFileReplaceRename is found at 1 and selects the
    // second entry. A policy outside the table leaves the selection as it was.
    for (int index = 0; index < 3; ++index)
        if (kReplaceByIndex[index] == replace)
            mReplaceCombo->SetCurSel(index);
}

void CSaveFile2Controller::EnterFilePath() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (!file || !UControlUtils::HasWindow(mPathField))
        return;
    // On a false return the field gets the stored path back in place of the typed one. Otherwise
    // the buttons are updated when the object's path change reaches Respond.
    if (!file->SetFilePath(UControlUtils::GetText(mPathField)))
        ReflectFilePath();
}

// Takes a LONG because the header does not declare EFileReplace. The value is cast without a range
// check, so callers pass enum constants or entries of kReplaceByIndex.
void CSaveFile2Controller::StoreFileReplace(LONG replace) {
    CSaveFile2* file = AsFile(GetObjectA());
    if (file && !file->SetFileReplace(static_cast<EFileReplace>(replace)))
        ReflectFileReplace();
}

void CSaveFile2Controller::EnterFileReplace() {
    if (!GetObjectA() || !UControlUtils::HasWindow(mReplaceCombo))
        return;
    int index = mReplaceCombo->GetCurSel();
    // GetCurSel returns -1 when nothing is selected, so the index is checked before it is used on
    // the table. Index 2 stores kFileReplaceAsk.
    if (index < 0 || index >= 3)
        return;
    StoreFileReplace(kReplaceByIndex[index]);
}

void CSaveFile2Controller::EnterFileReplaceOverwrite() { StoreFileReplace(kFileReplaceOverwrite); }

void CSaveFile2Controller::EnterFileReplaceRename() { StoreFileReplace(kFileReplaceRename); }

void CSaveFile2Controller::EnterFileReplaceAsk() { StoreFileReplace(kFileReplaceAsk); }

void CSaveFile2Controller::OpenFile() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (file)
        UShellUtils::Open(file->GetFilePath());
}

void CSaveFile2Controller::OpenFolder() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (!file)
        return;
    // A folder path ends in its backslash, so this opens the folder itself.
    // The path may come from a list file: only a folder is opened.
    const CString& path = file->GetFilePath();
    // For "C:\out\a.mp4" the last backslash is at 6, and Left(6) gives "C:\out"; "C:\out\" gives
    // the same. A path with no backslash opens nothing.
    int slash = path.ReverseFind('\\');
    if (slash >= 0)
        UShellUtils::Explore(path.Left(slash));
}

// Puts the chosen path in the field and then enters it, so it takes the same route as a typed one.
// That is why both prompts first require the field to have a window.
void CSaveFile2Controller::SetPathFromPrompt(const char* path) {
    UControlUtils::SetText(mPathField, path);
    EnterFilePath();
}

// Without an output the prompter still gets a splitter type, a fixed one, and no VBR extension.
void CSaveFile2Controller::FillPrompter(CFilePrompter& prompter) {
    if (mOutput)
        CFormatTypes::FillFileSavePrompter(prompter, mAudio, mOutput->GetSplitterType(),
                                           mOutput->UseVbrExtension());
    else
        CFormatTypes::FillFileSavePrompter(prompter, mAudio, static_cast<ESplitterType>(100), false);
}

void CSaveFile2Controller::PromptFilePath() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (!file || !UControlUtils::HasWindow(mPathField))
        return;
    // The prompter is given the address of this object, so it is declared first and outlives the
    // prompter.
    CRegistry fileType("Open", "File Type", nullptr);
    CFilePrompter prompter(&fileType);
    FillPrompter(prompter);
    prompter.SetDefault(file->GetFilePath());
    // Cancelling, or an empty selection, leaves both the field and the object untouched.
    if (!prompter.PromptSaveAs() || prompter.GetSelectedCount() < 1)
        return;
    CString extension;
    SetPathFromPrompt(prompter.GetFile(0, extension));
}

void CSaveFile2Controller::Refresh() {
    ReflectFilePath();
    ReflectFileReplace();
}

bool CSaveFile2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Without the null test a null sender would match a controller that has no object.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CPersistFile2::kPersistFilePathChanged:
            ReflectFilePath();
            return true;
        case CSaveFile2::kSaveFileFileReplaceChanged:
            ReflectFileReplace();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

const char* CSaveFile2Controller::GetText() {
    CSaveFile2* file = AsFile(GetObjectA());
    if (!file)
        return CObjectController2::GetText();
    return UStringBuffer::Text(file->GetFileNameOnly());
}

// The audio flag is passed as false because it matters only to FillPrompter, which the folder
// prompt does not call.
CSaveDir2Controller::CSaveDir2Controller(bool flag)
    : CSaveFile2Controller(false), mFlag(flag), mSpecifyRadio(nullptr), mSameDirRadio(nullptr) {
    SetExpectedType(CSaveDir2::kSaveDirType);
}

CSaveDir2Controller::~CSaveDir2Controller() {}

void CSaveDir2Controller::SetStatics(CButton* specifyRadio, CButton* sameDirRadio) {
    mSpecifyRadio = specifyRadio;
    mSameDirRadio = sameDirRadio;
}

void CSaveDir2Controller::ReflectSameDir() {
    CSaveDir2* dir = AsDir(GetObjectA());
    if (!dir || !UControlUtils::HasWindow(mSpecifyRadio) || !UControlUtils::HasWindow(mSameDirRadio))
        return;
    bool same = dir->GetSameDirectory();
    UWindowsUtils::SetCheck(mSameDirRadio, same);
    UWindowsUtils::SetCheck(mSpecifyRadio, !same);
    // The path, explore and browse controls are hidden while outputs go next to their inputs. The
    // stored folder is not cleared, so it is there again when the other radio is chosen.
    UWindowsUtils::ShowWindow(mPathField, !same);
    UWindowsUtils::ShowWindow(mExploreButton, !same);
    UWindowsUtils::ShowWindow(mBrowseButton, !same);
}

void CSaveDir2Controller::EnterSameDir(bool same) {
    CSaveDir2* dir = AsDir(GetObjectA());
    if (dir && !dir->SetSameDirectory(same))
        ReflectSameDir();
}

// Replaces the file prompter with a directory one; the result still goes through the field and
// EnterFilePath.
void CSaveDir2Controller::PromptFilePath() {
    CSaveDir2* dir = AsDir(GetObjectA());
    if (!dir || !UControlUtils::HasWindow(mPathField))
        return;
    CDirectoryPrompter prompter;
    prompter.SetDefaultPath(dir->GetFilePath());
    if (prompter.Prompt())
        SetPathFromPrompt(prompter.GetPath());
}

void CSaveDir2Controller::Refresh() {
    ReflectSameDir();
    // The base refresh fills the path even while it is hidden, so the field is current when it is
    // shown again.
    CSaveFile2Controller::Refresh();
}

bool CSaveDir2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Handles the one code the folder type adds; path and replace changes are left to the base
    // class.
    if (sender && sender == GetObjectA() && code == CSaveDir2::kSaveDirSameDirectoryChanged) {
        ReflectSameDir();
        return true;
    }
    return CSaveFile2Controller::Respond(code, sender, p1, p2);
}

const char* CSaveDir2Controller::GetText() {
    CSaveDir2* dir = AsDir(GetObjectA());
    if (!dir)
        return CObjectController2::GetText();
    if (dir->GetSameDirectory())
        return UStringBuffer::Text(kSameDirText);
    // Gives the whole folder path, where the base class gives the file name alone.
    return UStringBuffer::Text(dir->GetFilePath());
}
