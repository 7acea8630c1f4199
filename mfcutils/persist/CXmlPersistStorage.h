#pragma once

#include "basicutils/framework/CPersistStorage.h"
#include <afx.h>

class CXmlElement;

// The state of one XML save: the target file and the element being filled.
class CXmlWriter {
public:
    explicit CXmlWriter(const char* path);
    CXmlWriter(const CXmlWriter& other);
    CXmlWriter& operator=(const CXmlWriter& other);
    // An unclosed tree is discarded unwritten.
    virtual ~CXmlWriter();

    void Enter(const char* key);
    void Leave();
    void Add(const char* key, const char* text);

    const CString& GetPath() const { return mPath; }
    bool IsWritten() const { return mWritten; }

private:
    void Discard();

    CString mPath;
    CXmlElement* mCurrent;
    bool mWritten;
};

// Saves an object tree as an XML file: every object an element named after its
// key, every non-zero value a child element with its text. The file is written
// when the outermost object closes, completely or not at all.
class CXmlPersistStorage : public CPersistStorage {
public:
    // The root element is named by the first EnterObject; root is not used.
    CXmlPersistStorage(const char* root, const char* path);
    CXmlPersistStorage(const CXmlPersistStorage& other);
    CXmlPersistStorage& operator=(const CXmlPersistStorage& other);
    ~CXmlPersistStorage() override;

    using CPersistStorage::Load;
    using CPersistStorage::Save;

    void EnterObject(const char* key) override;
    void LeaveObject() override;

    void Save(const char* key, const CHandle& value) override;
    void Save(const char* key, const char* text) override;
    void Save(const char* key, float value) override;
    void Save(const char* key, double value) override;
    void Save(const char* key, LONG value) override;
    void Save(const char* key, ULONG value) override;
    void Save(const char* key, short value) override;
    void Save(const char* key, unsigned short value) override;
    void Save(const char* key, bool value) override;
    void Save(const char* key, char value) override;
    void Save(const char* key, unsigned char value) override;
    void Save(const char* key, const void* bytes, ULONG len) override;

    // Integers as "%d" of their 32 bits; nothing for 0.
    void SaveValue(const char* key, ULONG value);
    // Nothing for a null or empty text.
    void SaveString(const char* key, const char* text);

    // True once the root closed and the whole file replaced the old one; a
    // failed write leaves the old file as it was.
    bool IsWritten() const { return mWriter.IsWritten(); }

private:
    CXmlWriter mWriter;
};
