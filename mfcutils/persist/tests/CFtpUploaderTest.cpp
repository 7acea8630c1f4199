/*
 * Runs CFtpUploader against a real FTP server that SetUp starts for each test as a Python program
 * on the local machine. The two sides share a folder and talk through files in it: the server
 * writes its port to one, and TearDown creates another to make it stop. Configure points an
 * uploader at that server without connecting, and Uploaded reads back what the server stored. The
 * folder has two names, a /tmp path for the script and the same place on drive Z: for the test's
 * own file calls.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CFtpUploader.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"

#include <string>

namespace {

const char kUser[] = "quillo";
const char kPassword[] = "upload pw";

// A local FTP server for one test, serving a fresh folder below /tmp: Debian's
// pyftpdlib, started as a Unix program, on a port it picks itself and writes
// to a file. It stops when the stop file appears, or after two minutes.
const char kServerScript[] = R"(import os, sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
# Let go of the test's output pipes at once, so that a server left behind
# never holds up whoever reads them.
devnull = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(devnull, fd)
folder, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, os.path.join(folder, "root"), perm="elradfmw")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.socket.getsockname()[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
end = time.time() + 120
while time.time() < end and not os.path.exists(os.path.join(folder, "stop")):
    server.serve_forever(timeout=0.1, blocking=False)
server.close_all()
)";

class FtpUploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[64];
        // The process id keeps test programs running at the same time apart; the tests within one
        // program reuse the same folder one after another.
        wsprintfA(name, "persist-ftp-%lu", GetCurrentProcessId());
        mUnixFolder = std::string("/tmp/") + name;
        mFolder = std::string("Z:\\tmp\\") + name;
        CreateDirectoryA(mFolder.c_str(), nullptr);
        CreateDirectoryA((mFolder + "\\root").c_str(), nullptr);
        WriteBytes(mFolder + "\\server.py", kServerScript);
        // The quotes keep the password, which contains a space, as one argument. The first word is
        // the program's own name, so the script sees folder, user and password as its arguments 1
        // to 3.
        std::string command = "/usr/bin/python3 " + mUnixFolder + "/server.py " + mUnixFolder + " " + kUser +
                              " \"" + kPassword + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // The command line is passed as a writable buffer, as CreateProcessA may change it.
        ASSERT_TRUE(CreateProcessA("Z:\\usr\\bin\\python3", &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        // Closing the handles does not end the server; only the stop file or its own time limit
        // does.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Waits at most 200 times 50 ms, that is 10 seconds. The script writes port.tmp and then
        // renames it, so once the port file exists its number is complete.
        for (int i = 0; i < 200 && !Exists(mFolder + "\\port"); ++i)
            Sleep(50);
        mPort = atoi(ReadBytes(mFolder + "\\port").c_str());
        ASSERT_GT(mPort, 0);
    }
    void TearDown() override {
        WriteBytes(mFolder + "\\stop", "");
        // The server looks for the stop file between rounds of about 0.1 seconds, so it needs a
        // moment to see it before the file is deleted below.
        Sleep(300);
        // RemoveDirectoryA removes empty folders only, so a test that uploads under a new name
        // must add it here. A port or stop file left behind would also mislead the next test,
        // which uses the same folder.
        for (const char* file : {"server.py", "port", "stop", "root\\clip.jpg", "root\\other.jpg"})
            DeleteFileA((mFolder + "\\" + file).c_str());
        RemoveDirectoryA((mFolder + "\\root").c_str());
        RemoveDirectoryA(mFolder.c_str());
    }
    void Configure(CFtpUploader& uploader, const char* path = "/clip.jpg") {
        uploader.SetServer("127.0.0.1");
        uploader.SetPort(mPort);
        uploader.SetUserName(kUser);
        uploader.SetPassword(kPassword);
        uploader.SetPath(path);
    }
    std::string Uploaded(const char* name) { return ReadBytes(mFolder + "\\root\\" + name); }

    std::string mFolder;
    std::string mUnixFolder;
    int mPort = 0;
};

TEST_F(FtpUploaderTest, UploadsABlockThatReadsBackAndReplacesItNextTime) {
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        CFtpUploader uploader;
        Configure(uploader);
        uploader.SetPassive(passive);
        // More than 64 KB, with contents that run through every byte value because the step 7 is
        // odd. Byte 1 is already 10, a line feed, so a transfer in text mode could not pass
        // unnoticed.
        std::string image(70000, '\0');
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>(i * 7 + 3);
        ASSERT_TRUE(uploader.WriteData(reinterpret_cast<const unsigned char*>(image.data()),
                                       static_cast<ULONG>(image.size())));
        EXPECT_STREQ(CFtpUploader::kUploadedText, uploader.GetStatus());
        EXPECT_TRUE(uploader.IsOpen());
        EXPECT_EQ(image, Uploaded("clip.jpg"));

        // Nine bytes with a line end and a zero inside, so the length has to come from the
        // argument. Being much shorter than the first block, it also shows that the old file is
        // replaced and not just overwritten at its start.
        EXPECT_TRUE(FtpWriteData(&uploader, reinterpret_cast<const unsigned char*>("small\r\n\0x"), 9));
        EXPECT_EQ(std::string("small\r\n\0x", 9), Uploaded("clip.jpg"));
        uploader.Close();
        EXPECT_STREQ(CFtpUploader::kDisconnectedText, uploader.GetStatus());
    }
    EXPECT_FALSE(FtpWriteData(nullptr, reinterpret_cast<const unsigned char*>("x"), 1));
}

TEST_F(FtpUploaderTest, AnEmptyBlockConnectsButUploadsNothing) {
    CFtpUploader uploader;
    Configure(uploader);
    // The result is false although the connection succeeds, so a caller cannot take false to mean
    // disconnected.
    EXPECT_FALSE(uploader.WriteData(reinterpret_cast<const unsigned char*>(""), 0));
    EXPECT_STREQ(CFtpUploader::kConnectedText, uploader.GetStatus());
    EXPECT_TRUE(uploader.IsOpen());
    EXPECT_FALSE(Exists(mFolder + "\\root\\clip.jpg"));
}

TEST_F(FtpUploaderTest, ChangingASettingDisconnectsAndTheNextWriteUsesIt) {
    CFtpUploader uploader;
    Configure(uploader);
    ASSERT_TRUE(uploader.Open());
    // Any open connection is dropped by the change, and WriteData then connects by itself with the
    // new path.
    uploader.SetPath("/other.jpg");
    EXPECT_FALSE(uploader.IsOpen());
    EXPECT_STREQ(CFtpUploader::kDisconnectedText, uploader.GetStatus());
    EXPECT_TRUE(uploader.WriteData(reinterpret_cast<const unsigned char*>("abc"), 3));
    EXPECT_EQ("abc", Uploaded("other.jpg"));
}

TEST_F(FtpUploaderTest, AFailedWriteDisconnectsAndTheNextOneConnectsAgain) {
    CFtpUploader uploader;
    // The login succeeds but the server has no such folder, so it is the storing that fails.
    Configure(uploader, "/no such folder/clip.jpg");
    EXPECT_FALSE(uploader.WriteData(reinterpret_cast<const unsigned char*>("abc"), 3));
    EXPECT_STREQ(CFtpUploader::kDisconnectedText, uploader.GetStatus());
    EXPECT_FALSE(uploader.IsOpen());
    uploader.SetPath("/clip.jpg");
    EXPECT_TRUE(uploader.WriteData(reinterpret_cast<const unsigned char*>("abc"), 3));
    EXPECT_EQ("abc", Uploaded("clip.jpg"));
}

TEST_F(FtpUploaderTest, AWrongPasswordFailsToConnectAndIsNeverShown) {
    CFtpUploader uploader;
    Configure(uploader);
    uploader.SetPassword("wrong secret");
    EXPECT_FALSE(uploader.Open());
    // WriteData tries to connect once more, fails in the same way and leaves the same status.
    EXPECT_FALSE(uploader.WriteData(reinterpret_cast<const unsigned char*>("abc"), 3));
    EXPECT_STREQ(CFtpUploader::kConnectFailedText, uploader.GetStatus());
    EXPECT_EQ(-1, uploader.GetStatus().Find("secret"));
    EXPECT_FALSE(Exists(mFolder + "\\root\\clip.jpg"));
}

} // namespace
