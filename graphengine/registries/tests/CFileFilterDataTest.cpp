/*
 * Checks the tree behind the file-type registry, without the registry's own file: file types with
 * their extensions, extensions with chains of filters, and a list of file sources. Adding means
 * find or add, so an existing entry is returned unchanged; removing hands the entry back to the
 * caller. Further tests cover wrong item kinds in a list, deep copies and the XML round trip. The
 * last two turn to the flat record a dialog fills in to describe one chain, with its validation
 * and change codes.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/registries/CFileExtensionChain.h"
#include "graphengine/registries/CFileFilterData.h"
#include "graphengine/registries/UEngineRegistries.h"

#include <functional>

namespace {

GUID Id(const char* text) { return UGuidUtils::GuidFromString(text); }

// The tests only need two ids that differ; the second serves in turn as a reader, a splitter and a
// file source.
const char kSplitter[] = "1B544C20-FD0B-11CE-8C63-00AA0044B51E";
const char kOther[] = "4EB31670-9FC6-11CF-AF6E-00AA00B67A42";

} // namespace

// Each kind of entry has its own key: file types the exact name, extensions the lower-case text,
// filters the id.
TEST(CFileFilterData, FindOrAddKeepsWhatExistsAndLooksExtensionsUpInLowerCase) {
    CFileFilterData tree;
    CFileTypeData* audio = tree.AddFileType("RA - RealAudio", false, true);
    // The second call asks for video, but the entry that exists is returned with its flags as they
    // were.
    EXPECT_EQ(audio, tree.AddFileType("RA - RealAudio", true, true));
    EXPECT_FALSE(audio->GetAllowVideo());
    EXPECT_EQ(nullptr, tree.FindFileType("ra - realaudio")) << "type names are compared exactly";

    CFileExtensionData* ram = audio->AddExtension("RAM");
    EXPECT_STREQ("ram", ram->GetExtension());
    EXPECT_EQ(ram, audio->AddExtension("ram"));
    EXPECT_EQ(ram, audio->FindExtension("Ram"));
    EXPECT_EQ(1, audio->GetExtensionCount());

    CFileExtensionFilterData* mkv = tree.AddExtension("MKV");
    EXPECT_EQ(mkv, tree.FindExtension("mkv"));
    CFilterData* root = mkv->AddFilter("File Source", GUID());
    // The null GUID is a key like any other here. The second call finds the first filter by it and
    // does not rename it.
    EXPECT_EQ(root, mkv->AddFilter("Renamed", GUID()));
    EXPECT_STREQ("File Source", root->GetName());
    CFilterData* splitter = root->AddNextFilter("Splitter", Id(kSplitter));
    EXPECT_EQ(splitter, root->AddNextFilter("Other name", Id(kSplitter)));
    EXPECT_EQ(splitter, root->FindNextFilter(Id(kSplitter)));
    EXPECT_EQ(nullptr, root->FindNextFilter(Id(kOther)));
    // There is one next filter, so 1 is just past the end. Bad indexes give null on either side.
    EXPECT_EQ(nullptr, root->GetNextFilter(1));
    EXPECT_EQ(nullptr, root->GetNextFilter(-1));

    // A root put first by the caller is tried first; a removed one is the caller's.
    CFilterData* first = new CFilterData;
    first->SetName("Reader");
    first->SetId(Id(kOther));
    // The position puts the new root before the existing one. From here on the entry owns it, so
    // the test does not delete it.
    mkv->AddFilter(first, 0);
    EXPECT_EQ(0, mkv->GetFilterIndex(first));
    EXPECT_EQ(first, mkv->FindFilter(Id(kOther)));
    mkv->RemoveFilter(root);
    EXPECT_EQ(1, mkv->GetFilterCount());
    EXPECT_EQ(-1, mkv->GetFilterIndex(root));
    // The removed root still has its next filter and now belongs to the test, which has to delete
    // it.
    EXPECT_STREQ("Splitter", root->GetNextFilter(0)->GetName()) << "removing does not delete";
    delete root;

    CFilterData* source = tree.AddFileSource("Source", Id(kOther));
    EXPECT_EQ(source, tree.AddFileSource("Again", Id(kOther)));
    EXPECT_EQ(source, tree.FindFileSource(Id(kOther)));
    // No source was added under the null GUID, and it does not act as a wildcard.
    EXPECT_EQ(nullptr, tree.FindFileSource(GUID()));
}

// The count covers the raw items of a list, while the typed getters and searches return null for
// an item of another class. Code that walks a list by its count must therefore be ready for null
// entries.
TEST(CFileFilterData, ItemsOfAnotherKindInALoadedListAreNeverTakenForEntries) {
    CFileFilterData tree;
    CFileTypeData* stray = new CFileTypeData;
    stray->SetName("mp4");
    // Added through the raw list, since the typed methods would not put a file type among the
    // extensions.
    tree.GetFileExtensions().Add(stray);
    EXPECT_EQ(1, tree.GetFileExtensionCount());
    EXPECT_EQ(nullptr, tree.GetFileExtension(0));
    EXPECT_EQ(nullptr, tree.FindExtension(""));
    CFileExtensionFilterData* entry = tree.AddExtension("");
    EXPECT_NE(static_cast<CPersistObject*>(stray), entry);

    // A plain extension record in the chain list has no chains to give.
    CFileExtensionData* plain = new CFileExtensionData;
    plain->SetExtension("avi");
    // Its text matches the search, but its class does not, so a lookup by text alone would hand
    // out an object without chains.
    tree.GetFileExtensions().AddAt(plain, 0);
    EXPECT_EQ(nullptr, tree.FindExtension("avi"));
    EXPECT_EQ(nullptr, tree.GetFileType(0));
}

TEST(CFileFilterData, CopiesAndSavedTreesHoldEveryListToAnyDepth) {
    // This test has no fixture, so it registers the classes itself; without that the saved lists
    // could not be loaded by type.
    ASSERT_TRUE(UEngineRegistries::Initialize());
    CFileFilterData tree;
    CFileTypeData* type = tree.AddFileType("GIF - Animated GIF", true, false);
    type->AddExtension("gif");
    CFilterData* root = tree.AddExtension("avi")->AddFilter("File Source", GUID());
    // AddNextFilter returns the new filter, so the calls nest: File Source, below it AVI Splitter,
    // below that DV Splitter.
    root->AddNextFilter("AVI Splitter", Id(kSplitter))->AddNextFilter("DV Splitter", Id(kOther));
    tree.AddFileSource("Reader", Id(kOther));

    CFileFilterData copy(tree);
    // Changes the copy two levels down. Had the copy shared its filters with the original, the
    // name there would change too.
    copy.FindExtension("avi")->GetFilter(0)->GetNextFilter(0)->SetName("changed");
    EXPECT_STREQ("AVI Splitter", root->GetNextFilter(0)->GetName()) << "a copy owns its own filters";

    TestTempFolder folder;
    CFileFilterData loaded;
    std::string text = XmlRoundTrip(tree, loaded, folder);
    EXPECT_EQ(std::string::npos, text.find("<audio>")) << "an unset flag is not written";
    ASSERT_EQ(1, loaded.GetFileTypeCount());
    EXPECT_TRUE(loaded.GetFileType(0)->GetAllowVideo());
    EXPECT_FALSE(loaded.GetFileType(0)->GetAllowAudio());
    EXPECT_STREQ("gif", loaded.GetFileType(0)->GetExtension(0)->GetExtension());
    // Walks to the third level, which shows that nested lists are saved and loaded below the first
    // level.
    CFilterData* deep = loaded.FindExtension("avi")->GetFilter(0)->GetNextFilter(0)->GetNextFilter(0);
    ASSERT_NE(nullptr, deep);
    EXPECT_STREQ("DV Splitter", deep->GetName());
    EXPECT_EQ(Id(kOther), deep->GetId());
    EXPECT_EQ(GUID(), loaded.FindExtension("avi")->GetFilter(0)->GetId());
    EXPECT_EQ(Id(kOther), loaded.GetFileSource(0)->GetId());

    CFileFilterData assigned;
    // Gives the target content of its own, to show that assignment replaces what was there and
    // does not merge.
    assigned.AddFileType("old", true, true);
    assigned = loaded;
    EXPECT_EQ(nullptr, assigned.FindFileType("old"));
    EXPECT_NE(nullptr, assigned.FindFileType("GIF - Animated GIF"));
}

// A part counts as given when its id is set; its name is asked for afterwards. Checks go from
// reader to splitter to additional splitter, and the first problem wins: with both ids set and
// both names empty, only the reader's name is requested. An additional splitter needs the first
// one, while a reader or a splitter alone is enough.
TEST(CFileExtensionChain, TheDialogsRecordNamesWhatIsMissingFirst) {
    const GUID some = Id(kSplitter);
    const struct {
        const char *source, *splitter1, *splitter2;
        GUID sourceId, splitter1Id, splitter2Id;
        const char* message;
    } cases[] = {
        {"", "", "", GUID(), GUID(), GUID(), "Please specify either the reader or the splitter."},
        {"", "", "", some, GUID(), GUID(), "Please enter a name for the reader."},
        {"", "", "", some, some, GUID(), "Please enter a name for the reader."},
        {"Reader", "", "", some, some, GUID(), "Please enter a name for the splitter."},
        {"", "", "Extra", GUID(), GUID(), some, "Please specify either the reader or the splitter."},
        {"Reader", "", "Extra", some, GUID(), some, "Please specify the splitter."},
        {"", "Splitter", "", GUID(), some, some, "Please enter a name for the additional splitter."},
        {"", "Splitter", "", GUID(), some, GUID(), nullptr},
        {"Reader", "", "", some, GUID(), GUID(), nullptr},
        {"Reader", "Splitter", "Extra", some, some, some, nullptr},
    };
    for (const auto& c : cases) {
        CFileExtensionChain chain;
        chain.SetFileSourceName(c.source);
        chain.SetFileSourceId(c.sourceId);
        chain.SetSplitter1Name(c.splitter1);
        chain.SetSplitter1Id(c.splitter1Id);
        chain.SetSplitter2Name(c.splitter2);
        chain.SetSplitter2Id(c.splitter2Id);
        const char* message = chain.ValidateSelf();
        if (c.message)
            EXPECT_STREQ(c.message, message);
        else
            EXPECT_EQ(nullptr, message) << message;
    }
}

TEST(CFileExtensionChain, SettersStoreLowerCaseExtensionsAndNotifyTheirCodes) {
    CFileExtensionChain chain;
    CodeRecorder recorder(chain);
    EXPECT_TRUE(chain.SetExtension("WMV"));
    EXPECT_STREQ("wmv", chain.GetExtension());
    // The text is stored in lower case, so this is the value already held and no second code is
    // sent.
    EXPECT_FALSE(chain.SetExtension("wmv"));
    EXPECT_TRUE(chain.SetFileSourceName("Reader"));
    EXPECT_TRUE(chain.SetFileSourceId(Id(kOther)));
    EXPECT_TRUE(chain.SetSplitter1Name("Splitter"));
    EXPECT_TRUE(chain.SetSplitter1Id(Id(kSplitter)));
    EXPECT_TRUE(chain.SetSplitter2Name("Extra"));
    EXPECT_TRUE(chain.SetSplitter2Id(Id(kOther)));
    EXPECT_FALSE(chain.SetSplitter2Id(Id(kOther)));
    EXPECT_EQ(std::vector<LONG>({'fexd', 'fexe', 'fexf', 'fexg', 'fexh', 'fexi', 'fexj'}), recorder.codes);

    CFileExtensionChain copy(chain);
    EXPECT_EQ(Id(kSplitter), copy.GetSplitter1Id());
    EXPECT_STREQ("Extra", copy.GetSplitter2Name());

    CFileTypeData type;
    CFilterData filter;
    CFileExtensionData extension;
    CodeRecorder typeCodes(type), filterCodes(filter), extensionCodes(extension);
    // Both flags are on in a new object; switching them off is a change, which is why two codes
    // are expected.
    type.SetAllowVideo(false);
    type.SetAllowAudio(false);
    filter.SetId(Id(kOther));
    EXPECT_TRUE(extension.SetExtension("MP4"));
    EXPECT_STREQ("mp4", extension.GetExtension());
    EXPECT_EQ(std::vector<LONG>({'ftye', 'ftyf'}), typeCodes.codes);
    EXPECT_EQ(std::vector<LONG>({'flts'}), filterCodes.codes);
    // The chain record sends the same code for its first splitter's id. A code has a meaning only
    // together with the class of its sender.
    EXPECT_EQ(std::vector<LONG>({'fexh'}), extensionCodes.codes);
}
