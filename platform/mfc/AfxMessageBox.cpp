#include "platform/mfc/CException.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    HWND owner = GetActiveWindow();
    char title[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, title, sizeof(title));
    LPCSTR name = strrchr(title, '\\');
    return MessageBoxA(owner, lpszText, name ? name + 1 : title, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}
