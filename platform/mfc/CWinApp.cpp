/*
 * Starts, runs and ends the program around its one application object, and stores its settings.
 * The constructor registers the object in gApp, AfxWinInit fills in the names and start
 * parameters, and AfxWinMain then drives InitInstance, Run and ExitInstance. The profile methods
 * share one switch: with m_pszRegistryKey set they use the registry, otherwise the ini file
 * m_pszProfileName. Message boxes look for an owner among the main window and its popups.
 */
#include "platform/mfc/CWinApp.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "platform/mfc/afxres.h"

#include <stdlib.h>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

// A plain pointer: constant-initialised, so a global application object may set it.
CWinApp* gApp = nullptr;

// strdup allocates with malloc, which matches the free in FreeText; null stays null.
char* Duplicate(LPCSTR text) { return text ? strdup(text) : nullptr; }

// Clearing the pointer makes a second call harmless, since free accepts null.
void FreeText(LPCSTR& text) {
    free(const_cast<char*>(text));
    text = nullptr;
}

// Whether the window is the owner or one of the popups it owns, however deep.
bool OwnedBy(HWND window, HWND owner) {
    // The window itself counts as owned. For a box owned by a dialog owned by the main window, the
    // walk goes box, dialog, main and answers true.
    for (; window; window = ::GetWindow(window, GW_OWNER))
        if (window == owner)
            return true;
    return false;
}

// The window of the program the user sees: of the main window and its
// popups, the one highest on the screen that takes input. A box owned by a
// window under another of them (the main window under its progress dialog)
// would open behind it. Tool windows (a tool tip that shows over everything)
// take no input: a box they owned would leave the window the user works in
// enabled under it.
HWND VisibleOwner(HWND main) {
    // The walk starts at the top of the screen order and goes down, so the first match is the
    // highest one.
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
        if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && OwnedBy(window, main) &&
            !(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
            return window;
    // Nothing qualifies when, say, the main window is hidden or disabled and has no usable popup.
    return main;
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(Duplicate(lpszAppName)), m_pszExeName(nullptr), m_pszRegistryKey(nullptr),
      m_pszProfileName(nullptr), m_pszHelpFilePath(nullptr), m_hInstance(nullptr), m_hPrevInstance(nullptr),
      m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL) {
    // The first object constructed wins; a later one does not replace it.
    if (!gApp)
        gApp = this;
    m_hThread = GetCurrentThread();
    // AfxGetThread compares this id to recognise the application's thread before AfxWinInit has
    // stored the object in the thread state.
    m_nThreadID = GetCurrentThreadId();
    // The object is usually a global, so Delete must not free it.
    m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
    FreeText(m_pszAppName);
    FreeText(m_pszExeName);
    FreeText(m_pszRegistryKey);
    FreeText(m_pszProfileName);
    FreeText(m_pszHelpFilePath);
    if (gApp == this)
        gApp = nullptr;
    m_hThread = nullptr; // the pseudo handle is not closed
}

CWinApp* AfxGetApp() { return gApp; }

// The empty text covers only a missing application; the name itself can be null until AfxWinInit
// supplies one.
LPCSTR AfxGetAppName() { return gApp ? gApp->m_pszAppName : ""; }

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

// After the loop ends m_msgCur is WM_QUIT, whose wParam is the code given to PostQuitMessage.
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() {
    // Without a main window nothing could ever end the loop.
    if (!m_pMainWnd)
        PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

// An active window that belongs to the main window's family, or no active window at all, is
// replaced by the highest usable one of that family. An active window outside the family stays the
// owner.
int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    HWND owner = ::GetActiveWindow();
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (main && (!owner || OwnedBy(owner, main)))
        owner = VisibleOwner(main);
    return ::MessageBoxA(owner, lpszPrompt, m_pszAppName ? m_pszAppName : "", nType);
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
    return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
    return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

// Switches all profile calls to the registry. The profile name is reset to the application name,
// because it now names a subkey and no longer an ini file.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    FreeText(m_pszRegistryKey);
    m_pszRegistryKey = Duplicate(lpszRegistryKey);
    FreeText(m_pszProfileName);
    m_pszProfileName = Duplicate(m_pszAppName ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

// Opens Software\<key>\<profile name>, creating the last two levels if missing. The caller closes
// the result, which is null without a registry key or on failure. The parent keys can be closed at
// once, as an open subkey does not depend on them.
HKEY CWinApp::GetAppRegistryKey() {
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    HKEY software = nullptr, company = nullptr, app = nullptr;
    DWORD disposition;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE | KEY_READ, &software) == ERROR_SUCCESS) {
        if (RegCreateKeyExA(software, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE | KEY_READ, nullptr, &company, &disposition) == ERROR_SUCCESS) {
            RegCreateKeyExA(company, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE | KEY_READ, nullptr, &app, &disposition);
            RegCloseKey(company);
        }
        RegCloseKey(software);
    }
    return app;
}

// The section is created if missing, even when the caller only wants to read. The caller closes
// the returned key.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY section = nullptr;
    DWORD disposition;
    RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                    &section, &disposition);
    RegCloseKey(app);
    return section;
}

// A missing value or one of another type gives the default. Negative numbers survive the unsigned
// trip: -5 is stored as 0xFFFFFFFB and becomes -5 again when the caller converts the result to
// int.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    if (!m_pszRegistryKey)
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return static_cast<UINT>(nDefault);
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG r = RegQueryValueExA(section, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(section);
    return (r == ERROR_SUCCESS && type == REG_DWORD) ? value : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (!m_pszRegistryKey) {
        CString text;
        text.Format("%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LONG r = RegSetValueExA(section, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof(value));
    RegCloseKey(section);
    return r == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    if (!lpszDefault)
        lpszDefault = "";
    if (!m_pszRegistryKey) {
        // Texts from the ini file are cut at 4095 characters.
        char text[4096];
        ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, text, sizeof(text), m_pszProfileName);
        return text;
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return lpszDefault;
    // The default stands until a text has been read completely.
    CString result = lpszDefault;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and learns only type and size; the second one fetches the
    // data.
    if (RegQueryValueExA(section, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        CString value;
        char* buffer = value.GetBuffer(static_cast<int>(size));
        if (RegQueryValueExA(section, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS) {
            buffer[size] = 0; // a stored value need not carry its terminator
            value.ReleaseBuffer();
            result = value;
        }
    }
    RegCloseKey(section);
    return result;
}

// The ini function gives null entries and values the same meaning by itself; the registry branch
// has to tell the three cases apart.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    if (!m_pszRegistryKey)
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (!lpszEntry) {
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        // RegDeleteKeyA refuses a key that still has subkeys, and the result is then FALSE.
        LONG r = RegDeleteKeyA(app, lpszSection);
        RegCloseKey(app);
        return r == ERROR_SUCCESS;
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    // A text is stored with its terminator, so "abc" takes 4 bytes. Removing an entry that does
    // not exist gives FALSE.
    LONG r;
    if (!lpszValue)
        r = RegDeleteValueA(section, lpszEntry);
    else
        r = RegSetValueExA(section, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                           static_cast<DWORD>(strlen(lpszValue) + 1));
    RegCloseKey(section);
    return r == ERROR_SUCCESS;
}

// WM_CLOSE lets the main window refuse or ask first. If it is destroyed, CWnd::OnNcDestroy posts
// the quit message that ends Run.
void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// Names the program has already set are kept. The executable name must come first, as the other
// two fall back on it.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    AfxSetInstanceHandle(hInstance);
    CWinApp* app = AfxGetApp();
    if (!app)
        return TRUE;
    app->m_hInstance = hInstance;
    app->m_hPrevInstance = hPrevInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    AfxGetThreadState()->m_pThread = app;

    // From C:\Apps\Tool.exe the name becomes Tool.exe and then Tool; the ini file is then
    // Tool.INI.
    char path[MAX_PATH] = "";
    GetModuleFileNameA(hInstance, path, MAX_PATH);
    char* name = strrchr(path, '\\');
    name = name ? name + 1 : path;
    char* dot = strrchr(name, '.');
    if (dot)
        *dot = 0;
    if (!app->m_pszExeName)
        app->m_pszExeName = strdup(name);
    if (!app->m_pszAppName) {
        CString title;
        app->m_pszAppName = strdup(title.LoadString(AFX_IDS_APP_TITLE) ? (LPCSTR)title : app->m_pszExeName);
    }
    if (!app->m_pszProfileName) {
        CString ini = CString(app->m_pszExeName) + ".INI";
        app->m_pszProfileName = strdup(ini);
    }
    return TRUE;
}

void AfxWinTerm() { AfxDeleteTempMaps(); }

// Returns -1 if the program has no application object or cannot initialise. A failed InitInstance
// skips Run but still goes through ExitInstance, so cleanup placed there runs either way.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    int result = -1;
    CWinApp* app = AfxGetApp();
    if (!app || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || !app->InitApplication()) {
        AfxWinTerm();
        return result;
    }
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    } else {
        result = app->Run();
    }
    AfxWinTerm();
    return result;
}

BOOL AfxInitRichEdit() {
    // Both generations: templates name "RICHEDIT" or "RichEdit20A".
    static HMODULE riched32 = LoadLibraryA("riched32.dll");
    static HMODULE riched20 = LoadLibraryA("riched20.dll");
    return riched32 != nullptr || riched20 != nullptr;
}
