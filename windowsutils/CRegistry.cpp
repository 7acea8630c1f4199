/*
 * Reads and writes one setting, in the ini file when a profile is bound and in the registry
 * otherwise. Registry calls open their key anew through GetSectionKey, which builds on
 * GetAppRegistryKey, and close it before returning. Empty company and application names stand for
 * defaults that are looked up at each use. The profile is held by pointer and not deleted here, so
 * it must outlive its use by this object.
 */
#include "windowsutils/CRegistry.h"

#include "basicutils/framework/StApplicationId.h"
#include "basicutils/framework/UStringBuffer.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/UApplicationUtils.h"
#include "windowsutils/URegistryUtils.h"

#include <cstdio>
#include <vector>

const char* const CRegistry::kDefaultCompany = "Selvane";

namespace {

// Cuts the text to size - 1 characters and terminates it; null becomes an empty text.
void CopyText(char* out, const char* text, int size) { lstrcpynA(out, text ? text : "", size); }

char* DefaultOrEmpty(const char* defaultText) { return UStringBuffer::Text(defaultText ? defaultText : ""); }

} // namespace

CRegistry::CRegistry(const char* section, const char* key, CIniProfile* profile) {
    Init(section, key, profile);
}

CRegistry::CRegistry(const char* section, int key, CIniProfile* profile) {
    char text[32];
    // A number serves as its decimal text, so key 12 and key "12" name the same setting.
    std::snprintf(text, sizeof text, "%d", key);
    Init(section, text, profile);
}

CRegistry::CRegistry(int section, const char* key, CIniProfile* profile) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", section);
    Init(text, key, profile);
}

CRegistry::CRegistry(int section, int key, CIniProfile* profile) {
    char sectionText[32], keyText[32];
    std::snprintf(sectionText, sizeof sectionText, "%d", section);
    std::snprintf(keyText, sizeof keyText, "%d", key);
    Init(sectionText, keyText, profile);
}

// Assignment sets each member and reads no old value of this object, so it can fill one that is
// not yet initialised.
CRegistry::CRegistry(const CRegistry& other) { *this = other; }

CRegistry& CRegistry::operator=(const CRegistry& other) {
    if (this == &other)
        return *this;
    // The copy shares the profile object; a later change of its path affects both.
    mProfile = other.mProfile;
    CopyText(mCompany, other.mCompany, kMaxName);
    CopyText(mApplication, other.mApplication, kMaxName);
    CopyText(mSection, other.mSection, kMaxText);
    CopyText(mKey, other.mKey, kMaxText);
    mCurrentUser = other.mCurrentUser;
    return *this;
}

CRegistry::~CRegistry() {}

void CRegistry::Init(const char* section, const char* key, CIniProfile* profile) {
    mProfile = profile;
    mCompany[0] = 0;
    mApplication[0] = 0;
    CopyText(mSection, section, kMaxText);
    CopyText(mKey, key, kMaxText);
    mCurrentUser = true;
}

void CRegistry::SetSection(const char* section) { CopyText(mSection, section, kMaxText); }
void CRegistry::SetKey(const char* key) { CopyText(mKey, key, kMaxText); }
void CRegistry::SetCompany(const char* company) { CopyText(mCompany, company, kMaxName); }
void CRegistry::SetApplication(const char* application) { CopyText(mApplication, application, kMaxName); }

char* CRegistry::GetCompanyKey() const {
    return UStringBuffer::Text(mCompany[0] ? mCompany : kDefaultCompany);
}

char* CRegistry::GetApplicationKey() const {
    if (mApplication[0])
        return UStringBuffer::Text(mApplication);
    // The application identifier is asked for at each call, so a change of it moves this setting
    // to another key unless SetApplication gave a name.
    return UStringBuffer::Text(UApplicationUtils::GetRegistryName(StApplicationId::Id()));
}

HKEY CRegistry::GetAppRegistryKey() const {
    char* company = GetCompanyKey();
    char* application = GetApplicationKey();
    HKEY software = URegistryUtils::GetTopRegistry(!mCurrentUser, "software");
    if (!software)
        return nullptr;
    HKEY companyKey = URegistryUtils::GetRegistry(software, company);
    if (!companyKey) {
        URegistryUtils::CloseRegistry(software);
        return nullptr;
    }
    HKEY applicationKey = URegistryUtils::GetRegistry(companyKey, application);
    // An open subkey does not depend on its parents' handles, so both can be closed before the
    // application key is returned.
    URegistryUtils::CloseRegistry(companyKey);
    URegistryUtils::CloseRegistry(software);
    return applicationKey;
}

// Any step that fails gives null. Since missing keys are created on the way, even a read through
// here can leave an empty section key behind.
HKEY CRegistry::GetSectionKey() const {
    HKEY applicationKey = GetAppRegistryKey();
    if (!applicationKey)
        return nullptr;
    HKEY sectionKey = URegistryUtils::GetRegistry(applicationKey, mSection);
    URegistryUtils::CloseRegistry(applicationKey);
    return sectionKey;
}

char* CRegistry::GetTextValue(const char* defaultText) {
    if (!mProfile)
        return GetTextValueInRegistry(defaultText);
    // 1023 characters offered to the reader bring back at most 1022.
    std::vector<char> text(kMaxText, 0);
    GetPrivateProfileStringA(mSection, mKey, defaultText ? defaultText : "", text.data(), kMaxText - 1,
                             mProfile->GetPath());
    return UStringBuffer::Text(text.data());
}

DWORD CRegistry::GetValue(DWORD defaultValue) {
    if (!mProfile)
        return GetValueInRegistry(defaultValue);
    // The default goes through a signed parameter and comes back unsigned with the same bits:
    // 0xFFFFFFFF passes as -1 and returns as 0xFFFFFFFF.
    return GetPrivateProfileIntA(mSection, mKey, static_cast<INT>(defaultValue), mProfile->GetPath());
}

void CRegistry::SetTextValue(const char* text) {
    if (!mProfile) {
        SetTextValueInRegistry(text);
        return;
    }
    // A null string would make the profile function delete the entry; an empty one keeps it with
    // an empty value.
    WritePrivateProfileStringA(mSection, mKey, text ? text : "", mProfile->GetPath());
}

void CRegistry::SetValue(DWORD value) {
    if (!mProfile) {
        SetValueInRegistry(value);
        return;
    }
    char text[32];
    // Written as a signed number: 4294967295 is stored as "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    WritePrivateProfileStringA(mSection, mKey, text, mProfile->GetPath());
}

char* CRegistry::GetTextValueInRegistry(const char* defaultText) {
    HKEY key = GetSectionKey();
    if (!key)
        return DefaultOrEmpty(defaultText);
    DWORD size = 0;
    char* result = nullptr;
    // The first query only asks for the size, the second fetches the data. If the value grows in
    // between, the second fails and the default is returned.
    if (RegQueryValueExA(key, mKey, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<char> bytes(size + 1, 0);
        if (RegQueryValueExA(key, mKey, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size) ==
            ERROR_SUCCESS) {
            // Registry texts need not end with a zero, which is why the buffer has one byte more
            // than the data. The second query sets size to the bytes really read, so the index
            // stays inside the buffer.
            bytes[size] = 0;
            result = UStringBuffer::Text(bytes.data());
        }
    }
    URegistryUtils::CloseRegistry(key);
    return result ? result : DefaultOrEmpty(defaultText);
}

DWORD CRegistry::GetValueInRegistry(DWORD defaultValue) {
    HKEY key = GetSectionKey();
    if (!key)
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof value;
    // Data longer than four bytes makes the query fail, which leads to the default.
    LONG status = RegQueryValueExA(key, mKey, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    URegistryUtils::CloseRegistry(key);
    return status == ERROR_SUCCESS ? value : defaultValue;
}

void CRegistry::SetTextValueInRegistry(const char* text) {
    HKEY key = GetSectionKey();
    if (!key)
        return;
    if (!text)
        text = "";
    // The stored size of a REG_SZ value includes the terminating zero: "abc" is written as 4
    // bytes.
    RegSetValueExA(key, mKey, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
    URegistryUtils::CloseRegistry(key);
}

void CRegistry::SetValueInRegistry(DWORD value) {
    HKEY key = GetSectionKey();
    if (!key)
        return;
    RegSetValueExA(key, mKey, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    URegistryUtils::CloseRegistry(key);
}
