/*
 * Tests the conversion items, their list and batch, and the small records stored beside them. Some
 * tests write keys into a KeyedTestStorage by hand and load from it, which lets them present
 * documents that the classes themselves would not save. Others go through a full save and load, or
 * read the order of codes from a CodeRecorder. The PSP counter is a static shared by the whole
 * process, so the tests set it before they rely on it.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CConversionBatch.h"
#include "mediadata/CMediaTagInfo.h"
#include "mediadata/CPspConversion.h"
#include "mediadata/CiPodConversion.h"

#include <memory>

namespace {

// Read before any test runs: the counter a fresh process starts with.
const unsigned short kStartSequence = CPspConversion::sSequence;

// A document that carries only a PSP record under "sequence".
void LoadSequence(const char* sequence) {
    // The loaded object is gone on return; what remains is its effect on the static counter. A
    // null argument leaves the key out, which differs from storing an empty text.
    KeyedTestStorage storage;
    if (sequence)
        storage.values["psp/sequence"] = sequence;
    CPspConversion psp;
    psp.Load("psp", storage);
}

} // namespace

// UseSequence gives the current number and moves the counter on. Loading may raise the counter but
// never lowers it, so numbers already handed out do not come again before the wrap.
TEST(CPspConversion, NumbersRunFrom10000AndNeverGoBack) {
    EXPECT_EQ(10000, kStartSequence);
    // Set again here because another test may already have moved the shared counter.
    CPspConversion::sSequence = kStartSequence;
    EXPECT_EQ(10000, CPspConversion::UseSequence());
    EXPECT_EQ(10001, CPspConversion::UseSequence());

    // 65535 is the largest value of an unsigned short, so the step after it cannot simply add one;
    // the range starts over at 10000.
    CPspConversion::sSequence = 65535;
    EXPECT_EQ(65535, CPspConversion::UseSequence());
    EXPECT_EQ(10000, CPspConversion::UseSequence()) << "after the last number the first comes again";

    // The next number is the larger of the counter and the stored one, provided the stored one is
    // at least 10000. With the counter at 13000 a stored 12345 gives 13000; with 10000 it gives
    // 12345.
    const struct {
        unsigned short before;
        const char* stored; // null: no "sequence"
        unsigned short next;
    } cases[] = {
        {10000, "12345", 12345},                      // a document's counter is taken
        {10000, "9999", 10000},                       // below the range: ignored
        {10000, nullptr, 10000},                      // none: ignored
        {13000, "12345", 13000},                      // an older document never moves the counter back
        {13000, "13000", 13000}, {0, "10500", 10500}, // after the wrap the counter stands at 10000
    };
    for (const auto& c : cases) {
        CPspConversion::sSequence = c.before;
        LoadSequence(c.stored);
        EXPECT_EQ(c.next, CPspConversion::UseSequence()) << c.before << " " << (c.stored ? c.stored : "-");
    }

    CPspConversion::sSequence = 23456;
    KeyedTestStorage storage;
    // Saving writes the number that would be handed out next, without using it up.
    CPspConversion().Save("psp", storage);
    EXPECT_EQ("23456", storage.values["psp/sequence"]);
    EXPECT_EQ(23456, CPspConversion::sSequence) << "saving hands out nothing";
    EXPECT_EQ(static_cast<LONG>(0x70737020), CPspConversion().GetObjectType());
}

TEST(CiPodConversion, DefaultsAndARefusedEmptyPlayList) {
    CiPodConversion ipod;
    EXPECT_TRUE(ipod.GetAddToiTunes());
    EXPECT_TRUE(ipod.GetAddToPlayList());
    EXPECT_STREQ("Quillo Video", ipod.GetPlayList());
    CodeRecorder recorder(ipod);
    // Empty and null are both refused: the result is false, the name stays and no code is sent.
    EXPECT_FALSE(ipod.SetPlayList(""));
    EXPECT_FALSE(ipod.SetPlayList(nullptr));
    EXPECT_STREQ("Quillo Video", ipod.GetPlayList());
    EXPECT_TRUE(ipod.SetPlayList("Trips"));
    EXPECT_TRUE(ipod.SetAddToiTunes(false));
    EXPECT_FALSE(ipod.SetAddToiTunes(false));
    EXPECT_TRUE(ipod.SetAddToPlayList(false));
    // Seven setter calls leave three codes: the two refused names and the repeated
    // SetAddToiTunes(false) changed nothing.
    EXPECT_EQ(std::vector<LONG>({'ipog', 'ipoe', 'ipof'}), recorder.codes);

    // Starts with both switches on and the default name, so the values checked below can only come
    // from the stored object.
    CiPodConversion loaded;
    StreamRoundTrip(ipod, loaded);
    EXPECT_FALSE(loaded.GetAddToiTunes());
    EXPECT_FALSE(loaded.GetAddToPlayList());
    EXPECT_STREQ("Trips", loaded.GetPlayList());
}

// An item loaded without video gets it switched on again, whatever the document says.
TEST(CMediaConversionData, AnItemAlwaysProducesVideo) {
    CMediaConversionData saved;
    ASSERT_TRUE(saved.GetMediaOutput().SetWantsVideo(false)) << "audio only, as an old document may hold";
    saved.GetInput().SetDuration(42);
    CMediaConversionData item;
    CodeRecorder recorder(item.GetMediaOutput());
    item.GetMediaOutput().SetWantsVideo(false);
    // Drops the code of the line above, so that just the codes of the load remain.
    recorder.codes.clear();
    StreamRoundTrip(saved, item);
    EXPECT_TRUE(item.GetMediaOutput().GetWantsVideo());
    // Loaded as stored, then switched on through the setter.
    EXPECT_EQ(std::vector<LONG>({CPersistObject::kPersistObjectLoaded, 'mdo3'}), recorder.codes);
    EXPECT_EQ(42, item.GetInput().GetDuration());

    CMediaConversionData fresh;
    EXPECT_TRUE(fresh.GetMediaOutput().GetWantsVideo());
    EXPECT_EQ(CAudioOutput2::kAudioModeMusic, fresh.GetMediaOutput().GetAudioOutput().GetAudioMode());
    EXPECT_TRUE(fresh.IsInstanceOf('mcdt') && fresh.IsInstanceOf('awr2'));
    EXPECT_FALSE(fresh.IsInstanceOf('mfl2'));
}

// Assigning a plain writer replaces the output side, that is output settings, target path and FTP
// data. The writer has no input, so the item's own must survive.
TEST(CMediaConversionData, AssigningAWriterKeepsTheInput) {
    CMediaWriter2 writer;
    writer.GetMediaOutput().SetSplitterType(kSplitterPspMpeg4);
    writer.GetFilePath().SetFilePath("Z:\\out\\M4V10002.MP4");
    writer.GetFtp().SetServer("host");
    CMediaConversionData item;
    item.GetInput().GetFilePath().SetFilePath("Z:\\in\\clip.avi");
    item = writer;
    EXPECT_EQ(kSplitterPspMpeg4, item.GetMediaOutput().GetSplitterType());
    EXPECT_STREQ("Z:\\out\\M4V10002.MP4", item.GetFilePath().GetFilePath());
    EXPECT_STREQ("host", item.GetFtp().GetServer());
    EXPECT_STREQ("Z:\\in\\clip.avi", item.GetInput().GetFilePath().GetFilePath());

    CMediaConversionData copy;
    // Between two items the input is copied too, and the clone below has to carry it as well.
    copy = item;
    EXPECT_STREQ("Z:\\in\\clip.avi", copy.GetInput().GetFilePath().GetFilePath());
    EXPECT_STREQ("Z:\\out\\M4V10002.MP4", copy.GetFilePath().GetFilePath());
    std::unique_ptr<CPersistObject> clone(item.Clone());
    EXPECT_STREQ("Z:\\in\\clip.avi",
                 static_cast<CMediaConversionData*>(clone.get())->GetInput().GetFilePath().GetFilePath());
}

// The recorder listens to the inner list of files, which is where adding and removing are
// announced.
TEST(CConversionList, OwnsItsItemsAndBroadcastsChanges) {
    CConversionList list;
    CodeRecorder recorder(list.GetFiles());
    CMediaConversionData* first = new CMediaConversionData;
    CMediaConversionData* second = new CMediaConversionData;
    list.AddFile(first);
    list.AddFile(second);
    CMediaConversionData stranger;
    EXPECT_EQ(nullptr, list.GetFile(-1));
    // Two items have indexes 0 and 1, so 2 is the first one outside.
    EXPECT_EQ(nullptr, list.GetFile(2));
    EXPECT_EQ(second, list.GetFile(1));
    EXPECT_EQ(-1, list.GetFileIndex(&stranger));
    // Hands the item back, so the test deletes it. The second item moves from index 1 to 0.
    list.RemoveFile(first);
    delete first;
    EXPECT_EQ(0, list.GetFileIndex(second));
    EXPECT_EQ(std::vector<LONG>({'lisu', 'lisu', 'lisv'}), recorder.codes);

    // A stored list keeps conversion items only.
    KeyedTestStorage storage;
    list.Save("list", storage);
    EXPECT_EQ(std::to_string(static_cast<LONG>('mcdt')), storage.values["list/files/type 0"]);
    // The saved list holds one item. Raising the count and adding a type makes it look like a
    // document with a second item of another class, which loading has to drop.
    storage.values["list/files/count"] = "2";
    storage.values["list/files/type 1"] = std::to_string(static_cast<LONG>('mfl2'));
    CConversionList loaded;
    loaded.Load("list", storage);
    ASSERT_EQ(1, loaded.GetFileCount());
    EXPECT_EQ(static_cast<LONG>('mcdt'), loaded.GetFile(0)->GetObjectType());
}

// The batch answers for its target folder alone. Its item has no output file, yet the batch is
// valid as soon as the folder is settled.
TEST(CConversionBatch, ValidatesItsFolderNotItsItems) {
    CConversionBatch batch;
    batch.GetConversionList().AddFile(new CMediaConversionData); // without an output file
    CodeRecorder recorder(batch.GetFilePath());
    EXPECT_STREQ("Please specify the output directory path.", batch.Validate());
    // The failure is announced once, by the path object and not just by the batch, so a listener
    // on the path learns of it.
    EXPECT_EQ(std::vector<LONG>({CPersistObject::kPersistObjectInvalid}), recorder.codes);
    // With the same directory chosen no folder path is needed; without it, a path has to be given.
    batch.GetFilePath().SetSameDirectory(true);
    EXPECT_EQ(nullptr, batch.Validate());
    batch.GetFilePath().SetSameDirectory(false);
    batch.GetFilePath().SetFilePath("Z:\\psp");
    EXPECT_EQ(nullptr, batch.Validate());
    // The item still fails its own check, so a caller has to validate the items separately.
    EXPECT_STREQ("Please specify the output file name.", batch.GetConversionList().GetFile(0)->Validate());

    CConversionBatch copy(batch);
    // The path was set without a closing backslash and is kept with one.
    EXPECT_STREQ("Z:\\psp\\", copy.GetFilePath().GetFilePath());
    ASSERT_EQ(1, copy.GetConversionList().GetFileCount());
    EXPECT_NE(batch.GetConversionList().GetFile(0), copy.GetConversionList().GetFile(0));
}

// Each text is loaded from its own key with a value made from that key, so two texts that were
// swapped would show up.
TEST(CMediaTagInfo, TwelveTextsUnderTheirKeys) {
    // These are the stored keys, letter for letter, in the order in which saving must write them.
    const char* keys[] = {"title",    "artist", "album",  "copyright", "comment",  "description",
                          "composer", "genue",  "rating", "author",    "director", "producer"};
    KeyedTestStorage stored;
    for (const char* key : keys)
        stored.values[std::string("tags/") + key] = std::string("the ") + key;
    CMediaTagInfo tags;
    tags.Load("tags", stored);
    KeyedTestStorage saved;
    tags.Save("tags", saved);
    std::vector<std::string> order;
    // Keeps the log lines that begin with the five characters "text ", which leaves out other
    // entries of the saved record.
    for (const std::string& line : saved.log)
        if (line.compare(0, 5, "text ") == 0)
            order.push_back(line);
    ASSERT_EQ(12u, order.size());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(std::string("text ") + keys[i] + "=the " + keys[i], order[i]);
    // The clone is saved to a storage of its own, so its value cannot be left over from the first
    // save.
    std::unique_ptr<CPersistObject> clone(tags.Clone());
    KeyedTestStorage cloned;
    clone->Save("tags", cloned);
    EXPECT_EQ(saved.values["tags/genue"], cloned.values["tags/genue"]);
    EXPECT_EQ(static_cast<LONG>('id3i'), clone->GetObjectType());
}
