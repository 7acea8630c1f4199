/*
 * Sample classes for saving and loading through a CPersistStorage. CSampleSettings writes its own
 * values and then hands the same storage to its list, whose items can be CSampleItem objects.
 * SampleItemClass ties the item's type number to a function that creates it, so keep one alive
 * while such a list is loaded.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistStorage.h"
#include "mfcutils/persist/UPersistUtils.h"

// Persisted classes of the tests: a settings object with a text, a double, a
// flag and a list of items.
class CSampleItem : public CPersistObject {
public:
    // The four characters pack into one number, 0x6D636474 or 1835230324 where the first character
    // takes the high byte.
    enum : LONG { kType = 'mcdt' };
    LONG GetObjectType() const override { return kType; }
    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        storage.Save("size", mSize);
    }
    // Reads in the order SaveSelf writes, base class part first; change both together.
    void LoadSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::LoadSelf(key, storage);
        storage.Load("size", mSize);
    }
    LONG mSize = 0;
};

class CSampleSettings : public CPersistObject {
public:
    CSampleSettings() : mRate(0.0), mMuted(false), mFiles(true) {}
    // Only the list is cleaned; the name, rate and flag keep their values.
    void Clean() override { mFiles.Clean(); }
    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        storage.Save("name", static_cast<const char*>(mName));
        storage.Save("rate", mRate);
        storage.Save("muted", mMuted);
        mFiles.Save("files", storage);
    }
    void LoadSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::LoadSelf(key, storage);
        UPersistUtils::Load(storage, "name", mName);
        storage.Load("rate", mRate);
        storage.Load("muted", mMuted);
        mFiles.Load("files", storage);
    }
    CString mName;
    double mRate;
    bool mMuted;
    CPersistList mFiles;
};

// Registers CSampleItem while it exists.
class SampleItemClass {
public:
    SampleItemClass() {
        mMeta.SetType(CSampleItem::kType);
        mMeta.SetNewObjectFunc(NewPersistObject<CSampleItem>);
    }

private:
    CMetaClass mMeta;
};
