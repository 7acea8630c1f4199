/*
 * Gives a panel the File commands for one persisted object, which a subclass supplies through
 * GetObjectA. Open and Save As ask for a path and then go through the same LoadData and SaveData
 * as the other callers, both working on mFilePath. An empty path means the object has no file yet.
 */
#include "mfcutils/panels/CTopPanel.h"

#include "basicutils/framework/CPersistObject.h"
#include "mfcutils/persist/CFilePrompter.h"
#include "mfcutils/persist/UPersistUtils.h"
#include "platform/mfc/AfxMessageMacros.h"

BEGIN_MESSAGE_MAP(CTopPanel, CPanel)
ON_COMMAND(CTopPanel::kFileNew, OnFileNew)
ON_COMMAND(CTopPanel::kFileOpen, OnFileOpen)
ON_COMMAND(CTopPanel::kFileSave, OnFileSave)
ON_COMMAND(CTopPanel::kFileSaveAs, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(CTopPanel::kFileNew, OnUpdateFileCommand)
ON_UPDATE_COMMAND_UI(CTopPanel::kFileOpen, OnUpdateFileCommand)
ON_UPDATE_COMMAND_UI(CTopPanel::kFileSave, OnUpdateFileCommand)
ON_UPDATE_COMMAND_UI(CTopPanel::kFileSaveAs, OnUpdateFileCommand)
END_MESSAGE_MAP()

CTopPanel::CTopPanel(UINT templateId, CWnd* parent)
    : CPanel(templateId, parent), mFilterTitle("Test (*.tst)"), mFilterPattern("*.tst") {}

CTopPanel::~CTopPanel() {}

void CTopPanel::SaveData() {
    // The base GetObjectA returns null, in which case nothing is written.
    if (CPersistObject* object = GetObjectA())
        UPersistUtils::Save(mFilePath, *object);
}

void CTopPanel::LoadData() {
    if (CPersistObject* object = GetObjectA())
        UPersistUtils::Load(mFilePath, *object);
}

void CTopPanel::LoadData(const char* path) {
    // The path is set first because LoadData() reads it, and the refresh follows so that the panel
    // shows the loaded content. A null path becomes an empty one.
    mFilePath = path ? path : "";
    LoadData();
    Refresh();
    Broadcast(kTopPanelPathChanged, nullptr, nullptr);
}

void CTopPanel::OnFileNew() {
    if (CPersistObject* object = GetObjectA())
        object->Clean();
    // With the path empty, the next Save asks for a file name.
    mFilePath = "";
    Broadcast(kTopPanelPathChanged, nullptr, nullptr);
}

void CTopPanel::OnFileOpen() {
    CFilePrompter prompter;
    prompter.AddFilter(mFilterPattern, mFilterTitle);
    // A cancelled prompt leaves the object and the path untouched.
    if (!prompter.PromptOpen(false) || prompter.GetSelectedCount() == 0)
        return;
    CString extension;
    LoadData(prompter.GetFile(0, extension));
}

void CTopPanel::OnFileSaveAs() {
    CFilePrompter prompter;
    prompter.AddFilter(mFilterPattern, mFilterTitle);
    if (!prompter.PromptSaveAs() || prompter.GetSelectedCount() == 0)
        return;
    CString extension;
    // SaveData writes to mFilePath, so the chosen name must be stored before it runs.
    mFilePath = prompter.GetFile(0, extension);
    SaveData();
    Broadcast(kTopPanelPathChanged, nullptr, nullptr);
}

void CTopPanel::OnFileSave() {
    if (mFilePath.IsEmpty())
        OnFileSaveAs();
    else
        SaveData();
}

// The commands stay enabled even when there is no object.
void CTopPanel::OnUpdateFileCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
