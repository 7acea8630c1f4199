/*
 * Checks where output goes and how that is validated: a folder or file location with its replace
 * rule, and the writers and batches that hold such locations. Validate returns a null pointer when
 * all is well, otherwise a message for the user, and the member at fault broadcasts the invalid
 * code itself. A listener therefore has to be attached to that member and not to the writer around
 * it. The remaining tests store these objects and check the keys their members are written under.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaWriter2.h"
#include "mediadata/CSaveDir2.h"

#include <functional>
#include <memory>

TEST(CSaveDir2, AFolderEndsInABackslash) {
    const struct {
        const char* set;
        const char* stored;
    } cases[] = {
        {"C:\\Videos", "C:\\Videos\\"},
        {"C:\\Videos\\", "C:\\Videos\\"},
        {"", ""},
        {"Z:\\a b\\c", "Z:\\a b\\c\\"},
    };
    for (const auto& c : cases) {
        CSaveDir2 folder;
        // Starts each case from another folder, so that the empty case proves that an empty path
        // replaces the old one and gets no backslash.
        folder.SetFilePath("Z:\\elsewhere\\");
        folder.SetFilePath(c.set);
        EXPECT_STREQ(c.stored, folder.GetFilePath()) << c.set;
    }
    CSaveDir2 folder;
    CodeRecorder recorder(folder);
    EXPECT_TRUE(folder.SetFilePath("C:\\Videos"));
    // The comparison is made with the closing backslash in place: the stored text is "C:\Videos\",
    // and both spellings count as equal to it. Only the first call sends a code.
    EXPECT_FALSE(folder.SetFilePath("C:\\Videos")) << "the same text is no change";
    EXPECT_FALSE(folder.SetFilePath("C:\\Videos\\"));
    EXPECT_EQ(std::vector<LONG>({'psf3'}), recorder.codes);
    // A folder a closing backslash would take past the path limit is refused.
    std::string longest(CPersistFile2::kMaxPathLength, 'a');
    // The name has exactly the greatest allowed length, so the added backslash would make it one
    // too long. The refused call leaves the previous folder untouched.
    EXPECT_FALSE(folder.SetFilePath(longest.c_str()));
    EXPECT_STREQ("C:\\Videos\\", folder.GetFilePath());
}

TEST(CSaveFile2, ReplaceRuleTextsAndStorage) {
    CSaveFile2 file;
    CEnumMap map;
    EXPECT_TRUE(file.GetEnumText("replace", map));
    ASSERT_EQ(3, map.GetCount());
    const char* texts[] = {"Ask", "Overwrite", "Rename"};
    for (int i = 0; i < 3; ++i) {
        // The values run 0, 1, 2 in list order, and the rule is stored as that number: Overwrite
        // is written as "1" further down.
        EXPECT_EQ(i, map.GetAt(i)->GetValue());
        EXPECT_STREQ(texts[i], map.GetAt(i)->GetText());
    }
    CEnumMap other;
    // Only a key with a fixed set of values has texts, so "path" is answered with false.
    EXPECT_FALSE(file.GetEnumText("path", other));

    CodeRecorder recorder(file);
    EXPECT_TRUE(file.SetFileReplace(kFileReplaceRename));
    EXPECT_FALSE(file.SetFileReplace(kFileReplaceRename));
    EXPECT_EQ(std::vector<LONG>({'svf5'}), recorder.codes);

    CSaveDir2 folder;
    folder.SetFilePath("Z:\\out");
    folder.SetFileReplace(kFileReplaceOverwrite);
    folder.SetSameDirectory(true);
    KeyedTestStorage storage;
    folder.Save("location", storage);
    // The path is stored with its backslash already added.
    EXPECT_EQ("Z:\\out\\", storage.values["location/path"]);
    EXPECT_EQ("1", storage.values["location/replace"]);
    EXPECT_EQ("1", storage.values["location/same dir"]);
    CSaveDir2 loaded;
    loaded.Load("location", storage);
    EXPECT_STREQ("Z:\\out\\", loaded.GetFilePath());
    EXPECT_EQ(kFileReplaceOverwrite, loaded.GetFileReplace());
    EXPECT_TRUE(loaded.GetSameDirectory());

    // A folder also answers to the type codes of the file location it builds on, but a plain file
    // location does not answer to the folder's code.
    EXPECT_TRUE(folder.IsInstanceOf('svd2') && folder.IsInstanceOf('svf2') && folder.IsInstanceOf('psf2'));
    EXPECT_FALSE(file.IsInstanceOf('svd2'));
}

TEST(CMediaWriter2, EachWriterAndBatchValidatesTheMemberItWritesTo) {
    CMediaWriter2 writer;
    CMediaWriter2 webWriter;
    // This output type makes the writer check its upload target instead of its file path.
    webWriter.GetMediaOutput().SetSplitterType(kSplitterWebImages);
    CDvWriter2 dvWriter;
    CMediaBatch2 batch;
    CFileBatch2 fileBatch;
    CMediaBatch2 sameBatch;
    // Output placed beside the inputs needs no folder, so this batch passes with an empty path.
    sameBatch.GetFilePath().SetSameDirectory(true);

    const struct {
        const char* what;
        // The functions and the member pointers refer to the objects declared above, which must
        // stay alive as long as the table is used.
        std::function<const char*()> validate;
        CPersistObject* failing; // the member that must broadcast 2
        const char* text;
    } cases[] = {
        {"writer without a file", [&] { return writer.Validate(); }, &writer.GetFilePath(),
         "Please specify the output file name."},
        {"image upload without a server", [&] { return webWriter.Validate(); }, &webWriter.GetFtp(),
         "Please enter the server address."},
        {"dv writer without a file", [&] { return dvWriter.Validate(); }, &dvWriter.GetFilePath(),
         "Please specify the output file name."},
        {"batch without a folder", [&] { return batch.Validate(); }, &batch.GetFilePath(),
         "Please specify the output directory path."},
        {"file batch without a folder", [&] { return fileBatch.Validate(); }, &fileBatch.GetFilePath(),
         "Please specify the output directory path."},
        {"batch next to the inputs", [&] { return sameBatch.Validate(); }, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Attached just before validating, so that the invalid code is the only one it can
        // collect. The passing case has no failing member and gets no recorder.
        std::unique_ptr<CodeRecorder> recorder(c.failing ? new CodeRecorder(*c.failing) : nullptr);
        const char* text = c.validate();
        // EXPECT_STREQ accepts null pointers and treats null as equal only to null, so the passing
        // case must return null and not an empty text.
        EXPECT_STREQ(c.text, text) << c.what;
        if (recorder) {
            EXPECT_EQ(std::vector<LONG>({CPersistObject::kPersistObjectInvalid}), recorder->codes) << c.what;
        }
    }

    // An upload ignores the empty file; a named upload passes.
    webWriter.GetFtp().SetServer("ftp.example.org");
    // The server is checked before the path, so the second message appears only once a server is
    // set.
    EXPECT_STREQ("Please enter the upload file path.", webWriter.Validate());
    webWriter.GetFtp().SetPath1("/up/frame.jpg");
    EXPECT_EQ(nullptr, webWriter.Validate());
    writer.GetFilePath().SetFilePath("Z:\\out\\a.mp4");
    EXPECT_EQ(nullptr, writer.Validate());
    batch.GetFilePath().SetFilePath("Z:\\out");
    EXPECT_EQ(nullptr, batch.Validate());
}

TEST(CMediaWriter2, MembersRoundTripUnderTheirKeys) {
    CMediaWriter2 writer;
    // The output type is stored as its number, 2022, and is read back from the storage as text.
    writer.GetMediaOutput().SetSplitterType(kSplitterPspMpeg4);
    writer.GetFilePath().SetFilePath("Z:\\out\\M4V10001.MP4");
    writer.GetFtp().SetServer("host");
    KeyedTestStorage storage;
    writer.Save("w", storage);
    EXPECT_EQ("2022", storage.values["w/output/type"]);
    EXPECT_EQ("Z:\\out\\M4V10001.MP4", storage.values["w/file/path"]);
    EXPECT_EQ("host", storage.values["w/ftp/server"]);

    CFileBatch2 batch;
    batch.GetFilePath().SetFilePath("Z:\\out");
    batch.GetMediaList().AddFile(new CMediaFile2);
    batch.GetMediaList().GetFile(0)->SetDuration(3);
    TestTempFolder folder;
    CFileBatch2 loaded;
    std::string xml = XmlRoundTrip(batch, loaded, folder);
    EXPECT_NE(std::string::npos, xml.find("<file_list>")) << xml;
    EXPECT_STREQ("Z:\\out\\", loaded.GetFilePath().GetFilePath());
    ASSERT_EQ(1, loaded.GetMediaList().GetFileCount());
    EXPECT_EQ(3, loaded.GetMediaList().GetFile(0)->GetDuration());
    EXPECT_TRUE(loaded.IsInstanceOf('meb2'));

    CDvWriter2 dv;
    dv.GetOutputType().SetSplitterType(kSplitterQuickTime);
    // The clone comes back as a pointer to the base class, hence the cast, and must carry the
    // member's output type with it.
    std::unique_ptr<CPersistObject> clone(dv.Clone());
    EXPECT_EQ(kSplitterQuickTime, static_cast<CDvWriter2*>(clone.get())->GetOutputType().GetSplitterType());
}
