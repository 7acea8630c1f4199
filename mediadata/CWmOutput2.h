/*
 * Declares two persisted settings records that share one pattern: a type code, change codes,
 * storage tags, and for each value a getter, a setter, a Validate hook and a side effect hook. By
 * default the hooks accept the value and do nothing more, so a derived class can narrow or react
 * to a change without touching the setter. The two classes do not refer to each other.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// The Windows Media format version and profile of an output.
class CWmOutput2 : public CPersistObject {
public:
    // The version's change code equals the type code. They do not meet: one is returned by
    // GetObjectType, the other is passed on as a notification when the version changes.
    enum : LONG {
        kWmOutputType = 'wmcd',
        kWmOutputVersionChanged = 'wmcd',
        kWmOutputProfileChanged = 'wmce'
    };
    // These texts are the keys in stored documents. With a changed text, values saved earlier are
    // no longer found.
    static constexpr const char* kWmOutputVersionTag = "version";
    static constexpr const char* kWmOutputProfileTag = "profile";

    CWmOutput2();
    CWmOutput2(const CWmOutput2& other);
    CWmOutput2& operator=(const CWmOutput2& other);
    ~CWmOutput2() override;

    LONG GetObjectType() const override { return kWmOutputType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Returns the value to be stored, so an override can correct a version, or refuse it by
    // returning the current one.
    virtual unsigned short ValidateVersion(unsigned short version) { return version; }
    virtual void SideEffectVersionChanged() {}
    virtual CString ValidateProfile(const char* profile) { return profile; }
    virtual void SideEffectProfileChanged() {}

    bool SetVersion(unsigned short version);
    bool SetProfile(const char* profile);
    unsigned short GetVersion() const { return mVersion; }
    const CString& GetProfile() const { return mProfile; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mVersion;
    CString mProfile;
};

// The RealMedia profile of an output.
class CRealOutput : public CPersistObject {
public:
    enum : LONG { kRealOutputType = 'rlop', kRealOutputProfileChanged = 'rlop' };
    // Same text as the profile tag of CWmOutput2, so the two objects must be saved under different
    // keys.
    static constexpr const char* kRealOutputProfileTag = "profile";

    CRealOutput();
    CRealOutput(const CRealOutput& other);
    CRealOutput& operator=(const CRealOutput& other);
    ~CRealOutput() override;

    LONG GetObjectType() const override { return kRealOutputType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual CString ValidateProfile(const char* profile) { return profile; }
    virtual void SideEffectProfileChanged() {}

    bool SetProfile(const char* profile);
    const CString& GetProfile() const { return mProfile; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mProfile;
};
