#pragma once

#include "basicutils/framework/CPointerList.h"

// One value of an enumerated property and its text.
class CEnumPair {
public:
    enum : DWORD {
        kTextSize = 256 // 255 bytes of text and a NUL
    };

    CEnumPair();
    CEnumPair(const CEnumPair& other);
    CEnumPair& operator=(const CEnumPair& other);
    virtual ~CEnumPair();

    void SetValue(LONG value) { mValue = value; }
    LONG GetValue() const { return mValue; }
    // Longer texts are cut to 255 bytes.
    void SetText(const char* text);
    const char* GetText() const { return mText; }

private:
    LONG mValue;
    char mText[kTextSize];
};

// The value and text pairs of an enumerated property, in the order of Add.
class CEnumMap {
public:
    CEnumMap();
    CEnumMap(const CEnumMap& other);
    CEnumMap& operator=(const CEnumMap& other);
    virtual ~CEnumMap();

    // No duplicate check: Find gives the first pair added.
    void Add(LONG value, const char* text);
    CEnumPair* Find(LONG value) const;
    CEnumPair* Find(const char* text) const;
    void Reset();

    int GetCount() const { return mPairs.GetItemCount(); }
    CEnumPair* GetAt(int index) const { return static_cast<CEnumPair*>(mPairs.GetAt(index)); }

private:
    void CopyPairs(const CEnumMap& other);

    CPointerList mPairs;
};
