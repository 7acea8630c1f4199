// A persisted object of the tests: a name and a size, with a validation rule
// and a controller that reports the name.
#pragma once

#include "basicutils/framework/CObjectController.h"
#include "basicutils/framework/CPersistStorage.h"
#include "mfcutils/persist/UPersistUtils.h"

#include <windows.h>

#include <string>

// Tests set the public fields directly, which notifies nobody; SetName is the way to change the
// name and tell listeners.
class CSampleDocument : public CPersistObject {
public:
    enum : LONG { kType = 'tdoc', kNameChanged = 'tnam' };
    LONG GetObjectType() const override { return kType; }
    // Asking the base class as well keeps the object an instance of its base types.
    bool IsInstanceOf(LONG type) const override {
        return type == kType || CPersistObject::IsInstanceOf(type);
    }
    // Resets the fields silently; no notification is sent.
    void Clean() override {
        mName = "";
        mSize = 0;
    }
    // A negative size is invalid.
    const char* ValidateSelf() override { return mSize < 0 ? "The size cannot be negative." : nullptr; }
    // SaveSelf and LoadSelf must stay in step: the base part first, then the same keys "name" and
    // "size".
    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        storage.Save("name", static_cast<const char*>(mName));
        storage.Save("size", mSize);
    }
    void LoadSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::LoadSelf(key, storage);
        UPersistUtils::Load(storage, "name", mName);
        storage.Load("size", mSize);
    }
    // Notifies on each call, even when the name stays the same.
    void SetName(const char* name) {
        mName = name;
        Notify(kNameChanged, 0, 0);
    }
    CString mName;
    LONG mSize = 0;
};

// Answers name changes itself and leaves other codes to the base class.
class CSampleController : public CObjectController2 {
public:
    CSampleController() { SetExpectedType(CSampleDocument::kType); }
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override {
        if (code == CSampleDocument::kNameChanged)
            return true;
        return CObjectController2::Respond(code, sender, p1, p2);
    }
    const char* GetText() override {
        // The cast relies on the type set in the constructor. The returned text is the document's
        // own buffer, so it holds only until the name changes; without a document it is empty.
        CSampleDocument* document = static_cast<CSampleDocument*>(GetObjectA());
        return document ? static_cast<const char*>(document->mName) : "";
    }
};

// A fresh folder below the Wine temp folder, removed with what it holds.
class CTestFolder {
public:
    // The process id keeps parallel test programs apart and the counter keeps folders within one
    // program apart: process 1234 gets panels1234_0, then panels1234_1. GetTempPathA already ends
    // its path with a backslash.
    CTestFolder() {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        mPath = std::string(temp) + "panels" + std::to_string(::GetCurrentProcessId()) + "_" +
                std::to_string(sCount++);
        ::CreateDirectoryA(mPath.c_str(), nullptr);
    }
    ~CTestFolder() {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA((mPath + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            // The search also yields "." and "..", on which DeleteFileA simply fails. The search
            // handle is closed before the folder is removed, since an open one can hold the
            // folder.
            do
                ::DeleteFileA((mPath + "\\" + found.cFileName).c_str());
            while (::FindNextFileA(find, &found));
            ::FindClose(find);
        }
        ::RemoveDirectoryA(mPath.c_str());
    }
    // A copy would remove the folder while the other object still uses it.
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;
    // With a trailing backslash.
    std::string Folder() const { return mPath + "\\"; }
    std::string Path(const char* name) const { return Folder() + name; }

private:
    std::string mPath;
    // Being inline, the counter is shared by all source files that include this header.
    static inline int sCount = 0;
};

inline std::string ReadBytes(const std::string& path) {
    HANDLE file =
        ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The marker tells a file that cannot be opened from an empty one, which gives an empty
    // string.
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes(::GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!bytes.empty())
        ::ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    return bytes;
}

// CREATE_ALWAYS replaces an existing file, so nothing of its old content remains.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}
