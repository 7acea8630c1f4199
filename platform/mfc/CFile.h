/*
 * Declares an object that holds one Win32 file handle together with the path kept for it. Opening,
 * reading, writing, seeking and closing are virtual, so a derived class can put other storage
 * behind the same calls. The two seek helpers go through the virtual Seek and so follow whatever
 * an override does.
 */
#pragma once

#include "platform/mfc/CException.h"

// A Win32 file handle. Open reports failures by its result (and optionally a
// CFileException filled in); the other operations throw CFileException.
class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // The share modes are values of one field, not separate bits: shareDenyRead (0x30) equals
        // shareExclusive | shareDenyWrite. Compare the field as a whole; modeRead and shareCompat
        // are 0 and cannot be detected with &.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = (int)0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE hFile);
    // Opens the file or throws CFileException.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;

    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    // A copy would put the same handle in two objects, and closing one would leave the other with
    // a dead handle.
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    [[noreturn]] void ThrowLastError() const;
};
