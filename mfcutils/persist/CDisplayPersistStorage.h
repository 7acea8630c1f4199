#pragma once

#include "basicutils/framework/CPersistStorage.h"

// The base of the storages that only show an object: every value is saved as
// a text through SaveString (numbers by "%d" of their 32 bits, doubles and
// floats by "%f", byte blocks as upper-case hex). Loads are not used.
class CDisplayPersistStorage : public CPersistStorage {
public:
    using CPersistStorage::Load;
    using CPersistStorage::Save;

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

    void SaveValue(const char* key, ULONG value);
    virtual void SaveString(const char* key, const char* text) = 0;
};
