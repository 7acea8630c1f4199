/*
 * Holds the settings of an FTP upload and moves them between memory and a CPersistStorage. Setters
 * pass the incoming value through a virtual validator and give the result to UDataCommon::Change,
 * with a message code and a virtual hook for follow-up work. Saving and loading work on the fields
 * directly, except that the password is converted on the way: ProtectPassword before it is
 * written, RecoverPassword after it is read.
 */
#include "datacommon/CFtpInfo2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/UDataCommon.h"
#include "mfcutils/persist/UPersistUtils.h"

#include <cstring>

CMetaClass CFtpInfo2::sMetaClass;
bool CFtpInfo2::sInitialized = CFtpInfo2::Initialize();

bool CFtpInfo2::Initialize() { return InitializeMetaClass<CFtpInfo2>(sMetaClass, kFtpInfoType); }

CFtpInfo2::CFtpInfo2() : mPort(kDefaultPort), mPassive(false) {}

CFtpInfo2::CFtpInfo2(const CFtpInfo2& other)
    : CPersistObject(other), mServer(other.mServer), mUserName(other.mUserName), mPassword(other.mPassword),
      mPort(other.mPort), mPassive(other.mPassive), mPath1(other.mPath1), mPath2(other.mPath2),
      mPath3(other.mPath3), mPath4(other.mPath4) {}

// The fields are copied directly rather than through the setters, so no validator or side-effect
// hook of this class runs. A new field has to be added here, in the copy constructor, in SaveSelf
// and in LoadSelf.
CFtpInfo2& CFtpInfo2::operator=(const CFtpInfo2& other) {
    CPersistObject::operator=(other);
    mServer = other.mServer;
    mUserName = other.mUserName;
    mPassword = other.mPassword;
    mPort = other.mPort;
    mPassive = other.mPassive;
    mPath1 = other.mPath1;
    mPath2 = other.mPath2;
    mPath3 = other.mPath3;
    mPath4 = other.mPath4;
    return *this;
}

CFtpInfo2::~CFtpInfo2() {}

bool CFtpInfo2::IsInstanceOf(LONG type) const {
    return type == kFtpInfoType || CPersistObject::IsInstanceOf(type);
}

// Returns the message for the first problem found, or null when the settings are complete. With
// both server and first path empty, the caller gets the server message. The user name, the
// password and the other three paths may stay empty.
const char* CFtpInfo2::ValidateSelf() {
    if (mServer.IsEmpty())
        return UStringBuffer::Text(kFtpInfoNoServerText);
    if (mPath1.IsEmpty())
        return UStringBuffer::Text(kFtpInfoNoPathText);
    return nullptr;
}

CPersistObject* CFtpInfo2::Clone() const { return ClonePersistObject(*this); }

bool CFtpInfo2::SetServer(const char* server) {
    return UDataCommon::Change(*this, mServer, ValidateServer(UDataCommon::Text(server)),
                               kFtpInfoServerChanged, &CFtpInfo2::SideEffectServerChanged);
}

bool CFtpInfo2::SetUserName(const char* name) {
    return UDataCommon::Change(*this, mUserName, ValidateUserName(UDataCommon::Text(name)),
                               kFtpInfoUserNameChanged, &CFtpInfo2::SideEffectUserNameChanged);
}

bool CFtpInfo2::SetPassword(const char* password) {
    return UDataCommon::Change(*this, mPassword, ValidatePassword(UDataCommon::Text(password)),
                               kFtpInfoPasswordChanged, &CFtpInfo2::SideEffectPasswordChanged);
}

// The validator runs before Change sees the value, so SetPort(0) on a new object hands over 21,
// the port it already holds.
bool CFtpInfo2::SetPort(ULONG port) {
    return UDataCommon::Change(*this, mPort, ValidatePort(port), kFtpInfoPortChanged,
                               &CFtpInfo2::SideEffectPortChanged);
}

bool CFtpInfo2::SetPassive(bool passive) {
    return UDataCommon::Change(*this, mPassive, ValidatePassive(passive), kFtpInfoPassiveChanged,
                               &CFtpInfo2::SideEffectPassiveChanged);
}

bool CFtpInfo2::SetPath1(const char* path) {
    return UDataCommon::Change(*this, mPath1, ValidatePath1(UDataCommon::Text(path)), kFtpInfoPath1Changed,
                               &CFtpInfo2::SideEffectPath1Changed);
}

bool CFtpInfo2::SetPath2(const char* path) {
    return UDataCommon::Change(*this, mPath2, ValidatePath2(UDataCommon::Text(path)), kFtpInfoPath2Changed,
                               &CFtpInfo2::SideEffectPath2Changed);
}

bool CFtpInfo2::SetPath3(const char* path) {
    return UDataCommon::Change(*this, mPath3, ValidatePath3(UDataCommon::Text(path)), kFtpInfoPath3Changed,
                               &CFtpInfo2::SideEffectPath3Changed);
}

bool CFtpInfo2::SetPath4(const char* path) {
    return UDataCommon::Change(*this, mPath4, ValidatePath4(UDataCommon::Text(path)), kFtpInfoPath4Changed,
                               &CFtpInfo2::SideEffectPath4Changed);
}

CString CFtpInfo2::ProtectPassword(const char* password) { return UPersistUtils::Encrypt(password); }

namespace {

// The platform's protected blobs begin with the 32-bit version 1, followed by
// at least a 16-byte provider mark; written as hexadecimal by Encrypt.
bool IsProtectedForm(const char* text) {
    // 2 * (4 + 16) is 40, as a byte takes two hexadecimal digits, and for the same reason an odd
    // length cannot be a blob. The version is stored low byte first, so 1 reads 01000000 and not
    // 00000001. A clear password "01000000" has only 8 characters and fails the length test.
    size_t len = std::strlen(text);
    if (len < 2 * (4 + 16) || len % 2 != 0 || std::strncmp(text, "01000000", 8) != 0)
        return false;
    // strspn counts the leading characters that are hexadecimal digits, so it equals len only when
    // no other character occurs.
    return std::strspn(text, "0123456789ABCDEFabcdef") == len;
}

} // namespace

CString CFtpInfo2::RecoverPassword(const char* stored) {
    // Null has to be caught before IsProtectedForm, which calls strlen on the text. An empty value
    // means no password and is not handed to Decrypt.
    if (!stored || !*stored)
        return CString();
    if (IsProtectedForm(stored))
        return UPersistUtils::Decrypt(stored);
    return stored;
}

void CFtpInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kFtpInfoServerTag, static_cast<LPCSTR>(mServer));
    storage.Save(kFtpInfoUserNameTag, static_cast<LPCSTR>(mUserName));
    // The field itself keeps the clear text; only this local copy holds the form that is written.
    CString stored = ProtectPassword(mPassword);
    storage.Save(kFtpInfoPasswordTag, static_cast<LPCSTR>(stored));
    storage.Save(kFtpInfoPortTag, mPort);
    storage.Save(kFtpInfoPassiveTag, mPassive);
    storage.Save(kFtpInfoPath1Tag, static_cast<LPCSTR>(mPath1));
    storage.Save(kFtpInfoPath2Tag, static_cast<LPCSTR>(mPath2));
    storage.Save(kFtpInfoPath3Tag, static_cast<LPCSTR>(mPath3));
    storage.Save(kFtpInfoPath4Tag, static_cast<LPCSTR>(mPath4));
}

void CFtpInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    UDataCommon::LoadText(storage, kFtpInfoServerTag, mServer);
    UDataCommon::LoadText(storage, kFtpInfoUserNameTag, mUserName);
    // The stored text is read into a local first, so that mPassword receives only the recovered
    // password and not the protected form.
    CString stored;
    UDataCommon::LoadText(storage, kFtpInfoPasswordTag, stored);
    mPassword = RecoverPassword(stored);
    storage.Load(kFtpInfoPortTag, mPort);
    storage.Load(kFtpInfoPassiveTag, mPassive);
    UDataCommon::LoadText(storage, kFtpInfoPath1Tag, mPath1);
    UDataCommon::LoadText(storage, kFtpInfoPath2Tag, mPath2);
    UDataCommon::LoadText(storage, kFtpInfoPath3Tag, mPath3);
    UDataCommon::LoadText(storage, kFtpInfoPath4Tag, mPath4);
}
