/*
 * Checks the FTP settings: change codes, defaults, validation messages and storage, with most
 * attention to the password. Sample fills every field and ExpectSample compares every field, so
 * the same pair serves stream, XML, keyed storage, assignment and clone. The last test feeds
 * hand-made password entries into a storage to see which are decoded, which are taken as clear
 * text and which are refused.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CFtpInfo2.h"
#include "datacommon/tests/DataTestSupport.h"

#include <functional>
#include <memory>

namespace {

// Port and mode differ from their defaults of 21 and false, so a field lost on the way would show
// up in ExpectSample.
CFtpInfo2 Sample() {
    CFtpInfo2 info;
    info.SetServer("ftp.example.org");
    info.SetUserName("clips");
    info.SetPassword("s3cret pass");
    info.SetPort(2121);
    info.SetPassive(true);
    info.SetPath1("/upload/a.mp4");
    info.SetPath2("/p2");
    info.SetPath3("/p3");
    info.SetPath4("/p4");
    return info;
}

void ExpectSample(const CFtpInfo2& info) {
    EXPECT_STREQ("ftp.example.org", info.GetServer());
    // The Windows headers define GetUserName as a macro that becomes GetUserNameA in an ANSI
    // build, so the getter is called by that name.
    EXPECT_STREQ("clips", info.GetUserNameA());
    EXPECT_STREQ("s3cret pass", info.GetPassword());
    EXPECT_EQ(2121u, info.GetPort());
    EXPECT_TRUE(info.GetPassive());
    EXPECT_STREQ("/upload/a.mp4", info.GetPath1());
    EXPECT_STREQ("/p2", info.GetPath2());
    EXPECT_STREQ("/p3", info.GetPath3());
    EXPECT_STREQ("/p4", info.GetPath4());
}

} // namespace

TEST(CFtpInfo2, TextSettersAnnounceTheirOwnCodes) {
    CFtpInfo2 info;
    // Each row pairs a setter with its getter and the one code it may send. The last characters
    // for the four paths simply run on in ASCII: '9' is 57, then ':' 58, ';' 59 and '<' 60.
    const struct {
        std::function<bool(const char*)> set;
        std::function<CString()> get;
        LONG code;
    } texts[] = {
        {[&](const char* t) { return info.SetServer(t); }, [&] { return info.GetServer(); }, 'ftp3'},
        {[&](const char* t) { return info.SetUserName(t); }, [&] { return info.GetUserNameA(); }, 'ftp5'},
        {[&](const char* t) { return info.SetPassword(t); }, [&] { return info.GetPassword(); }, 'ftp6'},
        {[&](const char* t) { return info.SetPath1(t); }, [&] { return info.GetPath1(); }, 'ftp9'},
        {[&](const char* t) { return info.SetPath2(t); }, [&] { return info.GetPath2(); }, 'ftp:'},
        {[&](const char* t) { return info.SetPath3(t); }, [&] { return info.GetPath3(); }, 'ftp;'},
        {[&](const char* t) { return info.SetPath4(t); }, [&] { return info.GetPath4(); }, 'ftp<'},
    };
    for (const auto& t : texts) {
        CodeRecorder recorder(info);
        EXPECT_TRUE(t.set(" Mixed/Case "));
        // The same text again is no change, so the recorder must still hold a single code
        // afterwards.
        EXPECT_FALSE(t.set(" Mixed/Case "));
        EXPECT_STREQ(" Mixed/Case ", t.get()) << "texts are kept as given";
        EXPECT_EQ(std::vector<LONG>({t.code}), recorder.codes) << std::hex << t.code;
        // The recorder ends with this pass while info lives on, so it has to be detached before
        // the next row's setter notifies.
        info.RemoveListener(&recorder);
    }
}

TEST(CFtpInfo2, PortAndModeDefaults) {
    CFtpInfo2 info;
    EXPECT_EQ(21u, info.GetPort());
    EXPECT_FALSE(info.GetPassive());
    CodeRecorder recorder(info);
    // Port 0 stands for the default 21. On a new object that is no change; after 2121 it is one,
    // which is why 'ftp7' is expected twice below.
    EXPECT_FALSE(info.SetPort(0));
    EXPECT_TRUE(info.SetPort(2121));
    EXPECT_TRUE(info.SetPort(0));
    EXPECT_EQ(21u, info.GetPort());
    EXPECT_TRUE(info.SetPassive(true));
    EXPECT_FALSE(info.SetPassive(true));
    EXPECT_EQ(std::vector<LONG>({'ftp7', 'ftp7', 'ftp8'}), recorder.codes);
}

TEST(CFtpInfo2, ValidationAsksForTheServerFirstThenThePath) {
    // The first row lacks both values and must name the server, which fixes the order of the
    // checks. A null text means the settings are complete.
    const struct {
        const char *server, *path;
        const char* text;
    } cases[] = {{"", "", "Please enter the server address."},
                 {"", "/a", "Please enter the server address."},
                 {"ftp.example.org", "", "Please enter the upload file path."},
                 {"ftp.example.org", "/a", nullptr}};
    for (const auto& c : cases) {
        CFtpInfo2 info;
        info.SetServer(c.server);
        info.SetPath1(c.path);
        // Attached after the setters, so only what Validate sends is recorded: a single code 2
        // when something is missing, nothing otherwise.
        CodeRecorder recorder(info);
        const char* text = info.Validate(true);
        if (c.text) {
            EXPECT_STREQ(c.text, text);
            EXPECT_EQ(std::vector<LONG>({2}), recorder.codes);
        } else {
            EXPECT_EQ(nullptr, text);
            EXPECT_TRUE(recorder.codes.empty());
        }
    }
}

TEST(CFtpInfo2, RoundTripsWithThePasswordStoredProtected) {
    CFtpInfo2 info = Sample();
    KeyedTestStorage storage;
    info.Save("root", storage);
    std::vector<std::string> keys;
    for (const std::string& line : storage.log) {
        // Cuts the key out of a log line. In "ulong obj id=7" the space is at 5 and the equals
        // sign at 12, so 6 characters from position 6 give "obj id". Lines without an equals sign,
        // such as "leave", are skipped.
        size_t space = line.find(' '), equals = line.find('=');
        if (equals != std::string::npos)
            keys.push_back(line.substr(space + 1, equals - space - 1));
    }
    EXPECT_EQ(std::vector<std::string>({"obj id", "obj ver", "server", "user name", "password", "port",
                                        "passive", "path 1", "path 2", "path 3", "path 4"}),
              keys);
    const std::string& stored = storage.values["root/password"];
    // Needed beside the search below, which an empty entry would pass too.
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(std::string::npos, stored.find("s3cret"));

    TestTempFolder folder;
    // 0 goes through a stream, 1 through an XML file and 2 through the keyed storage filled above.
    // Only the XML way returns its text, so only that one is searched.
    for (int how = 0; how < 3; ++how) {
        CFtpInfo2 loaded;
        std::string xml;
        if (how == 0)
            StreamRoundTrip(info, loaded);
        else if (how == 1)
            xml = XmlRoundTrip(info, loaded, folder);
        else
            loaded.Load("root", storage);
        ExpectSample(loaded);
        if (how == 1) {
            EXPECT_EQ(std::string::npos, xml.find("s3cret")) << xml;
            // Proves that the element was written, so the check before it cannot pass merely
            // because the password was left out.
            EXPECT_NE(std::string::npos, xml.find("<password>"));
        }
    }

    CFtpInfo2 copy;
    copy = info;
    ExpectSample(copy);
    std::unique_ptr<CPersistObject> clone(info.Clone());
    ExpectSample(*static_cast<CFtpInfo2*>(clone.get()));
}

TEST(CFtpInfo2, PasswordsStoredEarlierInClearAreStillRead) {
    CString protectedText = CFtpInfo2::ProtectPassword("pw");
    CString damaged = protectedText;
    // Replaces the last character but one with a digit that it cannot already be, so the length
    // stays the same but the content is certain to differ. Such a text must load as an empty
    // password, not as clear text.
    damaged.SetAt(damaged.GetLength() - 2, damaged[damaged.GetLength() - 2] == '0' ? '1' : '0');
    const struct {
        const char* what;
        CString stored;
        const char* password;
    } cases[] = {{"protected", protectedText, "pw"},
                 {"protected, damaged", damaged, ""},
                 {"clear", "letmein", "letmein"},
                 {"clear hexadecimal", "00112233", "00112233"},
                 {"clear with a version-like start", "01000000", "01000000"},
                 {"absent", "", ""}};
    for (const auto& c : cases) {
        KeyedTestStorage storage;
        storage.values["root/server"] = "s";
        if (!c.stored.IsEmpty())
            storage.values["root/password"] = static_cast<LPCSTR>(c.stored);
        CFtpInfo2 loaded;
        // Gives the object an old password first, so the "absent" row, which stores no password
        // key at all, shows that loading clears it.
        loaded.SetPassword("stale");
        loaded.Load("root", storage);
        EXPECT_STREQ(c.password, loaded.GetPassword()) << c.what;
    }
}
