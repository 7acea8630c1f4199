/*
 * Implements an ANSI text that owns one heap block: a header with length and capacity, followed
 * directly by the characters, so m_pchData can serve as a plain C string. Texts without a block
 * point at one shared empty text, which is neither freed nor given characters. Copies are deep,
 * and changes pass through a few primitives that allocate, set the length, assign or append.
 * Callers may write into the block themselves between GetBuffer and ReleaseBuffer, which restores
 * the length. Formatting measures first and then writes, after translating Win32 size prefixes for
 * the C library.
 */
#include "platform/mfc/CString.h"

#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CException.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

// Sits immediately before the characters, so chars() is simply the address after the header. Both
// lengths leave out the terminator, for which NewBlock adds one byte.
struct CString::Data {
    int nDataLength;
    int nAllocLength;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// The shared empty text: never written except its terminator, which stays 0.
struct EmptyString {
    // The fields must keep the order and types of CString::Data, because GetData steps back from
    // chars and reads them as that header.
    int nDataLength = 0;
    int nAllocLength = 0;
    char chars[4] = {0, 0, 0, 0};
};
EmptyString gEmpty;

char* EmptyChars() { return gEmpty.chars; }

int SafeLength(LPCSTR psz) { return psz ? static_cast<int>(strlen(psz)) : 0; }

// Folds A to Z only, independent of the locale; accented letters keep their case.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The block of a text: a header and nAlloc characters with the terminator.
// A text that cannot be allocated raises the memory exception, as in MFC,
// rather than handing back null.
void* NewBlock(size_t header, long long nAlloc) {
    // The size arrives as long long so that a sum beyond int can be rejected here before it is
    // narrowed.
    if (nAlloc < 0 || nAlloc > INT_MAX)
        AfxThrowMemoryException();
    void* block = malloc(header + static_cast<size_t>(nAlloc) + 1);
    if (!block)
        AfxThrowMemoryException();
    return block;
}

} // namespace

// Valid for the shared empty text too, since its lengths also lie right before its characters.
// m_pchData must therefore never be null.
CString::Data* CString::GetData() const { return reinterpret_cast<Data*>(m_pchData) - 1; }

CString::CString() : m_pchData(EmptyChars()) {}

// m_pchData has to point at a valid text before Assign runs, because Assign and Release read the
// header behind it.
CString::CString(const CString& other) : m_pchData(EmptyChars()) {
    Assign(other.m_pchData, other.GetLength());
}

CString::CString(LPCSTR psz) : m_pchData(EmptyChars()) {
    // A pointer value that fits in 16 bits is a string resource ID made by MAKEINTRESOURCE, not an
    // address: the value 101 loads string 101. Null is excluded and gives an empty text.
    if (psz && IS_INTRESOURCE(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else
        Assign(psz, SafeLength(psz));
}

CString::CString(LPCSTR pch, int nLength) : m_pchData(EmptyChars()) {
    // The source is not searched for a terminator, so nLength characters must be readable. Null or
    // a length of zero or less gives an empty text.
    Assign(pch, pch && nLength > 0 ? nLength : 0);
}

CString::CString(LPCWSTR psz) : m_pchData(EmptyChars()) { *this = psz; }

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(char ch, int nRepeat) : m_pchData(EmptyChars()) {
    if (nRepeat > 0) {
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, nRepeat);
    }
}

CString::~CString() { Release(); }

// Leaves the object on the shared empty text, so it stays usable and a second call does nothing.
void CString::Release() {
    if (m_pchData != EmptyChars())
        free(GetData());
    m_pchData = EmptyChars();
}

// Makes room for nLength characters; the current text is lost.
void CString::AllocBuffer(int nLength) {
    // A length of zero gives the block back, whereas Empty keeps it for reuse.
    if (nLength <= 0) {
        Release();
        return;
    }
    if (m_pchData == EmptyChars() || GetData()->nAllocLength < nLength) {
        // The new block is obtained before the old one is freed, so if the allocation throws, the
        // text is unchanged.
        Data* data = static_cast<Data*>(NewBlock(sizeof(Data), nLength));
        data->nAllocLength = nLength;
        Release();
        m_pchData = data->chars();
    }
    SetLength(nLength);
}

// Does not check nLength: it must lie between 0 and nAllocLength. The shared empty text is skipped
// so that its length stays 0.
void CString::SetLength(int nLength) {
    if (m_pchData == EmptyChars())
        return;
    GetData()->nDataLength = nLength;
    m_pchData[nLength] = 0;
}

void CString::Assign(LPCSTR pch, int nLength) {
    if (nLength <= 0) {
        Empty();
        return;
    }
    // AllocBuffer could free the source or put the terminator into it. Assigning "abcdef" from
    // offset 2 would set index 4 to 0 and lose the 'e' before memcpy reads it. The copy lies
    // outside this text, so the recursion ends after one step.
    if (pch >= m_pchData && pch <= m_pchData + GetLength()) {
        // The source lies inside this text: copy it first.
        CString copy(pch, nLength);
        Assign(copy.m_pchData, nLength);
        return;
    }
    AllocBuffer(nLength);
    memcpy(m_pchData, pch, nLength);
}

void CString::Append(LPCSTR pch, int nLength) {
    if (nLength <= 0)
        return;
    int old = GetLength();
    if (m_pchData != EmptyChars() && GetData()->nAllocLength >= old + nLength) {
        // memmove, because pch may point into this same block.
        memmove(m_pchData + old, pch, nLength);
        SetLength(old + nLength);
        return;
    }
    long long needed = static_cast<long long>(old) + nLength;
    if (needed > INT_MAX)
        AfxThrowMemoryException();
    // Reserves half as much again, so that repeated appends seldom reallocate: 10 characters plus
    // 10 need 20 and get room for 30. The cap keeps the capacity within int.
    long long grown = needed + needed / 2;
    int alloc = static_cast<int>(grown > INT_MAX ? INT_MAX : grown);
    Data* data = static_cast<Data*>(NewBlock(sizeof(Data), alloc));
    data->nAllocLength = alloc;
    memcpy(data->chars(), m_pchData, old);
    memcpy(data->chars() + old, pch, nLength);
    // Released only after both copies, since pch may point into the old block.
    Release();
    m_pchData = data->chars();
    SetLength(old + nLength);
}

int CString::GetLength() const { return GetData()->nDataLength; }

// Keeps the block and its capacity for the next text; FreeExtra gives the memory back.
void CString::Empty() {
    if (m_pchData != EmptyChars())
        SetLength(0);
}

void CString::SetAt(int nIndex, char ch) {
    // Positions outside the text are ignored, which also protects the terminator at index
    // GetLength().
    if (nIndex >= 0 && nIndex < GetLength())
        m_pchData[nIndex] = ch;
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_pchData, other.GetLength());
    return *this;
}

// Unlike the constructor, this does not accept a resource ID: psz must be null or point to text.
CString& CString::operator=(LPCSTR psz) {
    Assign(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator=(LPCWSTR psz) {
    // With -1 as the source length the count includes the terminator, so L"abc" gives 4. A result
    // of 0 or 1 covers null, a failed conversion and an empty text.
    int n = psz ? WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (n <= 1) {
        Empty();
        return *this;
    }
    AllocBuffer(n - 1);
    // Writes n bytes with the terminator; they fit because AllocBuffer(n - 1) reserves one byte
    // more.
    WideCharToMultiByte(CP_ACP, 0, psz, -1, m_pchData, n, nullptr, nullptr);
    SetLength(n - 1);
    return *this;
}

CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }

CString& CString::operator=(char ch) {
    Assign(&ch, 1);
    return *this;
}

CString& CString::operator+=(const CString& s) {
    if (&s == this) {
        CString copy(s);
        Append(copy.m_pchData, copy.GetLength());
    } else {
        Append(s.m_pchData, s.GetLength());
    }
    return *this;
}

CString& CString::operator+=(LPCSTR psz) {
    int n = SafeLength(psz);
    if (n && psz >= m_pchData && psz <= m_pchData + GetLength()) {
        CString copy(psz, n);
        Append(copy.m_pchData, n);
    } else {
        Append(psz, n);
    }
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

namespace {

// A copy of a with b appended: the body of every concatenation.
template <class A, class B> CString Joined(const A& a, const B& b) {
    // A left operand of type LPCSTR passes through the constructor, so it may be a string resource
    // ID; the right operand may not.
    CString r(a);
    r += b;
    return r;
}

} // namespace

CString operator+(const CString& a, const CString& b) { return Joined(a, b); }
CString operator+(const CString& a, LPCSTR b) { return Joined(a, b); }
CString operator+(LPCSTR a, const CString& b) { return Joined(a, b); }
CString operator+(const CString& a, char b) { return Joined(a, b); }
CString operator+(char a, const CString& b) { return Joined(a, b); }

int CString::Compare(LPCSTR psz) const { return strcmp(m_pchData, psz ? psz : ""); }

int CString::CompareNoCase(LPCSTR psz) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;; ++a, ++b) {
        // Compared as unsigned values, so that characters from 0x80 up sort after ASCII and not
        // before it.
        int ca = static_cast<unsigned char>(FoldCase(static_cast<char>(*a)));
        int cb = static_cast<unsigned char>(FoldCase(static_cast<char>(*b)));
        // Equal characters that are zero mean both texts have ended. "ab" against "ABC" ends with
        // 0 - 'c', a negative result.
        if (ca != cb || !ca)
            return ca - cb;
    }
}

int CString::Collate(LPCSTR psz) const {
    // CompareStringA answers 1, 2 or 3, so subtracting CSTR_EQUAL (2) gives -1, 0 or 1; a failed
    // call gives -2. The order follows the user's locale and can differ between machines.
    return CompareStringA(LOCALE_USER_DEFAULT, 0, m_pchData, -1, psz ? psz : "", -1) - CSTR_EQUAL;
}

int CString::CollateNoCase(LPCSTR psz) const {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_pchData, -1, psz ? psz : "", -1) -
           CSTR_EQUAL;
}

// A start beyond the end makes the count negative, which the other overload turns into an empty
// text: length 5 and nFirst 7 give -2.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - (nFirst < 0 ? 0 : nFirst)); }

CString CString::Mid(int nFirst, int nCount) const {
    int len = GetLength();
    // The start is moved to 0 without shortening the count, so Mid(-2, 3) gives the first three
    // characters.
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0 || nFirst >= len)
        return CString();
    // Compared by subtraction, because nFirst + nCount could overflow when a caller passes a very
    // large count.
    if (nCount > len - nFirst)
        nCount = len - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    int len = GetLength();
    if (nCount <= 0)
        return CString();
    if (nCount >= len)
        return *this;
    return CString(m_pchData + len - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR pszCharSet) const {
    return Left(static_cast<int>(strspn(m_pchData, pszCharSet ? pszCharSet : "")));
}

CString CString::SpanExcluding(LPCSTR pszCharSet) const {
    // A null set becomes "", which stops nothing, so the whole text is returned; in SpanIncluding
    // the same set gives an empty text.
    return Left(static_cast<int>(strcspn(m_pchData, pszCharSet ? pszCharSet : "")));
}

void CString::MakeUpper() {
    // The check keeps the call away from the shared empty text. The conversion follows the
    // system's rules and so, unlike FoldCase, can change accented letters.
    if (GetLength())
        CharUpperBuffA(m_pchData, GetLength());
}

void CString::MakeLower() {
    if (GetLength())
        CharLowerBuffA(m_pchData, GetLength());
}

void CString::MakeReverse() {
    for (int i = 0, j = GetLength() - 1; i < j; ++i, --j) {
        char c = m_pchData[i];
        m_pchData[i] = m_pchData[j];
        m_pchData[j] = c;
    }
}

int CString::Replace(char chOld, char chNew) {
    int count = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < GetLength(); ++i)
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            ++count;
        }
    return count;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew) {
    int oldLen = SafeLength(pszOld);
    if (!oldLen)
        return 0;
    CString result;
    int count = 0;
    LPCSTR start = m_pchData;
    // The search resumes after the match and looks at the original text, so replacing "a" with
    // "aa" ends. Matches do not overlap: in "aaa", replacing "aa" with "b" gives "ba" and a count
    // of 1.
    for (LPCSTR hit; (hit = strstr(start, pszOld)) != nullptr; start = hit + oldLen, ++count) {
        result.Append(start, static_cast<int>(hit - start));
        result += pszNew;
    }
    // Without a match the text and its block stay as they were. The result is built aside, so
    // pszOld and pszNew may point into this text.
    if (count) {
        result += start;
        *this = result;
    }
    return count;
}

int CString::Remove(char ch) {
    int len = GetLength(), kept = 0;
    // Compacts in place: kept never passes i, so no character is overwritten before it is read.
    // Removing 'a' from "banana" leaves "bnn" and returns 3.
    for (int i = 0; i < len; ++i)
        if (m_pchData[i] != ch)
            m_pchData[kept++] = m_pchData[i];
    SetLength(kept);
    return len - kept;
}

int CString::Insert(int nIndex, char ch) {
    // A zero character makes an empty text, so nothing is inserted.
    char text[2] = {ch, 0};
    return Insert(nIndex, text);
}

int CString::Insert(int nIndex, LPCSTR psz) {
    int len = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > len)
        nIndex = len;
    // Built in a separate text so that psz may point into this one. The index has been confined to
    // 0 to len, so a large one appends.
    CString result(m_pchData, nIndex);
    result += psz;
    result.Append(m_pchData + nIndex, len - nIndex);
    *this = result;
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    int len = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < len) {
        if (nCount > len - nIndex)
            nCount = len - nIndex;
        // Closes the gap with the characters after it; SetLength then writes the terminator.
        // Delete(1, 2) on "abcdef" moves 3 characters and leaves "adef".
        memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, len - nIndex - nCount);
        SetLength(len - nCount);
    }
    return GetLength();
}

void CString::TrimLeft() {
    int n = 0;
    while (n < GetLength() && IsSpace(m_pchData[n]))
        ++n;
    // Counts first and deletes once, so the rest of the text moves a single time.
    Delete(0, n);
}

void CString::TrimLeft(char chTarget) {
    int n = 0;
    while (n < GetLength() && m_pchData[n] == chTarget)
        ++n;
    Delete(0, n);
}

void CString::TrimLeft(LPCSTR pszTargets) {
    if (pszTargets)
        Delete(0, static_cast<int>(strspn(m_pchData, pszTargets)));
}

void CString::TrimRight() {
    int n = GetLength();
    while (n > 0 && IsSpace(m_pchData[n - 1]))
        --n;
    SetLength(n);
}

void CString::TrimRight(char chTarget) {
    int n = GetLength();
    while (n > 0 && m_pchData[n - 1] == chTarget)
        --n;
    SetLength(n);
}

void CString::TrimRight(LPCSTR pszTargets) {
    int n = GetLength();
    // The test for a nonzero character is needed because strchr also finds the terminator of
    // pszTargets, so a zero in the text would match any set.
    while (pszTargets && n > 0 && m_pchData[n - 1] && strchr(pszTargets, m_pchData[n - 1]))
        --n;
    SetLength(n);
}

int CString::Find(char ch, int nStart) const {
    // A zero character is refused because strchr would find the terminator and report a position
    // past the text.
    if (nStart < 0 || nStart >= GetLength() || !ch)
        return -1;
    LPCSTR hit = strchr(m_pchData + nStart, ch);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CString::Find(LPCSTR pszSub, int nStart) const {
    // A start equal to the length is allowed here, unlike in the character search, so an empty
    // pszSub is found at the end.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    LPCSTR hit = strstr(m_pchData + nStart, pszSub);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const {
    for (int i = GetLength() - 1; i >= 0; --i)
        if (m_pchData[i] == ch)
            return i;
    return -1;
}

int CString::FindOneOf(LPCSTR pszCharSet) const {
    if (!pszCharSet)
        return -1;
    size_t n = strcspn(m_pchData, pszCharSet);
    // strcspn stops at the terminator when nothing matches, so a zero at n means not found.
    return m_pchData[n] ? static_cast<int>(n) : -1;
}

// Returns the length the full output needs, without the terminator, even if the buffer is too
// small. A null buffer of size 0 thus only measures. pszFormat must not be null.
int AfxFormatV(char* buffer, size_t size, LPCSTR pszFormat, va_list args) {
    // Rewrite the Win32 size prefixes into the C library's.
    CString format;
    for (LPCSTR p = pszFormat; *p;) {
        if (*p != '%') {
            format += *p++;
            continue;
        }
        format += *p++;
        // Copies "%%" as a pair, so that the second sign is not taken for the start of a
        // conversion.
        if (*p == '%') {
            format += *p++;
            continue;
        }
        // Flags, width and precision pass through unchanged. The check on *p comes first because
        // strchr would match the terminator and run past the end.
        while (*p && strchr("-+ #0123456789.*", *p))
            format += *p++;
        // Turns "%-8I64d" into "%-8lld". The longer prefixes are tested before the plain I, which
        // would otherwise match them.
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            format += "ll";
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'I') {
            format += 'z';
            p += 1;
        } else if (p[0] == 'l' && p[1] != 'l' && p[1] && strchr("diouxX", p[1])) {
            p += 1; // a Win32 long is 32 bits
        } else if (p[0] == 'h' && p[1] && strchr("sc", p[1])) {
            p += 1; // narrow text in an ANSI build
        }
        while (*p && strchr("hlLqjzt", *p))
            format += *p++;
        // Copies the conversion letter, or nothing when the format ends early.
        if (*p)
            format += *p++;
    }
    return vsnprintf(buffer, size, format, args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args) {
    if (!pszFormat) {
        Empty();
        return;
    }
    va_list measure;
    // Formatting uses up a va_list, so the measuring pass works on a copy and args stays fresh for
    // the second pass.
    va_copy(measure, args);
    int n = AfxFormatV(nullptr, 0, pszFormat, measure);
    va_end(measure);
    if (n <= 0) {
        Empty();
        return;
    }
    // Formats into a separate text because an argument may point into this one, as when a text is
    // formatted with itself.
    CString result;
    result.AllocBuffer(n);
    AfxFormatV(result.m_pchData, n + 1, pszFormat, args);
    *this = result;
}

void CString::Format(LPCSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...) {
    CString format;
    // If the string is not found, format is empty and this text becomes empty too.
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID) {
    // String resources are stored in blocks of 16 numbered from 1, so the module is looked up by
    // block: ID 101 lies in block (101 >> 4) + 1 = 7.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA((nID >> 4) + 1), RT_STRING);
    // A string table entry holds at most 65535 characters.
    for (int size = 256;; size *= 4) {
        // A result that fills the buffer may have been cut off, so the load is repeated with four
        // times the room, from 256 up to 65536. Fewer than size characters means the string is
        // complete.
        int n = ::LoadStringA(module, nID, GetBuffer(size), size + 1);
        if (n < size || size >= 65536) {
            // A failed load passes 0, which empties the text; a negative length would make
            // ReleaseBuffer measure the old contents.
            ReleaseBuffer(n > 0 ? n : 0);
            return n > 0;
        }
    }
}

// Keeps the current text and makes room for at least nMinBufLength characters plus the terminator.
// The pointer holds only until the text is next reallocated, and ReleaseBuffer must follow if the
// length changed.
LPSTR CString::GetBuffer(int nMinBufLength) {
    int len = GetLength();
    if (nMinBufLength < len)
        nMinBufLength = len;
    if (m_pchData == EmptyChars() || GetData()->nAllocLength < nMinBufLength) {
        // Here the caller gets the shared empty text, which must not be written to.
        if (nMinBufLength <= 0)
            return m_pchData;
        Data* data = static_cast<Data*>(NewBlock(sizeof(Data), nMinBufLength));
        data->nAllocLength = nMinBufLength;
        memcpy(data->chars(), m_pchData, len + 1);
        Release();
        m_pchData = data->chars();
        GetData()->nDataLength = len;
    }
    return m_pchData;
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    // Characters beyond the old length are undefined until the caller fills them in.
    SetLength(nNewLength);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (m_pchData == EmptyChars())
        return;
    int alloc = GetData()->nAllocLength;
    // A negative length means that the caller wrote a terminated text to be measured. The search
    // stops at the capacity, so a missing terminator cannot lead past the block.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_pchData, alloc));
    if (nNewLength > alloc)
        nNewLength = alloc;
    SetLength(nNewLength);
}

void CString::FreeExtra() {
    if (m_pchData != EmptyChars() && GetData()->nAllocLength > GetLength()) {
        // The old block has to be released before assigning, or Assign would simply reuse it with
        // its spare room. The assignment then allocates exactly GetLength() characters, or none
        // for an empty text.
        CString copy(m_pchData, GetLength());
        Release();
        *this = copy;
    }
}
