/*
 * Uploads a block of bytes to an FTP server through WinINet. The constructor opens a session that
 * lasts as long as the object; WriteData calls Open, which connects only when no connection is
 * held, and later writes reuse it. Changing a setting or failing a write closes the connection, so
 * the next write connects afresh. Only the status text is guarded by the lock; the settings and
 * handles are not.
 */
#include "mfcutils/persist/CFtpUploader.h"

namespace {

const DWORD_PTR kContext = 1;

} // namespace

CFtpUploader::CFtpUploader() : mPort(kDefaultPort), mPassive(false), mConnection(nullptr) {
    mSession = InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

CFtpUploader::~CFtpUploader() {
    // The connection was made from the session, so it is closed first.
    Close();
    if (mSession)
        InternetCloseHandle(mSession);
    SecureZeroMemory(mPassword.GetBuffer(mPassword.GetLength()), mPassword.GetLength());
    mPassword.ReleaseBuffer(0);
}

void CFtpUploader::SetServer(const char* server) {
    Close();
    mServer = server;
}

void CFtpUploader::SetPath(const char* path) {
    Close();
    mPath = path;
}

void CFtpUploader::SetUserName(const char* name) {
    Close();
    mUserName = name;
}

void CFtpUploader::SetPassword(const char* password) {
    Close();
    mPassword = password;
}

void CFtpUploader::SetPort(int port) {
    Close();
    mPort = port;
}

void CFtpUploader::SetPassive(bool passive) {
    Close();
    mPassive = passive;
}

CString CFtpUploader::GetStatus() {
    CSingleLock lock(&mLock, TRUE);
    return mStatus;
}

void CFtpUploader::SetStatus(const char* text) {
    CSingleLock lock(&mLock, TRUE);
    if (mStatus != text)
        mStatus = text;
}

// A held handle counts as open without being tested; a connection the server has dropped shows
// only when a write fails.
bool CFtpUploader::Open() {
    if (mConnection)
        return true;
    if (mSession)
        mConnection =
            InternetConnectA(mSession, mServer, static_cast<INTERNET_PORT>(mPort), mUserName, mPassword,
                             INTERNET_SERVICE_FTP, mPassive ? INTERNET_FLAG_PASSIVE : 0, kContext);
    SetStatus(mConnection ? kConnectedText : kConnectFailedText);
    return mConnection != nullptr;
}

void CFtpUploader::Close() {
    if (!mConnection)
        return;
    InternetCloseHandle(mConnection);
    mConnection = nullptr;
    SetStatus(kDisconnectedText);
}

bool CFtpUploader::WriteData(const unsigned char* data, ULONG size) {
    // Open runs first, so even an empty or null block connects before it is refused.
    if (!Open() || size == 0 || !data)
        return false;
    bool ok = false;
    HINTERNET file = FtpOpenFileA(mConnection, mPath, GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, kContext);
    if (file) {
        DWORD written = 0;
        ok = InternetWriteFile(file, data, size, &written) && written == size;
        // The close stands left of && so that it runs even after a failed write, and its own
        // failure fails the upload.
        ok = InternetCloseHandle(file) && ok;
    }
    if (ok) {
        SetStatus(kUploadedText);
        return true;
    }
    SetStatus(kUploadFailedText);
    Close();
    return false;
}

extern "C" bool FtpWriteData(CFtpUploader* uploader, const unsigned char* data, ULONG size) {
    return uploader && uploader->WriteData(data, size);
}
