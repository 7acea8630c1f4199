/*
 * A string class that is a single pointer wide, so it can be passed wherever an LPCSTR is expected
 * at no cost. The inline accessors read straight through that pointer, while the header in front
 * of the characters is reached through the private GetData. The comparison operators at the end
 * all reduce to Compare and so share its ordinal, case-sensitive order.
 */
#pragma once

#include "platform/mfc/AfxCore.h"

// A text of ANSI characters with value semantics. The object is a single
// pointer to the characters; length and capacity live just before them.
class CString {
public:
    CString();
    CString(const CString& other);
    // A pointer whose high bits are zero (MAKEINTRESOURCE) loads that string resource.
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);
    CString(LPCWSTR psz);
    CString(const unsigned char* psz);
    CString(char ch, int nRepeat = 1);
    ~CString();

    int GetLength() const;
    // Goes by the stored length and not by the first character, so a text that begins with a null
    // character but has a length does not count as empty.
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    // The index is not checked here or in operator[]; the caller keeps it within the text.
    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch);
    // Hands out the internal pointer without a copy. It stays usable only while this object lives
    // and its buffer is not replaced.
    operator LPCSTR() const { return m_pchData; }

    CString& operator=(const CString& other);
    CString& operator=(LPCSTR psz);
    CString& operator=(LPCWSTR psz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(char ch);
    CString& operator+=(const CString& s);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);

    // Non-members, so a plain pointer or character can stand on the left. At least one operand of
    // the first + in a chain must be a CString: in date + " " + time the first sum is a CString,
    // which then takes the next operand.
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Ordinal comparisons; CompareNoCase folds ASCII letters.
    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;
    // Comparisons by the rules of the user's locale.
    int Collate(LPCSTR psz) const;
    int CollateNoCase(LPCSTR psz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR pszCharSet) const;
    CString SpanExcluding(LPCSTR pszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR pszTargets);
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR pszTargets);

    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int nStart) const;
    int Find(LPCSTR pszSub) const { return Find(pszSub, 0); }
    int Find(LPCSTR pszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    // printf formatting with the Win32 meaning of the size prefixes: "l" is
    // 32 bits, "I64" 64 bits and "I" pointer-sized.
    void Format(LPCSTR pszFormat, ...);
    void Format(UINT nFormatID, ...);
    void FormatV(LPCSTR pszFormat, va_list args);

    BOOL LoadString(UINT nID);

    // As in MFC, the caller writes characters directly through the returned pointer, so the stored
    // length can be stale until ReleaseBuffer sets it. The default of -1 there asks for the length
    // to be measured up to the terminator.
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra();

private:
    // Left incomplete here, so code including this header cannot depend on the layout of the block
    // in front of the characters.
    struct Data;
    Data* GetData() const;
    void AllocBuffer(int nLength);
    void Release();
    void Assign(LPCSTR pch, int nLength);
    void Append(LPCSTR pch, int nLength);
    void SetLength(int nLength);

    // Handed out with no null test by the accessors above, so it must point at terminated text
    // even when the string is empty.
    char* m_pchData;
};

// The right operand reaches Compare as a bare pointer, so its stored length plays no part in the
// result.
inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// With the pointer on the left the operands are swapped and the test is mirrored: for "abc" <
// CString("abd"), Compare sees "abd" against "abc", returns a positive value, and the result is
// true.
inline bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

// Formats with the Win32 meaning of the printf size prefixes (see CString::Format).
int AfxFormatV(char* buffer, size_t size, LPCSTR pszFormat, va_list args);
