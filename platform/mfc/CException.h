// The framework's exceptions. They are thrown as pointers to heap objects
// (throw new CFileException...) and the catcher calls Delete.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

// Base of the exceptions. Derived classes supply their text by overriding GetErrorMessage;
// ReportError then shows it without changes.
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    // Pass FALSE for an object that is not on the heap, so that Delete leaves it alone.
    explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

    // Call it once when done with a caught pointer; the object may be gone afterwards.
    void Delete();
    // Returns FALSE when there is no text or no usable buffer. The help context, if asked for, is
    // set to 0.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr);
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

protected:
    BOOL m_bAutoDelete = TRUE;
    // Copies the text into the caller's buffer, truncated to fit.
    static BOOL CopyMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError);
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
};

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    // These are portable causes, numbered from 0 for none; OsErrorToException picks one for a
    // Windows code.
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    // With the defaults it serves as an empty record that CFile::Open fills in on failure.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
    static int OsErrorToException(LONG lOsError);

    int m_cause;
    // The Windows error code; values of 0 or below mean that no system text is looked up.
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);

int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
