/*
 * Carries out FTP work through WinInet handles, each closed by the object that holds it. A session
 * opens first, a connection logs in through it, and a file is opened on the connection, so they
 * should be released in the reverse order. Opening, reading, writing and closing a file report
 * failure by throwing, while the whole-file and directory commands return FALSE and leave the
 * reason in GetLastError.
 */
#include "platform/mfc/CInternetSession.h"

#include <stdio.h>

IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)
IMPLEMENT_DYNAMIC(CInternetConnection, CObject)
IMPLEMENT_DYNAMIC(CFtpConnection, CInternetConnection)
IMPLEMENT_DYNAMIC(CInternetFile, CFile)

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
    // With dwError 0 the reason is read from GetLastError, so call this directly after the failed
    // function, before another call can replace the value. The exception is thrown as a pointer,
    // and handlers have to catch it as one.
    CInternetException* e = new CInternetException(dwError ? dwError : GetLastError());
    e->m_dwContext = dwContext;
    throw e;
}

BOOL CInternetException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    char text[512] = "";
    // WinInet keeps its message texts in its own module, so that is searched along with the
    // system's table. Inserts are ignored because no arguments are passed to fill them.
    HMODULE wininet = GetModuleHandleA("wininet.dll");
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             wininet, m_dwError, 0, text, sizeof(text), nullptr);
    if (!n)
        snprintf(text, sizeof(text), "Internet error %u.", static_cast<unsigned>(m_dwError));
    // System messages end in a line break, which is trimmed before the text is copied out.
    CString message(text);
    message.TrimRight();
    return CopyMessage(message, lpszError, nMaxError);
}

CInternetSession::CInternetSession(LPCSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCSTR pstrProxyName, LPCSTR pstrProxyBypass, DWORD dwFlags)
    : m_hSession(nullptr), m_dwContext(dwContext) {
    // Without an agent name the program's file name is sent: C:\Apps\tool.exe gives tool.exe. A
    // path with no backslash is used whole.
    if (!pstrAgent) {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        LPCSTR name = strrchr(path, '\\');
        m_hSession =
            InternetOpenA(name ? name + 1 : path, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    } else {
        m_hSession = InternetOpenA(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    }
    // A session that could not open fails its first connection, which reports why.
}

CInternetSession::~CInternetSession() { Close(); }

void CInternetSession::Close() {
    if (m_hSession)
        InternetCloseHandle(m_hSession);
    m_hSession = nullptr;
}

// Passes the value as a DWORD, so it suits only options of that type, such as
// INTERNET_OPTION_CONNECT_TIMEOUT.
BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue) {
    return InternetSetOptionA(m_hSession, dwOption, &dwValue, sizeof(dwValue));
}

CFtpConnection* CInternetSession::GetFtpConnection(LPCSTR pstrServer, LPCSTR pstrUserName,
                                                   LPCSTR pstrPassword, INTERNET_PORT nPort, BOOL bPassive) {
    return new CFtpConnection(this, pstrServer, pstrUserName, pstrPassword, m_dwContext, nPort, bPassive);
}

CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                                         DWORD_PTR dwContext)
    : m_hConnection(nullptr), m_pSession(pSession), m_strServerName(pstrServer), m_nPort(nPort),
      m_dwContext(dwContext) {}

CInternetConnection::~CInternetConnection() { Close(); }

void CInternetConnection::Close() {
    if (m_hConnection)
        InternetCloseHandle(m_hConnection);
    m_hConnection = nullptr;
}

CFtpConnection::CFtpConnection(CInternetSession* pSession, LPCSTR pstrServer, LPCSTR pstrUserName,
                               LPCSTR pstrPassword, DWORD_PTR dwContext, INTERNET_PORT nPort, BOOL bPassive)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext) {
    HINTERNET session = pSession ? static_cast<HINTERNET>(*pSession) : nullptr;
    // No WinInet call has failed at this point, so the error code is given explicitly instead of
    // being read from GetLastError.
    if (!session)
        AfxThrowInternetException(dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    // Port 0, INTERNET_INVALID_PORT_NUMBER, selects the default for the service, 21 for FTP.
    // Passive mode has the client open the data connection too, which firewalls often require.
    m_hConnection = InternetConnectA(session, pstrServer, nPort, pstrUserName, pstrPassword,
                                     INTERNET_SERVICE_FTP, bPassive ? INTERNET_FLAG_PASSIVE : 0, dwContext);
    // Throwing from the constructor still runs the base destructor, which finds a null handle and
    // closes nothing.
    if (!m_hConnection)
        AfxThrowInternetException(dwContext);
}

CInternetFile* CFtpConnection::OpenFile(LPCSTR pstrFileName, DWORD dwAccess, DWORD dwFlags,
                                        DWORD_PTR dwContext) {
    // WinInet allows one open file per connection: until it is closed, other FTP commands on this
    // connection fail.
    HINTERNET file = FtpOpenFileA(m_hConnection, pstrFileName, dwAccess, dwFlags, dwContext);
    if (!file)
        AfxThrowInternetException(dwContext);
    return new CInternetFile(file, pstrFileName, this, dwAccess == GENERIC_READ);
}

// Copies a whole file in one call. Like GetFile and the commands below, it returns FALSE on
// failure and does not throw.
BOOL CFtpConnection::PutFile(LPCSTR pstrLocalFile, LPCSTR pstrRemoteFile, DWORD dwFlags,
                             DWORD_PTR dwContext) {
    return FtpPutFileA(m_hConnection, pstrLocalFile, pstrRemoteFile, dwFlags, dwContext);
}

BOOL CFtpConnection::GetFile(LPCSTR pstrRemoteFile, LPCSTR pstrLocalFile, BOOL bFailIfExists,
                             DWORD dwAttributes, DWORD dwFlags, DWORD_PTR dwContext) {
    return FtpGetFileA(m_hConnection, pstrRemoteFile, pstrLocalFile, bFailIfExists, dwAttributes, dwFlags,
                       dwContext);
}

BOOL CFtpConnection::Remove(LPCSTR pstrFileName) { return FtpDeleteFileA(m_hConnection, pstrFileName); }

BOOL CFtpConnection::Rename(LPCSTR pstrExisting, LPCSTR pstrNew) {
    return FtpRenameFileA(m_hConnection, pstrExisting, pstrNew);
}

BOOL CFtpConnection::CreateDirectory(LPCSTR pstrDirName) {
    return FtpCreateDirectoryA(m_hConnection, pstrDirName);
}

BOOL CFtpConnection::RemoveDirectory(LPCSTR pstrDirName) {
    return FtpRemoveDirectoryA(m_hConnection, pstrDirName);
}

BOOL CFtpConnection::SetCurrentDirectory(LPCSTR pstrDirName) {
    return FtpSetCurrentDirectoryA(m_hConnection, pstrDirName);
}

BOOL CFtpConnection::GetCurrentDirectory(CString& strDirName) const {
    char dir[MAX_PATH] = "";
    // Holds the buffer size going in and the length coming out. On failure the caller's string is
    // emptied, not left with its old value.
    DWORD size = sizeof(dir);
    BOOL ok = FtpGetCurrentDirectoryA(m_hConnection, dir, &size);
    strDirName = ok ? dir : "";
    return ok;
}

CInternetFile::CInternetFile(HINTERNET hFile, LPCSTR pstrFileName, CInternetConnection* pConnection,
                             BOOL bReadMode)
    : m_hInternet(hFile), m_pConnection(pConnection), m_bReadMode(bReadMode) {
    m_strFileName = pstrFileName;
}

// Uses Abort, which ignores errors, because a destructor must not throw. After writing, call Close
// first to learn whether the upload succeeded.
CInternetFile::~CInternetFile() { Abort(); }

// May return fewer bytes than asked for. A result of 0 for a nonzero nCount means the end of the
// file, while an error throws.
UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
    DWORD read = 0;
    if (!InternetReadFile(m_hInternet, lpBuf, nCount, &read))
        AfxThrowInternetException(0);
    return read;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount) {
    // The whole block goes out, in as many calls as the connection takes.
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    while (nCount > 0) {
        DWORD written = 0;
        if (!InternetWriteFile(m_hInternet, p, nCount, &written))
            AfxThrowInternetException(0);
        // A call that succeeds but takes nothing would make this loop run forever, so it counts as
        // a lost connection.
        if (written == 0)
            AfxThrowInternetException(0, ERROR_INTERNET_CONNECTION_ABORTED);
        // Moves past the bytes taken: of 1000 bytes, if 600 go out first, the next call starts at
        // offset 600 with 400 left.
        p += written;
        nCount -= written;
    }
}

void CInternetFile::Close() {
    if (!m_hInternet)
        return;
    HINTERNET h = m_hInternet;
    // Cleared before the handle is closed, so that after a throw the object counts as closed and
    // the destructor does not close the handle again.
    m_hInternet = nullptr;
    // Closing a written file completes the transfer; a refusal is a failed upload.
    if (!InternetCloseHandle(h))
        AfxThrowInternetException(0);
}

void CInternetFile::Abort() {
    if (m_hInternet)
        InternetCloseHandle(m_hInternet);
    m_hInternet = nullptr;
}

ULONGLONG CInternetFile::GetLength() const {
    DWORD high = 0;
    DWORD low = FtpGetFileSize(m_hInternet, &high);
    // Joins the two halves of the size: high 1 and low 5 give 4294967296 + 5 = 4294967301. The
    // widening has to come before the shift, or the high half would be lost.
    return (static_cast<ULONGLONG>(high) << 32) | low;
}
