/*
 * Checks how a file path is normalised, limited, taken apart and stored. Each path enters through
 * SetFilePath, which turns slashes into backslashes and reports whether the stored text changed;
 * the name, folder and extension calls then work on that stored text. Recorders confirm that a
 * change sends one notice and a refused or equal path sends none. Loads start from a stale path,
 * so a load that left the target untouched would be noticed.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CPersistFile2.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>
#include <string>

TEST(CPersistFile2, SlashesBecomeBackslashesAndOnlyChangesBroadcast) {
    CPersistFile2 file;
    CodeRecorder recorder(file);
    EXPECT_TRUE(file.SetFilePath("C:/Video/a.mp4"));
    EXPECT_STREQ("C:\\Video\\a.mp4", file.GetFilePath());
    EXPECT_FALSE(file.SetFilePath("C:/Video/a.mp4"));
    // The comparison is made after the slashes are converted, so both spellings equal the stored
    // path and neither counts as a change.
    EXPECT_FALSE(file.SetFilePath("C:\\Video\\a.mp4"));
    EXPECT_TRUE(file.SetFilePath("C:\\VIDEO\\a.mp4")) << "case-sensitive";
    EXPECT_TRUE(file.SetFilePath("  //server/share/x "));
    EXPECT_STREQ("  \\\\server\\share\\x ", file.GetFilePath()) << "nothing but the slashes changes";
    EXPECT_EQ(std::vector<LONG>({'psf3', 'psf3', 'psf3'}), recorder.codes);
}

TEST(CPersistFile2, PathsLongerThanABufferAreRefused) {
    CPersistFile2 file;
    file.SetFilePath("C:\\a.mp4");
    // Three characters of root, 252 of name and four of extension make 259, which with the closing
    // zero fills a buffer of 260.
    std::string longest = "C:\\" + std::string(259 - 3 - 4, 'x') + ".mp4";
    ASSERT_EQ(259u, longest.size());
    EXPECT_TRUE(file.SetFilePath(longest.c_str()));
    EXPECT_EQ(longest, static_cast<LPCSTR>(file.GetFilePath()));
    std::string tooLong = longest + "4";
    // One character more is refused as a whole: the path is not cut short, and the previous one
    // stays.
    EXPECT_FALSE(file.SetFilePath(tooLong.c_str()));
    EXPECT_EQ(longest, static_cast<LPCSTR>(file.GetFilePath()));
}

TEST(CPersistFile2, NamesFoldersAndExtensions) {
    const struct {
        const char *path, *nameOnly, *withoutExtension, *pathOnly;
    } cases[] = {{"C:\\Video\\a.mp4", "a.mp4", "a", "C:\\Video"},
                 {"a.mp4", "a.mp4", "a", "a.mp4"},
                 {"C:\\Video\\clip.old.avi", "clip.old.avi", "clip.old", "C:\\Video"},
                 {"", "", "", ""}};
    for (const auto& c : cases) {
        CPersistFile2 file;
        file.SetFilePath(c.path);
        EXPECT_STREQ(c.nameOnly, file.GetFileNameOnly()) << c.path;
        EXPECT_STREQ(c.withoutExtension, file.GetFileNameWithoutExtension()) << c.path;
        EXPECT_STREQ(c.pathOnly, file.GetPathOnly()) << c.path;
    }

    const struct {
        const char *path, *extension, *result;
    } replaced[] = {{"C:\\Video\\a.mp4", "avi", "C:\\Video\\a.avi"},
                    {"C:\\Video\\a.mp4", ".avi", "C:\\Video\\a.avi"},
                    {"C:\\Video\\a.mp4", "", "C:\\Video\\a"},
                    {"C:\\Video\\a", "THM", "C:\\Video\\a.THM"},
                    {"", "avi", ""}};
    for (const auto& c : replaced) {
        CPersistFile2 file;
        file.SetFilePath(c.path);
        // Attached after the path is set, so it counts the replacement alone. The empty path gains
        // no extension and therefore must not announce a change.
        CodeRecorder recorder(file);
        file.ReplaceExtension(c.extension);
        EXPECT_STREQ(c.result, file.GetFilePath()) << c.path << " " << c.extension;
        EXPECT_EQ(std::string(c.path) != c.result, recorder.codes.size() == 1) << c.path;
    }
}

TEST(CPersistFile2, StoresThePathAndLoadsItBack) {
    CPersistFile2 file;
    file.SetFilePath("Z:\\home\\clips\\Ferien 2006.mpg");
    EXPECT_EQ('psf2', file.GetObjectType());
    EXPECT_TRUE(file.IsInstanceOf('psf2'));
    EXPECT_FALSE(file.IsInstanceOf('name'));
    KeyedTestStorage storage;
    file.Save("root", storage);
    EXPECT_EQ("Z:\\home\\clips\\Ferien 2006.mpg", storage.values["root/path"]);
    TestTempFolder folder;
    for (int how = 0; how < 2; ++how) {
        CPersistFile2 loaded;
        loaded.SetFilePath("C:\\stale");
        if (how == 0)
            StreamRoundTrip(file, loaded);
        else
            XmlRoundTrip(file, loaded, folder);
        EXPECT_STREQ(file.GetFilePath(), loaded.GetFilePath());
    }
    CPersistFile2 empty;
    CPersistFile2 loaded;
    // The stale path must give way to an empty one, even though the XML file holds no text for it.
    loaded.SetFilePath("C:\\stale");
    XmlRoundTrip(empty, loaded, folder);
    EXPECT_STREQ("", loaded.GetFilePath());
    std::unique_ptr<CPersistObject> clone(file.Clone());
    EXPECT_STREQ(file.GetFilePath(), static_cast<CPersistFile2*>(clone.get())->GetFilePath());
}
