// CMap and the typed maps of the framework: hash maps walked with a POSITION.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

// Only the low 32 bits of a 64-bit pointer are kept. Keys that collide are still told apart,
// because a lookup compares the keys themselves.
template <class ARG_KEY> inline UINT HashKey(ARG_KEY key) { return static_cast<UINT>((DWORD_PTR)key); }

// Texts hash by their characters, so equal texts meet in one bucket.
inline UINT HashKey(LPCSTR key) {
    UINT hash = 0;
    // Each step multiplies by 33 and adds the character: "AB" gives 65 * 33 + 66 = 2211, which is
    // bucket 1 of 17.
    while (key && *key)
        hash = (hash << 5) + hash + static_cast<unsigned char>(*key++);
    return hash;
}
inline UINT HashKey(const CString& key) { return HashKey(static_cast<LPCSTR>(key)); }

// A hash table of singly linked chains that owns its nodes, which is why copying is deleted: two
// maps would free the same nodes. The table is made on the first insert and doesn't grow by
// itself, so a large map wants InitHashTable() before it is filled.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Adds nothing; rValue is left as it was when the key is absent.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        UINT hash;
        CAssoc* assoc = GetAssocAt(key, hash);
        if (!assoc)
            return FALSE;
        rValue = assoc->value;
        return TRUE;
    }
    // A missing key is inserted with a default value, so even reading through this can grow the
    // map. The reference lasts until the entry is removed, as nodes don't move.
    VALUE& operator[](ARG_KEY key) {
        UINT hash;
        CAssoc* assoc = GetAssocAt(key, hash);
        if (assoc)
            return assoc->value;
        if (!m_pHashTable)
            InitHashTable(m_nHashTableSize);
        assoc = new CAssoc{m_pHashTable[hash % m_nHashTableSize], hash, KEY(key), VALUE()};
        m_pHashTable[hash % m_nHashTableSize] = assoc;
        ++m_nCount;
        return assoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key) {
        if (!m_pHashTable)
            return FALSE;
        UINT hash = HashKey(key);
        // Walking the links rather than the nodes lets the first node of a chain be unhooked like
        // the others.
        for (CAssoc** link = &m_pHashTable[hash % m_nHashTableSize]; *link; link = &(*link)->pNext) {
            if ((*link)->key == key) {
                CAssoc* gone = *link;
                *link = gone->pNext;
                delete gone;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    // Frees the table too but keeps its size for the next insert. Objects that stored pointers
    // refer to are not deleted.
    void RemoveAll() {
        if (m_pHashTable) {
            for (UINT i = 0; i < m_nHashTableSize; ++i) {
                for (CAssoc* a = m_pHashTable[i]; a;) {
                    CAssoc* next = a->pNext;
                    delete a;
                    a = next;
                }
            }
            delete[] m_pHashTable;
        }
        m_pHashTable = nullptr;
        m_nCount = 0;
    }
    // Discards all entries. A size of 0 becomes 17, since the bucket index is a remainder by this
    // size.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        (void)bAllocNow;
        RemoveAll();
        m_nHashTableSize = hashSize ? hashSize : 17;
        m_pHashTable = new CAssoc*[m_nHashTableSize]();
    }

    POSITION GetStartPosition() const { return m_nCount ? BEFORE_START_POSITION : nullptr; }
    // Returns the entry at the position and moves on to the next one, so the returned key may be
    // removed during a walk, but not the entry the position now names. After the end of a chain
    // the search goes on with the following buckets: hash 2211 of 17 continues at bucket 2.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        CAssoc* assoc = reinterpret_cast<CAssoc*>(rNextPosition);
        if (rNextPosition == BEFORE_START_POSITION) {
            assoc = nullptr;
            for (UINT i = 0; i < m_nHashTableSize && !assoc; ++i)
                assoc = m_pHashTable[i];
        }
        if (!assoc) {
            rNextPosition = nullptr;
            return;
        }
        rKey = assoc->key;
        rValue = assoc->value;
        CAssoc* next = assoc->pNext;
        for (UINT i = assoc->nHashValue % m_nHashTableSize + 1; !next && i < m_nHashTableSize; ++i)
            next = m_pHashTable[i];
        rNextPosition = reinterpret_cast<POSITION>(next);
    }

private:
    // Sets hash even when nothing is found, because operator[] uses it to place the new node.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& hash) const {
        hash = HashKey(key);
        if (!m_pHashTable)
            return nullptr;
        for (CAssoc* a = m_pHashTable[hash % m_nHashTableSize]; a; a = a->pNext)
            if (a->key == key)
                return a;
        return nullptr;
    }

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};

class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
