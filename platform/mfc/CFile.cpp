/*
 * Wraps a Windows file handle and turns failed calls into CFileException. Open is the exception:
 * it returns FALSE and fills in the caller's record, while the constructor that opens a file
 * throws. The handle, the flag for closing it on destruction and the file name are the shared
 * state; Close and Abort reset the first two. Rename and Remove work on names alone.
 */
#include "platform/mfc/CFile.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// A handle passed in is not closed by the destructor, though Close and Abort still close it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile() {
    // This record lives on the stack; its contents are copied into the heap exception that is
    // thrown.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // Abort is used because it ignores errors, whereas Close could throw out of a destructor.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Reopening closes the current handle first, even one that was passed in.
    if (m_hFile != INVALID_HANDLE_VALUE)
        Abort();
    m_strFileName = lpszFileName;

    DWORD access = 0;
    // The low two bits choose the access; any value other than modeRead and modeWrite means both.
    switch (nOpenFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD share = 0;
    // Without one of the listed sharing flags the file is opened exclusively.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        share = 0;
        break;
    }
    DWORD creation = OPEN_EXISTING;
    // An existing file is emptied unless modeNoTruncate is given too; that flag has no effect
    // without modeCreate.
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    // Child processes can inherit the handle unless modeNoInherit is set.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

    HANDLE h = CreateFileA(lpszFileName, access, share, &sa, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError) {
            // The error code is read before any other call can overwrite it.
            DWORD error = GetLastError();
            pError->m_lOsError = static_cast<LONG>(error);
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(error));
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const {
    DWORD error = GetLastError();
    AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(error)),
                          static_cast<LONG>(error), m_strFileName);
}

void CFile::Close() {
    BOOL failed = FALSE;
    if (m_hFile != INVALID_HANDLE_VALUE)
        failed = !CloseHandle(m_hFile);
    // The members are reset before the throw, so the destructor cannot close the same handle a
    // second time.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (failed)
        ThrowLastError();
}

void CFile::Abort() {
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (!nCount)
        return 0;
    DWORD read = 0;
    // Reaching the end of the file is not an error: the count returned is simply smaller than
    // asked, or 0.
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (!nCount)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowLastError();
    // A write that succeeds but stores fewer bytes than asked is reported as a full disk.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

void CFile::Flush() {
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        ThrowLastError();
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    // Any origin other than end or current counts from the beginning.
    DWORD method = nFrom == end ? FILE_END : (nFrom == current ? FILE_CURRENT : FILE_BEGIN);
    if (!SetFilePointerEx(m_hFile, distance, &position, method))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    // Moving by zero from the current place reports the position without changing it.
    if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    ULONGLONG position = GetPosition();
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to be moved there
    // first.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
    // The old position is restored only if it still lies inside the file. With a new length of
    // 500, position 100 comes back, while 800 ends up at 500.
    if (position < dwNewLen)
        Seek(static_cast<LONGLONG>(position), begin);
}

CString CFile::GetFileName() const {
    int slash = m_strFileName.ReverseFind('\\');
    int other = m_strFileName.ReverseFind('/');
    if (other > slash)
        slash = other;
    // The name starts after the last separator of any kind: C:\dir/a.txt and C:a.txt both give
    // a.txt. Without a separator the index is -1, so Mid(0) returns the whole name.
    int colon = m_strFileName.ReverseFind(':');
    if (colon > slash)
        slash = colon;
    return m_strFileName.Mid(slash + 1);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    // On failure the exception carries the old name, not the new one.
    if (!MoveFileA(lpszOldName, lpszNewName)) {
        DWORD error = GetLastError();
        AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(error)),
                              static_cast<LONG>(error), lpszOldName);
    }
}

void CFile::Remove(LPCSTR lpszFileName) {
    // A missing file is a failure too and throws with the cause fileNotFound.
    if (!DeleteFileA(lpszFileName)) {
        DWORD error = GetLastError();
        AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(error)),
                              static_cast<LONG>(error), lpszFileName);
    }
}
