/*
 * Fills an OPENFILENAMEA in the constructor, runs the system's open or save dialog on it, and
 * reads the answer back from the same structure. The name, extension and title getters all start
 * from GetPathName, which in turn uses the position walk when several files were chosen. The
 * result lives in one buffer of this object, so the getters and positions describe the latest
 * DoModal.
 */
#include "platform/mfc/CFileDialog.h"

#include "platform/mfc/CWinThread.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle(), m_szFileName() {
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof(m_ofn);
    // The structure points into this object's own buffers, which receive the result and must
    // outlive the dialog.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    // OFN_EXPLORER makes a multiple selection come back with null separators, the layout
    // GetNextPathName walks.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName)
        lstrcpynA(m_szFileName, lpszFileName, sizeof(m_szFileName));
    if (lpszFilter) {
        // The '|' separators become the terminators the system expects.
        m_strFilter = lpszFilter;
        // The length is taken before the separators are replaced; afterwards a string scan would
        // stop at the first one. "Text|*.txt||" has length 12 and becomes "Text", "*.txt" and an
        // empty string, each with its terminator. The two extra zeros end the list even if the
        // caller left out the closing bars.
        int n = m_strFilter.GetLength();
        LPSTR p = m_strFilter.GetBuffer(n + 1);
        p[n] = 0;
        p[n + 1] = 0;
        for (int i = 0; i < n; ++i)
            if (p[i] == '|')
                p[i] = 0;
        m_strFilter.ReleaseBuffer(n);
        // This points into m_strFilter, so that string must not change while the structure is in
        // use.
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal() {
    // Without a usable parent the application's main window becomes the owner, so that the dialog
    // still disables it while open.
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner && AfxGetMainWnd())
        owner = AfxGetMainWnd()->GetSafeHwnd();
    m_ofn.hwndOwner = owner;
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    // A null just before nFileOffset means that the folder and the names are separate strings, so
    // more than one file was chosen. For "C:\docs", "a.txt", "b.txt" the offset is 8 and character
    // 7 is the null. For a single file that character is a backslash and the buffer already holds
    // the full path.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 &&
        m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == 0) {
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    // With no backslash ReverseFind gives -1, and Mid(0) keeps the whole string.
    return path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last extension is cut: "report.old.txt" gives "report.old", and GetFileExt gives
    // "txt".
    return dot >= 0 ? name.Left(dot) : name;
}

POSITION CFileDialog::GetStartPosition() const {
    // A position is a pointer into the result buffer; null means nothing was chosen or the walk is
    // over.
    return m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    LPCSTR start = m_ofn.lpstrFile;
    LPCSTR current = reinterpret_cast<LPCSTR>(pos);
    // A multiple selection is the folder, then each name, each with its terminator.
    bool multiple =
        (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && start[m_ofn.nFileOffset - 1] == 0;
    if (!multiple) {
        pos = nullptr;
        return current;
    }
    // The first position points at the folder, so the walk steps over it to the first name.
    if (current == start)
        current = start + m_ofn.nFileOffset;
    CString folder = start;
    // A drive root such as "C:\" already ends in a backslash, other folders do not.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    CString path = folder + current;
    LPCSTR next = current + strlen(current) + 1;
    // An empty string ends the list. After "a.txt" the next character is the "b" of "b.txt" and
    // the walk goes on; after "b.txt" it is the null, and pos becomes null.
    pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return path;
}
