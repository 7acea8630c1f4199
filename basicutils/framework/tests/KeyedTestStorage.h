/*
 * Stores saved values as text in a map, so that a test can check the exact sequence of saves and
 * change single entries before loading. Save goes through Put, which logs and stores; Load goes
 * through Find, directly or by way of Number, and logs nothing. Both build the map key with PathOf
 * from the objects entered so far, so loading must enter the same objects as saving did. Entering
 * and leaving are logged during loads too, so a test compares the log before it loads.
 */
#pragma once

#include "basicutils/framework/CPersistStorage.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// A keyed storage for tests: each value is kept under its path of nested
// object keys, every operation is logged as "kind key=value", and a missing
// key loads as 0 or empty, as the XML reader does.
class KeyedTestStorage : public CPersistStorage {
public:
    using CPersistStorage::Load;
    using CPersistStorage::Save;

    void EnterObject(const char* key) override {
        log.push_back(std::string("enter ") + key);
        mPath.push_back(key);
    }
    void LeaveObject() override {
        log.push_back("leave");
        // Calling pop_back on an empty vector is undefined, so an unmatched leave only logs.
        if (!mPath.empty())
            mPath.pop_back();
    }

    void Save(const char* key, const char* text) override { Put("text", key, text); }
    // std::to_string keeps six decimals: 0.1234567 is stored as 0.123457.
    void Save(const char* key, float v) override { Put("float", key, std::to_string(v)); }
    void Save(const char* key, double v) override { Put("double", key, std::to_string(v)); }
    void Save(const char* key, LONG v) override { Put("long", key, std::to_string(v)); }
    void Save(const char* key, ULONG v) override { Put("ulong", key, std::to_string(v)); }
    void Save(const char* key, short v) override { Put("short", key, std::to_string(v)); }
    void Save(const char* key, unsigned short v) override { Put("ushort", key, std::to_string(v)); }
    void Save(const char* key, bool v) override { Put("bool", key, v ? "1" : "0"); }
    // Stored as a number, 'A' as 65, so that Number can parse it.
    void Save(const char* key, char v) override { Put("char", key, std::to_string(v)); }
    void Save(const char* key, unsigned char v) override { Put("uchar", key, std::to_string(v)); }
    void Save(const char* key, const void* bytes, ULONG len) override {
        Put("bytes", key, std::string(static_cast<const char*>(bytes), len));
    }

    void Load(const char* key, char* buffer, ULONG size) override {
        const std::string* v = Find(key);
        // Size 0 would make size - 1 wrap around. A missing key leaves the buffer as it was, so
        // callers clear it first.
        if (v && size != 0) {
            std::strncpy(buffer, v->c_str(), size - 1);
            buffer[size - 1] = '\0';
        }
    }
    void Load(const char* key, char* buffer) override {
        if (const std::string* v = Find(key))
            std::strcpy(buffer, v->c_str());
    }
    void LoadStringLength(const char* key, ULONG& length) override {
        const std::string* v = Find(key);
        // Counts the terminator: "abc" gives 4, an empty text 1 and a missing key 0.
        length = v ? static_cast<ULONG>(v->size() + 1) : 0;
    }
    void Load(const char* key, float& v) override { v = static_cast<float>(Number(key)); }
    void Load(const char* key, double& v) override { v = Number(key); }
    void Load(const char* key, LONG& v) override { v = static_cast<LONG>(Number(key)); }
    void Load(const char* key, ULONG& v) override { v = static_cast<ULONG>(Number(key)); }
    void Load(const char* key, short& v) override { v = static_cast<short>(Number(key)); }
    void Load(const char* key, unsigned short& v) override { v = static_cast<unsigned short>(Number(key)); }
    void Load(const char* key, bool& v) override { v = Number(key) != 0; }
    void Load(const char* key, char& v) override { v = static_cast<char>(Number(key)); }
    void Load(const char* key, unsigned char& v) override { v = static_cast<unsigned char>(Number(key)); }
    void Load(const char* key, void* bytes, ULONG len) override {
        // Clearing first leaves zeros where the stored value is missing or shorter than len.
        std::memset(bytes, 0, len);
        if (const std::string* v = Find(key))
            std::memcpy(bytes, v->data(), v->size() < len ? v->size() : len);
    }

    // The path of a key in the current object, as values holds it.
    std::string PathOf(const char* key) const {
        // Inside object v, key "value 1" becomes "v/value 1".
        std::string path;
        for (const std::string& part : mPath)
            path += part + "/";
        return path + key;
    }

    std::vector<std::string> log;
    std::map<std::string, std::string> values;

private:
    void Put(const char* kind, const char* key, const std::string& value) {
        log.push_back(std::string(kind) + " " + key + "=" + value);
        // Saving to the same path again replaces the value, while the log keeps both entries.
        values[PathOf(key)] = value;
    }
    const std::string* Find(const char* key) const {
        auto it = values.find(PathOf(key));
        return it == values.end() ? nullptr : &it->second;
    }
    double Number(const char* key) const {
        const std::string* v = Find(key);
        // A double holds 32-bit integers exactly, so 3405705229 comes back unchanged.
        return v ? std::stod(*v) : 0.0;
    }

    std::vector<std::string> mPath;
};
