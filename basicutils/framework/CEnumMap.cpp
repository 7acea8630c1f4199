/*
 * Maps the numbers of an enumerated property to texts and back. The map owns heap-allocated pairs
 * through a list of plain pointers, so copying clones them and Reset deletes them. Pointers from
 * Find and GetAt last until Reset, assignment to the map or its destruction.
 */
#include "basicutils/framework/CEnumMap.h"

#include "basicutils/framework/UStringUtils.h"

#include <cstring>

CEnumPair::CEnumPair() : mValue(0), mText() {}

CEnumPair::CEnumPair(const CEnumPair& other) : mValue(other.mValue) {
    std::memcpy(mText, other.mText, sizeof mText);
}

CEnumPair& CEnumPair::operator=(const CEnumPair& other) {
    mValue = other.mValue;
    // Unlike memcpy, memmove allows source and target to be the same, as in self-assignment.
    std::memmove(mText, other.mText, sizeof mText);
    return *this;
}

CEnumPair::~CEnumPair() {}

void CEnumPair::SetText(const char* text) {
    // strncpy adds no NUL when it fills its limit. For a 300-byte text it copies 255 bytes and the
    // last zero written here ends the string; null text leaves it empty.
    std::memset(mText, 0, sizeof mText);
    if (text)
        std::strncpy(mText, text, sizeof mText - 1);
}

CEnumMap::CEnumMap() {}

CEnumMap::CEnumMap(const CEnumMap& other) { CopyPairs(other); }

CEnumMap& CEnumMap::operator=(const CEnumMap& other) {
    // Without this check Reset would delete the pairs about to be copied.
    if (this == &other)
        return *this;
    Reset();
    CopyPairs(other);
    return *this;
}

CEnumMap::~CEnumMap() { Reset(); }

void CEnumMap::CopyPairs(const CEnumMap& other) {
    for (int i = 0; i < other.GetCount(); ++i)
        mPairs.Add(new CEnumPair(*other.GetAt(i)));
}

void CEnumMap::Add(LONG value, const char* text) {
    CEnumPair* pair = new CEnumPair;
    pair->SetValue(value);
    pair->SetText(text);
    mPairs.Add(pair);
}

CEnumPair* CEnumMap::Find(LONG value) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->GetValue() == value)
            return GetAt(i);
    return nullptr;
}

CEnumPair* CEnumMap::Find(const char* text) const {
    for (int i = 0; i < GetCount(); ++i)
        if (UStringUtils::strcmp(GetAt(i)->GetText(), text) == 0)
            return GetAt(i);
    return nullptr;
}

void CEnumMap::Reset() {
    for (int i = 0; i < GetCount(); ++i)
        delete GetAt(i);
    mPairs.RemoveAll();
}
