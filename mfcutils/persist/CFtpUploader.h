#pragma once

#include <afx.h>
#include <afxmt.h>

#include <wininet.h>

// Writes one block of bytes as a file on an FTP server. The connection is
// opened on demand and kept between writes; a status text tells what happened
// last and may be read from another thread while a write runs. The password
// is kept in memory only: it never goes into the status or any file.
class CFtpUploader {
public:
    enum : int { kDefaultPort = 21 };
    static constexpr const char* kAgent = "Selvane/1.0";
    static constexpr const char* kConnectedText = "Successfully connected to the FTP server.";
    static constexpr const char* kConnectFailedText =
        "Unable to connect to the FTP server. Check address, user name and password.";
    static constexpr const char* kDisconnectedText = "Disconnected from the FTP server.";
    static constexpr const char* kUploadedText = "Image uploaded successfully.";
    static constexpr const char* kUploadFailedText = "Failed to upload image.";

    CFtpUploader();
    virtual ~CFtpUploader();

    // Each setter closes an open connection first, so that the next write
    // connects with the new value.
    void SetServer(const char* server);
    void SetPath(const char* path);
    void SetUserName(const char* name);
    void SetPassword(const char* password);
    void SetPort(int port);
    void SetPassive(bool passive);
    const CString& GetServer() const { return mServer; }
    const CString& GetPath() const { return mPath; }
    const CString& GetUserNameA() const { return mUserName; }
    const CString& GetPassword() const { return mPassword; }
    int GetPort() const { return mPort; }
    bool GetPassive() const { return mPassive; }

    CString GetStatus();
    void SetStatus(const char* text);

    // True when a connection is open afterwards.
    bool Open();
    bool IsOpen() const { return mConnection != nullptr; }
    void Close();
    // Uploads the block as the file at the remote path, replacing it; true
    // when the file was written and closed. A failure closes the connection.
    bool WriteData(const unsigned char* data, ULONG size);

private:
    CFtpUploader(const CFtpUploader&) = delete;
    CFtpUploader& operator=(const CFtpUploader&) = delete;

    CString mServer;
    CString mPath;
    CString mUserName;
    CString mPassword;
    int mPort;
    bool mPassive;
    HINTERNET mSession;
    HINTERNET mConnection;
    CString mStatus;
    CCriticalSection mLock;
};

// For code that holds only a plain function pointer: WriteData of the
// uploader, false for none.
extern "C" bool FtpWriteData(CFtpUploader* uploader, const unsigned char* data, ULONG size);
