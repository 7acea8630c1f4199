/*
 * Sets up what the derived programs share and answers their standard menu commands. InitInstance
 * prepares the name, registry key, log and splash window in that order, and ExitInstance gives up
 * the log. Cut, copy, paste, clear and select all act through UEditCommands, which their update
 * handlers also ask whether the menu item applies; undo and redo stay disabled here. The about,
 * web and help commands hand over to the about dialog or to UShellUtils::Open.
 */
#include "mfcutils/dialogs/CSelvaneApp.h"
#include "mfcutils/dialogs/CAboutDialog.h"

#include "mfcutils/app/CDebugLogger.h"
#include "mfcutils/app/CSplashWindow.h"
#include "mfcutils/app/UEditCommands.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UApplicationUtils.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

const char* const CSelvaneApp::kRegistryKey = "Selvane";
const char* const CSelvaneApp::kHelpFile = "help.chm";

BEGIN_MESSAGE_MAP(CSelvaneApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
END_MESSAGE_MAP()

CSelvaneApp::CSelvaneApp() : CWinApp(nullptr), mApplicationId(0), mLogger(nullptr), mSplashBitmap(0) {}

CSelvaneApp::~CSelvaneApp() {
    // A program that never ran ExitInstance still closes its log.
    delete mLogger;
    mLogger = nullptr;
}

BOOL CSelvaneApp::InitInstance() {
    ::InitCommonControls();
    // The framework's own name goes; the profile and the message boxes use this one.
    free(const_cast<char*>(m_pszAppName));
    // The copy has to come from the malloc family, since CWinApp releases the name with free. It
    // is made before SetRegistryKey, which takes the profile name from it.
    m_pszAppName = strdup(UApplicationUtils::GetShortApplicationName(StApplicationId::Id()));
    SetRegistryKey(kRegistryKey);
    mLogger = new CDebugLogger;
    // A derived constructor must have set mSplashBitmap before this point, or 0 is passed.
    CSplashWindow::SplashWindow(mSplashBitmap, kSplashSeconds);
    Enable3dControls();
    return TRUE;
}

int CSelvaneApp::ExitInstance() {
    delete mLogger;
    // Cleared so that the destructor's delete finds null and does not free the logger twice.
    mLogger = nullptr;
    return CWinApp::ExitInstance();
}

void CSelvaneApp::About() { CAboutDialog::About(); }

void CSelvaneApp::Web() { UShellUtils::Open(UWebAddresses::kHomePageAddress); }

void CSelvaneApp::TryApplication(DWORD applicationId) {
    UShellUtils::Open(UWebAddresses::GetApplicationAddress(applicationId));
}

void CSelvaneApp::OnAppAbout() { About(); }

void CSelvaneApp::OnEditUndo() {}

// Command routing asks the active view and frame before the application, so one that handles undo
// itself overrides this disabled state.
void CSelvaneApp::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CSelvaneApp::OnEditRedo() {}

void CSelvaneApp::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CSelvaneApp::OnEditCut() { UEditCommands::SendToFocus(WM_CUT); }

void CSelvaneApp::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(UEditCommands::HasSelection()); }

void CSelvaneApp::OnEditCopy() { UEditCommands::SendToFocus(WM_COPY); }

void CSelvaneApp::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(UEditCommands::HasSelection()); }

void CSelvaneApp::OnEditPaste() { UEditCommands::SendToFocus(WM_PASTE); }

void CSelvaneApp::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(UEditCommands::AcceptsText()); }

void CSelvaneApp::OnEditClear() { UEditCommands::Clear(); }

void CSelvaneApp::OnUpdateEditClear(CCmdUI* pCmdUI) { pCmdUI->Enable(UEditCommands::CanClear()); }

void CSelvaneApp::OnEditSelectAll() { UEditCommands::SelectAll(); }

void CSelvaneApp::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(UEditCommands::CanSelectAll()); }

void CSelvaneApp::OnHelpFinder() {
    // Quoted, so a program folder with blanks opens as one path.
    CString path = "\"" + UDirectoryUtils::GetAppDirectory() + kHelpFile + "\"";
    UShellUtils::Open(path);
}
