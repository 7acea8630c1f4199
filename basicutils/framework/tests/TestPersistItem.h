/*
 * Provides test helpers: a listener that collects notification codes, and small persisted items
 * that can be saved, loaded, cloned and cleaned. SaveSelf and LoadSelf handle the base part first
 * and then the same fields in the same order, which a storage read by position relies on.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistStorage.h"

#include <string>
#include <vector>

// Records the codes of the notifications it hears.
class CodeRecorder : public CListener {
public:
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        codes.push_back(code);
        return true;
    }
    std::vector<LONG> codes;
};

// A small persisted class for the tests: a value and a name, registered as 'tsti'.
class TestPersistItem : public CPersistObject {
public:
    enum : LONG { kType = 'tsti' };

    explicit TestPersistItem(LONG value = 0, const char* name = "") : mValue(value), mName(name) {}
    TestPersistItem(const TestPersistItem& other) = default;
    // Copies only the value and the name; loadedVersion and the base part stay as they are.
    TestPersistItem& operator=(const TestPersistItem& other) {
        mValue = other.mValue;
        mName = other.mName;
        return *this;
    }

    LONG GetObjectType() const override { return kType; }
    bool IsInstanceOf(LONG type) const override {
        return type == kType || CPersistObject::IsInstanceOf(type);
    }
    void Clean() override {
        mValue = 0;
        mName.clear();
    }
    CPersistObject* Clone() const override { return new TestPersistItem(*this); }
    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        storage.Save("value", mValue);
        storage.Save("name", mName.c_str());
    }
    void LoadSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::LoadSelf(key, storage);
        storage.Load("value", mValue);
        // Zeroed so that a missing name loads as empty; the storage gets the size, which leaves
        // room for 63 characters and the terminator.
        char name[64] = {};
        storage.Load("name", name, sizeof name);
        mName = name;
        // Taken after the base part has loaded, and kept for tests to read.
        loadedVersion = GetObjectVersion();
    }

    LONG mValue;
    std::string mName;
    DWORD loadedVersion = 0;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize() { return InitializeMetaClass<TestPersistItem>(sMetaClass, kType); }
};

// A class that no meta class creates.
class UnregisteredItem : public TestPersistItem {
public:
    using TestPersistItem::TestPersistItem;
    // IsInstanceOf is inherited and still answers true for kType.
    LONG GetObjectType() const override { return 'unrg'; }
};
