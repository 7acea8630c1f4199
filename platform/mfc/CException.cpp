/*
 * Builds the message texts of the framework's exceptions, maps Windows error codes to file error
 * causes and supplies the functions that throw. ReportError asks the virtual GetErrorMessage for a
 * text and falls back to more general ones. The throw helpers create exceptions on the heap, and
 * the catcher ends their life with Delete.
 */
#include "platform/mfc/CException.h"

#include <stdio.h>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::CopyMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError) {
    if (!lpszError || !nMaxError)
        return FALSE;
    // lstrcpynA always terminates and counts the terminator: with room for 5, "File: x" becomes
    // "File".
    lstrcpynA(lpszError, text, nMaxError);
    return TRUE;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    // The base class has no text of its own. It empties the buffer so that a caller ignoring the
    // result still reads a valid string.
    if (lpszError && nMaxError)
        *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    char text[512];
    // The exception's own text comes first, then the caller's message id, then a fixed sentence.
    if (GetErrorMessage(text, sizeof(text)))
        return AfxMessageBox(text, nType);
    if (nMessageID)
        return AfxMessageBox(nMessageID, nType);
    return AfxMessageBox("An unexpected error occurred.", nType);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    char system[256] = "";
    // The default of -1 and the value 0 carry no system text. Inserts are ignored because no
    // arguments are supplied for them.
    if (m_lOsError > 0)
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, m_lOsError, 0,
                       system, sizeof(system), nullptr);
    CString text;
    text.Format("%s: %s", m_strFileName.IsEmpty() ? "File" : (LPCSTR)m_strFileName,
                system[0] ? system : "file error");
    // System messages end with a line break, which would show in the message box.
    text.TrimRight();
    return CopyMessage(text, lpszError, nMaxError);
}

// Several codes can share one cause, and unlisted ones become generic, so the exact code survives
// only in m_lOsError. The cause hardIO is never returned.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return generic;
    }
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }
// The name is copied into the exception's CString, so the caller's buffer need not outlive the
// throw.
void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
