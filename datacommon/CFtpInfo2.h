#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// One FTP upload target. The password is held in clear in memory only: it is
// stored protected for the current user.
class CFtpInfo2 : public CPersistObject {
public:
    enum : LONG {
        kFtpInfoType = 'ftp2',
        kFtpInfoServerChanged = 'ftp3',
        kFtpInfoUserNameChanged = 'ftp5',
        kFtpInfoPasswordChanged = 'ftp6',
        kFtpInfoPortChanged = 'ftp7',
        kFtpInfoPassiveChanged = 'ftp8',
        kFtpInfoPath1Changed = 'ftp9',
        kFtpInfoPath2Changed = 'ftp:',
        kFtpInfoPath3Changed = 'ftp;',
        kFtpInfoPath4Changed = 'ftp<'
    };
    enum : ULONG { kDefaultPort = 21 };
    static constexpr const char* kFtpInfoServerTag = "server";
    static constexpr const char* kFtpInfoUserNameTag = "user name";
    static constexpr const char* kFtpInfoPasswordTag = "password";
    static constexpr const char* kFtpInfoPortTag = "port";
    static constexpr const char* kFtpInfoPassiveTag = "passive";
    static constexpr const char* kFtpInfoPath1Tag = "path 1";
    static constexpr const char* kFtpInfoPath2Tag = "path 2";
    static constexpr const char* kFtpInfoPath3Tag = "path 3";
    static constexpr const char* kFtpInfoPath4Tag = "path 4";
    static constexpr const char* kFtpInfoNoServerText = "Please enter the server address.";
    static constexpr const char* kFtpInfoNoPathText = "Please enter the upload file path.";

    CFtpInfo2();
    CFtpInfo2(const CFtpInfo2& other);
    CFtpInfo2& operator=(const CFtpInfo2& other);
    ~CFtpInfo2() override;

    LONG GetObjectType() const override { return kFtpInfoType; }
    bool IsInstanceOf(LONG type) const override;
    // A server and a first path are needed.
    const char* ValidateSelf() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual CString ValidateServer(const char* text) { return text; }
    virtual void SideEffectServerChanged() {}
    virtual CString ValidateUserName(const char* text) { return text; }
    virtual void SideEffectUserNameChanged() {}
    virtual CString ValidatePassword(const char* text) { return text; }
    virtual void SideEffectPasswordChanged() {}
    // 0 becomes the default port.
    virtual ULONG ValidatePort(ULONG port) { return port == 0 ? kDefaultPort : port; }
    virtual void SideEffectPortChanged() {}
    virtual bool ValidatePassive(bool passive) { return passive; }
    virtual void SideEffectPassiveChanged() {}
    virtual CString ValidatePath1(const char* text) { return text; }
    virtual void SideEffectPath1Changed() {}
    virtual CString ValidatePath2(const char* text) { return text; }
    virtual void SideEffectPath2Changed() {}
    virtual CString ValidatePath3(const char* text) { return text; }
    virtual void SideEffectPath3Changed() {}
    virtual CString ValidatePath4(const char* text) { return text; }
    virtual void SideEffectPath4Changed() {}

    bool SetServer(const char* server);
    bool SetUserName(const char* name);
    bool SetPassword(const char* password);
    bool SetPort(ULONG port);
    bool SetPassive(bool passive);
    bool SetPath1(const char* path);
    bool SetPath2(const char* path);
    bool SetPath3(const char* path);
    bool SetPath4(const char* path);
    const CString& GetServer() const { return mServer; }
    const CString& GetUserNameA() const { return mUserName; }
    const CString& GetPassword() const { return mPassword; }
    ULONG GetPort() const { return mPort; }
    bool GetPassive() const { return mPassive; }
    const CString& GetPath1() const { return mPath1; }
    const CString& GetPath2() const { return mPath2; }
    const CString& GetPath3() const { return mPath3; }
    const CString& GetPath4() const { return mPath4; }

    // The stored form of a password: protected for the current user.
    static CString ProtectPassword(const char* password);
    // The password of a stored value: a protected one is unprotected (empty
    // when that fails, for another user or a damaged value); any other
    // value was stored in clear by an earlier version and is taken as it is.
    static CString RecoverPassword(const char* stored);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mServer;
    CString mUserName;
    CString mPassword;
    ULONG mPort;
    bool mPassive;
    CString mPath1;
    CString mPath2;
    CString mPath3;
    CString mPath4;
};
