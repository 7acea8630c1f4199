/*
 * Checks the storage that keeps values under running numbers in a section, either of an ini file
 * or of the application's registry key. Tests save through one CRegistryPersistStorage, let it go
 * out of scope, look at the raw entries, and load through a fresh one. The key names passed to
 * Save and Load do not reach the section, so loads have to come in the order of the saves. One
 * value may take several numbers: a text has its length in front, and a long block is split.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CRegistryPersistStorage.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"
#include "mfcutils/persist/tests/SampleObjects.h"
#include "windowsutils/CRegistry.h"

#include <cstring>
#include <string>

namespace {

const GUID kSampleGuid = {0x65E8773D, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
const char kSection[] = "Sample Settings";

class RegistryStorageTest : public ::testing::Test {
protected:
    std::string Ini() const { return mFolder.Path("settings.ini"); }
    // The value of one key of the section, as the ini file holds it.
    std::string Entry(const char* key) const {
        char text[1024] = "";
        GetPrivateProfileStringA(kSection, key, "<none>", text, sizeof text, Ini().c_str());
        return text;
    }
    int EntryCount() const {
        char names[8192] = "";
        // Without a key name the call returns all key names of the section, each with its zero.
        // For "0" and "Has Data" n is 2 + 9 = 11, and i goes 0, 2, 11, which counts two.
        DWORD n = GetPrivateProfileStringA(kSection, nullptr, "", names, sizeof names, Ini().c_str());
        int count = 0;
        for (DWORD i = 0; i < n; i += lstrlenA(names + i) + 1)
            ++count;
        return count;
    }

    TestTempFolder mFolder;
};

TEST_F(RegistryStorageTest, ValuesAreNumberedInSaveOrderAndLoadBackInTheSameOrder) {
    const BYTE bytes[] = {0x01, 0xAB};
    {
        CRegistryPersistStorage storage(kSection, Ini().c_str());
        storage.Save("a", LONG(-1));
        storage.Save("b", short(-2));
        storage.Save("c", static_cast<char>(-3));
        storage.Save("d", static_cast<unsigned char>(200));
        storage.Save("e", true);
        storage.Save("f", 1.5);
        storage.Save("g", "abc");
        storage.Save("h", kSampleGuid);
        storage.Save("i", bytes, 2);
        // The next free number: nine saves used eleven, since the text and the GUID each store a
        // length first (3 and 36 at numbers 6 and 8).
        EXPECT_STREQ("11", storage.GetKey());
    }
    const char* expected[] = {"-1",       "-2", "-3",  "200", "1",
                              "1.500000", "3",  "abc", "36",  "65E8773D-8F56-11D0-A3B9-00A0C9223196",
                              "01AB"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(expected[i], Entry(std::to_string(i).c_str())) << i;
    EXPECT_EQ("1", Entry("Has Data"));
    // Eleven values and the "Has Data" mark.
    EXPECT_EQ(12, EntryCount());

    CRegistryPersistStorage storage(kSection, Ini().c_str());
    EXPECT_TRUE(storage.HasData());
    LONG a = 0;
    short b = 0;
    char c = 0;
    unsigned char d = 0;
    bool e = false;
    double f = 0;
    CString g;
    GUID h = {};
    BYTE i[2] = {};
    storage.Load("a", a);
    storage.Load("b", b);
    storage.Load("c", c);
    storage.Load("d", d);
    storage.Load("e", e);
    storage.Load("f", f);
    UPersistUtils::Load(storage, "g", g);
    storage.Load("h", h);
    storage.Load("i", i, 2);
    EXPECT_EQ(-1, a);
    EXPECT_EQ(-2, b);
    EXPECT_EQ(-3, c);
    EXPECT_EQ(200, d);
    EXPECT_TRUE(e);
    EXPECT_EQ(1.5, f);
    EXPECT_STREQ("abc", g);
    EXPECT_TRUE(IsEqualGUID(kSampleGuid, h));
    EXPECT_EQ(0, std::memcmp(bytes, i, 2));

    // ResetLoad(false) does not go back to the first value, so the next load finds nothing and
    // gives 0; ResetLoad(true) starts over at number 0.
    storage.ResetLoad(false);
    storage.Load("x", a);
    EXPECT_EQ(0, a); // past the last value
    storage.ResetLoad(true);
    storage.Load("a", a);
    EXPECT_EQ(-1, a);
    char cut[3] = "";
    // Number 0 has just been read; five loads pass numbers 1 to 5, so the text's length at 6 comes
    // next. The name "skip" is not looked at.
    for (int skip = 0; skip < 5; ++skip)
        storage.Load("skip", a);
    // Three bytes hold two characters and the closing zero.
    storage.Load("g", cut, sizeof cut);
    EXPECT_STREQ("ab", cut);
}

TEST_F(RegistryStorageTest, BlocksAreCutIntoChunksOf255Bytes) {
    const struct {
        ULONG size;
        int chunks;
    } cases[] = {{1, 1}, {255, 1}, {256, 2}, {600, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A fresh file for each size, or entries of the case before would be counted too.
        DeleteFileA(Ini().c_str());
        CHandle block;
        for (ULONG i = 0; i < c.size; ++i) {
            // As 13 is odd, the pattern does not repeat within 256 bytes, so a shifted or swapped
            // chunk shows.
            BYTE b = static_cast<BYTE>(i * 13);
            block.Append(&b, 1);
        }
        {
            CRegistryPersistStorage storage(kSection, Ini().c_str());
            storage.Save("block", block);
        }
        EXPECT_EQ(std::to_string(c.size), Entry("0"));
        EXPECT_EQ(c.chunks + 2, EntryCount()); // the size, the chunks and the mark
        // Two hex digits per byte of the last chunk. For 600 bytes that is 599 % 255 + 1 = 90
        // bytes, 180 digits; the -1 and +1 make 255 bytes a full chunk instead of an empty one.
        EXPECT_EQ(2 * ((c.size - 1) % 255 + 1), Entry(std::to_string(c.chunks).c_str()).size());
        CRegistryPersistStorage storage(kSection, Ini().c_str());
        CHandle loaded;
        storage.Load("block", loaded);
        ASSERT_EQ(c.size, loaded.GetSize());
        EXPECT_EQ(0, std::memcmp(block.GetBuffer(), loaded.GetBuffer(), c.size));
    }
}

TEST_F(RegistryStorageTest, LoadingMoreBytesThanStoredStopsAtTheMissingChunk) {
    BYTE stored[255];
    for (int i = 0; i < 255; ++i)
        stored[i] = static_cast<BYTE>(i);
    {
        CRegistryPersistStorage storage(kSection, Ini().c_str());
        // Exactly one chunk, so the value saved next sits where a second chunk would be.
        storage.Save("bytes", stored, sizeof stored);
        storage.Save("after", LONG(7));
    }
    BYTE loaded[300];
    std::memset(loaded, 0xEE, sizeof loaded);
    CRegistryPersistStorage storage(kSection, Ini().c_str());
    storage.Load("bytes", loaded, sizeof loaded);
    EXPECT_EQ(0, std::memcmp(stored, loaded, 255));
    // The fill byte is still there: the 7 saved after the block was not taken for data.
    EXPECT_EQ(0xEE, loaded[255]);
}

TEST_F(RegistryStorageTest, AnUnusedStorageLeavesNoMark) {
    { CRegistryPersistStorage storage(kSection, Ini().c_str()); }
    // Not even the ini file is created.
    EXPECT_FALSE(Exists(Ini()));
    CRegistryPersistStorage storage(kSection, Ini().c_str());
    EXPECT_FALSE(storage.HasData());
}

TEST_F(RegistryStorageTest, AnObjectTreeRoundTripsWithItsList) {
    SampleItemClass registered;
    CSampleSettings saved;
    saved.mName = "registry";
    saved.mRate = 12.5;
    CSampleItem* item = new CSampleItem;
    item->mSize = 42;
    saved.mFiles.Add(item);
    {
        CRegistryPersistStorage storage(kSection, Ini().c_str());
        saved.Save("Settings", storage);
        CRegistryPersistStorage copy(storage); // a copy goes on numbering after the original
        EXPECT_STREQ(storage.GetKey(), copy.GetKey());
    }
    CSampleSettings loaded;
    CRegistryPersistStorage storage(kSection, Ini().c_str());
    loaded.Load("Settings", storage);
    // The id is part of the saved data, so the loaded object takes over the saved one.
    EXPECT_EQ(saved.GetObjectId(), loaded.GetObjectId());
    EXPECT_STREQ("registry", loaded.mName);
    EXPECT_EQ(12.5, loaded.mRate);
    ASSERT_EQ(1, loaded.mFiles.GetItemCount());
    EXPECT_EQ(42, static_cast<CSampleItem*>(loaded.mFiles.GetAt(0))->mSize);
}

TEST(CRegistryPersistStorage, WithoutAnIniFileTheValuesGoToTheApplicationKey) {
    // The process id keeps runs at the same time out of each other's section.
    char section[64];
    wsprintfA(section, "Persist Test %lu", GetCurrentProcessId());
    {
        CRegistryPersistStorage storage(section, nullptr);
        storage.Save("n", LONG(5));
        storage.Save("t", "text");
    }
    // One save of a number and one of a text fill the values 0 to 2, the text's length at 1.
    CRegistry number(section, "0", nullptr), length(section, "1", nullptr), text(section, "2", nullptr);
    EXPECT_EQ(5u, number.GetValue(0));
    EXPECT_EQ(4u, length.GetValue(0));
    EXPECT_STREQ("text", text.GetTextValue(""));
    CRegistryPersistStorage storage(section, nullptr);
    EXPECT_TRUE(storage.HasData());
    HKEY app = number.GetAppRegistryKey();
    // The registry outlives the test, unlike the temporary folder, so the section is removed by
    // hand.
    RegDeleteTreeA(app, section);
    RegCloseKey(app);
}

} // namespace
