// FTP over the system's WinInet: a session, its connections and remote files.
// Failures are thrown as CInternetException.
#pragma once

#include "platform/mfc/CFile.h"

#include <wininet.h>

#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG

// Carries a Win32 or WinInet error code, from which GetErrorMessage builds the text only when
// asked.
class CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)
public:
    explicit CInternetException(DWORD dwError) : m_dwError(dwError), m_dwContext(0) {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    DWORD m_dwError;
    // Starts at 0 and is set by AfxThrowInternetException. It tells which operation failed when
    // callers use different contexts; errors from CInternetFile's own calls carry 0.
    DWORD_PTR m_dwContext;
};

// Throws a CInternetException of the error (GetLastError when 0).
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

class CFtpConnection;
class CInternetFile;

// Owns the root WinInet handle that connections are opened from. Keep it alive until its
// connections are gone, because they keep a plain pointer to it. The constructor does not throw; a
// null HINTERNET shows that opening failed.
class CInternetSession : public CObject {
    DECLARE_DYNAMIC(CInternetSession)
public:
    explicit CInternetSession(LPCSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCSTR pstrProxyName = nullptr,
                              LPCSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
    ~CInternetSession() override;

    // Can be called more than once, since the handle is cleared after closing. Called from the
    // destructor, it runs this class's version, not a derived override.
    virtual void Close();
    // A new connection the caller owns; throws when the server cannot be reached or refuses the login.
    CFtpConnection* GetFtpConnection(LPCSTR pstrServer, LPCSTR pstrUserName = nullptr,
                                     LPCSTR pstrPassword = nullptr,
                                     INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                     BOOL bPassive = FALSE);
    BOOL SetOption(DWORD dwOption, DWORD dwValue);
    DWORD_PTR GetContext() const { return m_dwContext; }
    operator HINTERNET() const { return m_hSession; }

protected:
    HINTERNET m_hSession;
    // Handed to each connection made by GetFtpConnection, and so to the exception if connecting
    // fails.
    DWORD_PTR m_dwContext;

private:
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;
};

// Holds the connection handle and what it was made with, but does not connect: the handle stays
// null until a derived constructor such as CFtpConnection's sets it.
class CInternetConnection : public CObject {
    DECLARE_DYNAMIC(CInternetConnection)
public:
    CInternetConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                        DWORD_PTR dwContext);
    ~CInternetConnection() override;

    virtual void Close();
    CInternetSession* GetSession() const { return m_pSession; }
    CString GetServerName() const { return m_strServerName; }
    operator HINTERNET() const { return m_hConnection; }

protected:
    HINTERNET m_hConnection;
    // Borrowed: neither closed nor deleted by the connection.
    CInternetSession* m_pSession;
    CString m_strServerName;
    // The port as requested, so it stays 0 when the service default was used.
    INTERNET_PORT m_nPort;
    DWORD_PTR m_dwContext;

private:
    CInternetConnection(const CInternetConnection&) = delete;
    CInternetConnection& operator=(const CInternetConnection&) = delete;
};

class CFtpConnection : public CInternetConnection {
    DECLARE_DYNAMIC(CFtpConnection)
public:
    // Connects at once; throws CInternetException on failure.
    CFtpConnection(CInternetSession* pSession, LPCSTR pstrServer, LPCSTR pstrUserName = nullptr,
                   LPCSTR pstrPassword = nullptr, DWORD_PTR dwContext = 0,
                   INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, BOOL bPassive = FALSE);

    // A remote file the caller owns, for reading (GENERIC_READ) or writing (GENERIC_WRITE).
    CInternetFile* OpenFile(LPCSTR pstrFileName, DWORD dwAccess = GENERIC_READ,
                            DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY, DWORD_PTR dwContext = 1);
    BOOL PutFile(LPCSTR pstrLocalFile, LPCSTR pstrRemoteFile, DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY,
                 DWORD_PTR dwContext = 1);
    BOOL GetFile(LPCSTR pstrRemoteFile, LPCSTR pstrLocalFile, BOOL bFailIfExists = TRUE,
                 DWORD dwAttributes = FILE_ATTRIBUTE_NORMAL, DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY,
                 DWORD_PTR dwContext = 1);
    BOOL Remove(LPCSTR pstrFileName);
    BOOL Rename(LPCSTR pstrExisting, LPCSTR pstrNew);
    BOOL CreateDirectory(LPCSTR pstrDirName);
    BOOL RemoveDirectory(LPCSTR pstrDirName);
    BOOL SetCurrentDirectory(LPCSTR pstrDirName);
    BOOL GetCurrentDirectory(CString& strDirName) const;
};

// Presents a remote file through the CFile interface. It takes over the handle passed to the
// constructor and closes it in Close, Abort or the destructor, whichever comes first.
class CInternetFile : public CFile {
    DECLARE_DYNAMIC(CInternetFile)
public:
    CInternetFile(HINTERNET hFile, LPCSTR pstrFileName, CInternetConnection* pConnection, BOOL bReadMode);
    ~CInternetFile() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Close() override;
    void Abort() override;
    // Write hands its bytes straight to WinInet and this class keeps no buffer, so there is
    // nothing to send here.
    void Flush() override {}
    ULONGLONG GetLength() const override;
    operator HINTERNET() const { return m_hInternet; }

protected:
    HINTERNET m_hInternet;
    // Borrowed; closing the file leaves the connection open for the next one.
    CInternetConnection* m_pConnection;
    BOOL m_bReadMode;
};
