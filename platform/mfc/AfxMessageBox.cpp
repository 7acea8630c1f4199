/*
 * Shows a message box from a text or a string resource id; the id form loads the text and passes
 * it to the text form.
 */
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    // The application's caption when there is one, else the program's file name.
    CWinApp* app = AfxGetApp();
    if (app)
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    HWND owner = GetActiveWindow();
    char title[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, title, sizeof(title));
    // C:\bin\tool.exe is shown as tool.exe; a title without a backslash is used whole.
    LPCSTR name = strrchr(title, '\\');
    return MessageBoxA(owner, lpszText, name ? name + 1 : title, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}
