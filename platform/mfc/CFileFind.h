/*
 * Declares a wildcard search whose state is a find handle, two records and two flags. The
 * attribute tests all go through MatchesMask and, like the other getters, describe the current
 * match only. The handle belongs to the object, and the destructor closes it.
 */
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CTime.h"

// Walks the files that match a wildcard path. FindFile starts the search;
// each FindNextFile moves to the next match and tells whether one more follows.
class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    virtual BOOL FindFile(LPCSTR pstrName = nullptr, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    virtual CString GetRoot() const { return m_strRoot; }
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL GetCreationTime(CTime& refTime) const;
    BOOL GetLastAccessTime(CTime& refTime) const;

    // True when at least one bit of the mask is set, not necessarily all of them.
    BOOL MatchesMask(DWORD dwMask) const;
    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAA m_found;
    // Fetched one step early, so that FindNextFile can tell whether another match follows m_found.
    WIN32_FIND_DATAA m_next;
    BOOL m_bHasNext;
    BOOL m_bHasCurrent;
    CString m_strRoot;
};
