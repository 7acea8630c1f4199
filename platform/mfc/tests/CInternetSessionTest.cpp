/*
 * Exercises the FTP classes against a local server process that the suite starts once. Suite setup
 * builds a folder, launches the script and polls for a file holding the server's port; the path
 * base and port are static, so the tests share them. The tests then upload, download and provoke
 * errors through a session, checking uploads directly on disk as well as over FTP. Suite teardown
 * signals the end by creating a stop file.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/mfc/afxinet.h"

#include <string>
#include <unistd.h>

namespace {

// Runs the local FTP server script for the tests of this file; it serves a
// fresh folder and ends by itself when the tests are done.
class FtpServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char unique[64];
        // The host's process id: unique among every Wine prefix running tests at once.
        snprintf(unique, sizeof(unique), "/tmp/qv_mfc_ftp_%ld", static_cast<long>(getpid()));
        unixBase = unique;
        CreateDirectoryA(WindowsPath(""), nullptr);
        CreateDirectoryA(WindowsPath("/root"), nullptr);
        CreateDirectoryA(WindowsPath("/root/upload"), nullptr);
        // A port file left under the same process id would be read below as the new server's port.
        DeleteFileA(WindowsPath("/port"));
        DeleteFileA(WindowsPath("/stop"));
        std::string command = "/usr/bin/python3 " + std::string(MFC_TEST_SOURCE_DIR) + "/ftp_server.py " +
                              unixBase + "/root " + unixBase;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        std::string mutableCommand = command;
        if (!CreateProcessA(nullptr, &mutableCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi))
            return;
        // The server runs as a process of the host; its handles tell nothing.
        for (int i = 0; i < 100 && !port; ++i) {
            // Waits at most 100 times 100 ms, about ten seconds. A file that is still empty gives
            // atoi 0, so the polling goes on.
            Sleep(100);
            CFile file;
            if (file.Open(WindowsPath("/port"), CFile::modeRead | CFile::shareDenyNone)) {
                // Zero-filled and read one byte short, so atoi finds a terminator.
                char text[16] = {};
                file.Read(text, sizeof(text) - 1);
                port = static_cast<INTERNET_PORT>(atoi(text));
            }
        }
    }
    static void TearDownTestSuite() {
        CFile stop;
        stop.Open(WindowsPath("/stop"), CFile::modeCreate | CFile::modeWrite);
    }
    void SetUp() override {
        if (!port)
            GTEST_SKIP() << "the local FTP server did not start";
    }

    static CString WindowsPath(const char* relative) {
        // Z: is Wine's usual drive for the host's root: with base /tmp/qv_mfc_ftp_42, "/root"
        // becomes Z:\tmp\qv_mfc_ftp_42\root. unixBase must be set first.
        CString path = CString("Z:") + unixBase.c_str() + relative;
        path.Replace('/', '\\');
        return path;
    }
    static CString ReadLocal(const char* relative) {
        CFile file;
        if (!file.Open(WindowsPath(relative), CFile::modeRead | CFile::shareDenyNone))
            return "<missing>";
        CString text;
        UINT n = file.Read(text.GetBuffer(4096), 4096);
        // The file holds no terminator, so the length comes from the count read, at most 4096.
        text.ReleaseBuffer(static_cast<int>(n));
        return text;
    }

    static std::string unixBase;
    static INTERNET_PORT port;
    CInternetSession session{"Selvane/1.0", 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0};
};

std::string FtpServerTest::unixBase;
INTERNET_PORT FtpServerTest::port = 0;

} // namespace

TEST_F(FtpServerTest, WrittenFilesArriveWholeInBothTransferModes) {
    for (BOOL passive : {FALSE, TRUE}) {
        CFtpConnection* connection = session.GetFtpConnection("127.0.0.1", "tester", "secret", port, passive);
        ASSERT_NE(nullptr, connection);
        CString content;
        // The text differs per mode, so the file left by the active pass cannot satisfy the
        // passive one.
        content.Format("block written %s", passive ? "passively" : "actively");
        CInternetFile* file =
            connection->OpenFile("upload/image.jpg", GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 1);
        file->Write(static_cast<LPCSTR>(content), content.GetLength());
        // Closing ends the transfer before the file is compared on disk.
        file->Close();
        delete file;
        EXPECT_EQ(content, ReadLocal("/root/upload/image.jpg"));

        CInternetFile* back = connection->OpenFile("upload/image.jpg");
        char buffer[64] = {};
        UINT n = back->Read(buffer, sizeof(buffer));
        delete back;
        EXPECT_EQ(content, CString(buffer, static_cast<int>(n)));
        CString dir;
        EXPECT_TRUE(connection->GetCurrentDirectory(dir));
        EXPECT_STREQ("/", dir);
        connection->Close();
        delete connection;
    }
}

TEST_F(FtpServerTest, FailuresAreThrownAsInternetExceptions) {
    struct Case {
        const char* what;
        const char* password;
        const char* remote;
    };
    // The wrong password fails while connecting, so its null remote is never used; the second case
    // logs in and fails on opening the file.
    const Case cases[] = {{"wrong password", "wrong", nullptr}, {"missing folder", "secret", "absent/x.jpg"}};
    for (const Case& c : cases) {
        CFtpConnection* connection = nullptr;
        DWORD error = 0;
        try {
            connection = session.GetFtpConnection("127.0.0.1", "tester", c.password, port, TRUE);
            // If the open succeeds after all, the file is freed and error stays 0, which fails the
            // check below.
            delete connection->OpenFile(c.remote, GENERIC_WRITE);
        } catch (CInternetException* e) {
            error = e->m_dwError;
            char message[256] = "";
            EXPECT_TRUE(e->GetErrorMessage(message, sizeof(message))) << c.what;
            EXPECT_NE('\0', message[0]) << c.what;
            e->Delete();
        }
        // Still null when the login threw, and deleting null does nothing.
        delete connection;
        EXPECT_NE(0u, error) << c.what;
    }
}
