// CArray and the typed arrays of the framework: a growable array of values.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

#include <new>
#include <utility>

// The first m_nSize elements are constructed and the rest of the buffer, up to m_nMaxSize, is raw
// memory. SetSize and RemoveAll keep this rule for the other methods, so elements are constructed
// and destroyed only there.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& other) : CObject() { Copy(other); }
    CArray& operator=(const CArray& other) {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~CArray() override { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }

    // Resizes; new elements are value-initialised. nGrowBy < 0 keeps the growth step.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize < 0)
            nNewSize = 0;
        if (nNewSize > m_nMaxSize) {
            // Without a growth step the buffer grows by an eighth of the size, held between 4 and
            // 1024: a full array of 100 gets 12 more and has room for 112, one of 10 gets 4, one
            // of 10000 gets 1024.
            INT_PTR grow =
                m_nGrowBy > 0 ? m_nGrowBy : (m_nSize / 8 < 4 ? 4 : (m_nSize / 8 > 1024 ? 1024 : m_nSize / 8));
            INT_PTR capacity = m_nMaxSize + grow;
            if (capacity < nNewSize)
                capacity = nNewSize;
            TYPE* data = static_cast<TYPE*>(::operator new(sizeof(TYPE) * capacity));
            for (INT_PTR i = 0; i < m_nSize; ++i) {
                // Each element is moved to the new buffer and its old copy destroyed at once, so
                // pointers and references into the array are invalid after growth.
                new (&data[i]) TYPE(std::move(m_pData[i]));
                m_pData[i].~TYPE();
            }
            ::operator delete(m_pData);
            m_pData = data;
            m_nMaxSize = capacity;
        }
        // At most one of these two loops runs: the first when growing, the second when shrinking.
        // Shrinking keeps the buffer.
        for (INT_PTR i = m_nSize; i < nNewSize; ++i)
            new (&m_pData[i]) TYPE();
        for (INT_PTR i = nNewSize; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        m_nSize = nNewSize;
    }
    void FreeExtra() {
        if (m_nSize == m_nMaxSize)
            return;
        // The new capacity is the larger of the size and one growth step: 50 elements in a buffer
        // for 62, with no step set, end up in a buffer for 50.
        CArray copy(*this);
        RemoveAll();
        Copy(copy);
    }
    // Unlike SetSize(0) this also frees the buffer; the growth step survives.
    void RemoveAll() {
        for (INT_PTR i = 0; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        ::operator delete(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    }

    // Returns a copy and checks no range; the index must lie between 0 and GetUpperBound().
    TYPE GetAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[nIndex]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }
    TYPE operator[](INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[nIndex]; }

    // Writing beyond the end fills the gap with value-initialised elements: index 6 in an array of
    // 3 gives size 7, with 3 to 5 empty. A negative index is ignored.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0)
            return;
        TYPE value = newElement; // the argument may live in this array
        if (nIndex >= m_nSize)
            SetSize(nIndex + 1);
        m_pData[nIndex] = value;
    }
    INT_PTR Add(ARG_TYPE newElement) {
        INT_PTR index = m_nSize;
        SetAtGrow(index, newElement);
        return index;
    }
    INT_PTR Append(const CArray& src) {
        INT_PTR old = m_nSize;
        // SetSize would also change src.m_nSize here: appending [1, 2] to itself, the loop would
        // run to 4 and write past the end.
        if (&src == this) {
            CArray copy(src);
            return Append(copy);
        }
        SetSize(m_nSize + src.m_nSize);
        for (INT_PTR i = 0; i < src.m_nSize; ++i)
            m_pData[old + i] = src.m_pData[i];
        return old;
    }
    void Copy(const CArray& src) {
        if (&src == this)
            return;
        // Existing elements are assigned over rather than rebuilt, and the buffer is reused when
        // large enough. The growth step of src is not taken over.
        SetSize(src.m_nSize);
        for (INT_PTR i = 0; i < src.m_nSize; ++i)
            m_pData[i] = src.m_pData[i];
    }

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount <= 0)
            return;
        // Copied first because newElement may refer to an element that SetSize moves or the shift
        // overwrites.
        TYPE value = newElement;
        if (nIndex >= m_nSize) {
            SetSize(nIndex + nCount);
        } else {
            INT_PTR old = m_nSize;
            SetSize(m_nSize + nCount);
            // Goes from the end downwards: inserting one element at 1 in [a, b, c] moves c to 3,
            // then b to 2. Upwards, b would overwrite c before it was moved.
            for (INT_PTR i = old - 1; i >= nIndex; --i)
                m_pData[i + nCount] = std::move(m_pData[i]);
        }
        for (INT_PTR i = 0; i < nCount; ++i)
            m_pData[nIndex + i] = value;
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (!pNewArray || pNewArray->GetSize() == 0)
            return;
        // The pointer may be this very array, so the source is copied before the insertion changes
        // it.
        CArray copy(*pNewArray);
        InsertAt(nStartIndex, copy.m_pData[0], copy.GetSize());
        for (INT_PTR i = 0; i < copy.GetSize(); ++i)
            m_pData[nStartIndex + i] = copy.m_pData[i];
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
            return;
        // Cuts the count to what is there: size 5, index 3 and count 10 remove 2 elements.
        if (nCount > m_nSize - nIndex)
            nCount = m_nSize - nIndex;
        for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i)
            m_pData[i] = std::move(m_pData[i + nCount]);
        // The survivors have moved down, so the surplus is at the end, where SetSize destroys it.
        SetSize(m_nSize - nCount);
    }

protected:
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    // 0 selects the automatic growth computed in SetSize.
    INT_PTR m_nGrowBy = 0;
};

class CStringArray : public CArray<CString, LPCSTR> {
    DECLARE_DYNAMIC(CStringArray)
public:
    using CArray::Add;
    // The using line keeps the LPCSTR version visible beside this one, and the qualified call
    // selects that version instead of calling itself.
    INT_PTR Add(const CString& s) { return CArray::Add(s); }
};

// Holds bare pointers: removing elements or destroying the array does not delete what they point
// to.
class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

// As with CPtrArray, the objects stay with their owner and must be deleted separately.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};

// A CPtrArray or CObArray whose elements are typed pointers.
template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    // Views the stored pointer in place as a TYPE, so that it can be assigned through the
    // reference. No address adjustment takes place, so in a CObArray the CObject part must lie at
    // the start of the class.
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAtGrow(nIndex, ptr); }
    INT_PTR Add(TYPE ptr) { return BASE_CLASS::Add(ptr); }
    void InsertAt(INT_PTR nIndex, TYPE ptr, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, ptr, nCount); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    // Indexing a non-const array goes through ElementAt even for reading, while a const array uses
    // the static_cast in GetAt.
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};
