#pragma once

#include <windows.h>

class CIniProfile;

// One named setting: a registry value under
// hive\software\<company>\<application>\<section>, or, when bound to a
// profile, the entry <key> of section [<section>] of that ini file. No key is
// kept open between calls; failed reads give the caller's default and failed
// writes do nothing.
class CRegistry {
public:
    enum { kMaxName = 256, kMaxText = 1024 };

    CRegistry(const char* section, const char* key, CIniProfile* profile);
    CRegistry(const char* section, int key, CIniProfile* profile);
    CRegistry(int section, const char* key, CIniProfile* profile);
    CRegistry(int section, int key, CIniProfile* profile);
    CRegistry(const CRegistry& other);
    CRegistry& operator=(const CRegistry& other);
    virtual ~CRegistry();

    // Texts are borrowed strings of UStringBuffer.
    virtual char* GetTextValue(const char* defaultText);
    virtual DWORD GetValue(DWORD defaultValue);
    virtual void SetTextValue(const char* text);
    virtual void SetValue(DWORD value);
    virtual char* GetTextValueInRegistry(const char* defaultText);
    virtual DWORD GetValueInRegistry(DWORD defaultValue);
    virtual void SetTextValueInRegistry(const char* text);
    virtual void SetValueInRegistry(DWORD value);

    void SetIniFile(CIniProfile* profile) { mProfile = profile; }
    void SetSection(const char* section);
    void SetKey(const char* key);
    void SetCompany(const char* company);
    void SetApplication(const char* application);
    void SetCurrentUser(bool currentUser) { mCurrentUser = currentUser; }

    // The names in use, defaults resolved now.
    char* GetCompanyKey() const;
    char* GetApplicationKey() const;
    // Key handles the caller closes, or null. Missing company, application and
    // section keys are created; "software" must exist.
    HKEY GetAppRegistryKey() const;
    HKEY GetSectionKey() const;

    static const char* const kDefaultCompany;

private:
    void Init(const char* section, const char* key, CIniProfile* profile);

    CIniProfile* mProfile;
    char mCompany[kMaxName];
    char mApplication[kMaxName];
    char mSection[kMaxText];
    char mKey[kMaxText];
    bool mCurrentUser;
};
