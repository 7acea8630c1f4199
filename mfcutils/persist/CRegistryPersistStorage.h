#pragma once

#include "basicutils/framework/CPersistStorage.h"

#include <afx.h>

class CIniProfile;

// Keeps an object's values as a numbered sequence of values of one registry
// section (below the application's key) or of one section of an ini file:
// every save and every load takes the next number as its key, whatever key
// the caller names, so values are read back in the order they were saved.
// A text is two values, its length and the text; bytes are hex texts of at
// most 255 bytes each. The section is marked "Has Data" once used.
class CRegistryPersistStorage : public CPersistStorage {
public:
    enum : ULONG { kChunkBytes = 255 };
    static constexpr const char* kHasDataKey = "Has Data";

    // With an ini path the values go to that file, else to the registry.
    CRegistryPersistStorage(const char* section, const char* iniPath);
    CRegistryPersistStorage(const CRegistryPersistStorage& other);
    CRegistryPersistStorage& operator=(const CRegistryPersistStorage& other);
    ~CRegistryPersistStorage() override;

    using CPersistStorage::Load;
    using CPersistStorage::Save;

    bool HasData();
    CString GetKey() const;

    void SaveValue(ULONG value);
    void SaveString(const char* text);
    ULONG LoadValue();
    CString LoadStringA();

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

    void ResetLoad(bool restart) override;
    void Load(const char* key, LONG* value) override;
    // The length value, then the text, cut to size - 1 bytes.
    void Load(const char* key, char* buffer, ULONG size) override;
    // The next text, whole: the caller sized the buffer by its length value.
    void Load(const char* key, char* buffer) override;
    void Load(const char* key, float& value) override;
    void Load(const char* key, double& value) override;
    void Load(const char* key, LONG& value) override;
    void Load(const char* key, ULONG& value) override;
    void Load(const char* key, short& value) override;
    void Load(const char* key, unsigned short& value) override;
    void Load(const char* key, bool& value) override;
    void Load(const char* key, char& value) override;
    void Load(const char* key, unsigned char& value) override;
    void Load(const char* key, void* bytes, ULONG len) override;
    // The stored length value + 1: the buffer a caller sizes with it then
    // holds the text and its terminating zero.
    void LoadStringLength(const char* key, ULONG& length) override;
    const BYTE* GetData(ULONG& length) override;
    void SetData(const void* bytes, ULONG len) override;

private:
    CIniProfile* mProfile;
    CString mSection;
    ULONG mCounter;
    bool mUsed;
};
