/*
 * Searches a folder with the Win32 find functions while staying one record ahead. FindFile puts
 * the first match in m_next without making it current; FindNextFile moves it to m_found and
 * fetches the one after. The getters read only m_found, so they give empty results until
 * FindNextFile has been called once.
 */
#include "platform/mfc/CFileFind.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind()
    : m_hFind(INVALID_HANDLE_VALUE), m_found(), m_next(), m_bHasNext(FALSE), m_bHasCurrent(FALSE) {}

CFileFind::~CFileFind() { Close(); }

// Resetting the handle and both flags makes a second Close harmless and lets FindFile reuse the
// object.
void CFileFind::Close() {
    if (m_hFind != INVALID_HANDLE_VALUE)
        FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasNext = m_bHasCurrent = FALSE;
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD) {
    Close();
    CString pattern = pstrName ? pstrName : "*.*";
    m_hFind = FindFirstFileA(pattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHasNext = TRUE;
    int slash = pattern.ReverseFind('\\');
    int other = pattern.ReverseFind('/');
    if (other > slash)
        slash = other;
    // The root keeps its separator: "C:\dir\*.txt" gives "C:\dir\", "C:*.txt" gives "C:", and a
    // bare "*.txt" gives an empty root, so paths stay relative.
    if (slash < 0)
        slash = pattern.ReverseFind(':');
    m_strRoot = slash >= 0 ? pattern.Left(slash + 1) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_bHasNext)
        return FALSE;
    // FALSE comes back together with the last match, which is still valid. With a.txt and b.txt
    // the first call makes a.txt current and returns TRUE, the second makes b.txt current and
    // returns FALSE. A loop must therefore use the current file before it tests the result.
    m_found = m_next;
    m_bHasCurrent = TRUE;
    m_bHasNext = ::FindNextFileA(m_hFind, &m_next);
    return m_bHasNext;
}

ULONGLONG CFileFind::GetLength() const {
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
    // High 1 and low 5 give 4294967301.
    return m_bHasCurrent ? (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const { return m_bHasCurrent ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
    if (!m_bHasCurrent)
        return CString();
    CString root = m_strRoot;
    if (!root.IsEmpty() && root[root.GetLength() - 1] != '\\' && root[root.GetLength() - 1] != '/' &&
        root[root.GetLength() - 1] != ':')
        root += '\\';
    return root + m_found.cFileName;
}

CString CFileFind::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    if (!m_bHasCurrent)
        return FALSE;
    refTime = CTime(m_found.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
    if (!m_bHasCurrent)
        return FALSE;
    refTime = CTime(m_found.ftCreationTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
    if (!m_bHasCurrent)
        return FALSE;
    refTime = CTime(m_found.ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    return m_bHasCurrent && (m_found.dwFileAttributes & dwMask);
}

BOOL CFileFind::IsDots() const {
    return m_bHasCurrent && IsDirectory() &&
           (!strcmp(m_found.cFileName, ".") || !strcmp(m_found.cFileName, ".."));
}
